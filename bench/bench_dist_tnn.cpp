// The normal, Student t and negative binomial plug-ins at 1e6 elements with
// scalar parameters: each whole plug-in call (gateway and its threads
// included) beside the lower-tail plug-in of the same distribution
// (studentt_lower, negbinomial_lower, gausscum), and each kernel in a plain
// one-thread loop beside Boost.Math's function on the same points in one
// thread (double precision kept: no promotion to long double).
#include "bench_common.hpp"
#include "negbinomial_functions.hpp"
#include "normal_functions.hpp"
#include "parameter_memo.hpp"
#include "studentt_functions.hpp"

#include <benchmark/benchmark.h>
#include <boost/math/distributions/negative_binomial.hpp>
#include <boost/math/distributions/normal.hpp>
#include <boost/math/distributions/students_t.hpp>

#include <functional>
#include <string>
#include <vector>

namespace {

namespace bm = boost::math;
using Policy = bm::policies::policy<bm::policies::promote_double<false>,
                                    bm::policies::discrete_quantile<bm::policies::integer_round_up>>;
// Every case has this many points, and each pass is reported as this many items.
constexpr size_t kPoints = 1000000;

using Fn = std::function<double(double)>;

// The whole plug-in call on a column of points with scalar parameters.
void plugin_call(benchmark::State &state, const std::string &plugin, const std::vector<double> &params,
                 const std::vector<double> &x) {
    auto xs = bench::column(x);
    // p owns the scalar arrays, so the pointers pushed into `in` stay valid through time_calls.
    // The points come first, then the parameters in order.
    std::vector<mexhost::ArrayPtr> p;
    std::vector<const mxArray *> in{xs.get()};
    for (double v : params) {
        p.push_back(mexhost::make_scalar(v));
        in.push_back(p.back().get());
    }
    bench::time_calls(state, plugin, 1, in);
    bench::items(state, x.size());
}

// f over the points in one thread.
void loop(benchmark::State &state, const Fn &f, const std::vector<double> &x) {
    // The output is allocated once. f runs on the calling thread only, so these figures are per
    // core.
    std::vector<double> y(x.size());
    for (auto _ : state) {
        for (size_t i = 0; i < x.size(); ++i) y[i] = f(x[i]);
        benchmark::DoNotOptimize(y.data());
        benchmark::ClobberMemory();
    }
    bench::items(state, x.size());
}

struct Case {
    std::string plugin;          // e.g. studentt_ppf
    std::string lower;           // the lower-tail plug-in to compare with, or empty
    std::vector<double> params;  // scalar parameters after the points
    std::vector<double> points;
    // A factory: given the memories, it returns a one-argument function bound to them and to the
    // case's parameters.
    std::function<Fn(dist::ParameterMemos *)> kernel; // ours, with the loop's memories
    Fn peer;                                         // Boost.Math
};

void register_case(const Case &c) {
    // Real time is measured because the plug-in splits its work over threads, and the CPU time of
    // the calling thread alone would leave out work done on the other threads.
    benchmark::RegisterBenchmark(("BM_plugin_" + c.plugin).c_str(), [c](benchmark::State &s) {
        plugin_call(s, c.plugin, c.params, c.points);
    })->Unit(benchmark::kMillisecond)->UseRealTime();
    if (!c.lower.empty()) {
        // The lower-tail plug-in gets the same scalar parameters, so gausscum receives only the
        // points.
        std::vector<double> lp = c.params;
        benchmark::RegisterBenchmark(("BM_lower_" + c.plugin).c_str(), [c, lp](benchmark::State &s) {
            plugin_call(s, c.lower, lp, c.points);
        })->Unit(benchmark::kMillisecond)->UseRealTime();
    }
    benchmark::RegisterBenchmark(("BM_kernel_" + c.plugin).c_str(), [c](benchmark::State &s) {
        // One ParameterMemos serves every iteration of this benchmark. The function from c.kernel
        // keeps a pointer to it, so it must outlive the loop.
        dist::ParameterMemos memos{};
        loop(s, c.kernel(&memos), c.points);
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("BM_boost_" + c.plugin).c_str(), [c](benchmark::State &s) {
        loop(s, c.peer, c.points);
    })->Unit(benchmark::kMillisecond);
}

int register_all() {
    const auto probs = bench::uniform_points(kPoints, 1e-6, 1.0 - 1e-6, 7);
    // Upper-tail probabilities spread in log scale down to 1e-300, so isf is timed far into the
    // tail as well as near 0.5.
    const auto tails = bench::log_uniform_points(kPoints, 1e-300, 0.5, 9);

    // Normal (0, 1).
    const auto z = bench::uniform_points(kPoints, -8.0, 8.0, 3);
    const bm::normal_distribution<double, Policy> nd;
    using NFn = double (*)(double, double, double, dist::ParameterMemos *);
    // nk adapts a kernel of (x, two parameters, memories) by fixing the parameters at 0 and 1 (the
    // standard normal). The same NFn type is reused for the negative binomial.
    auto nk = [](NFn f) {
        return [f](dist::ParameterMemos *m) { return Fn([f, m](double x) { return f(x, 0.0, 1.0, m); }); };
    };
    // Of the normal functions, only the cdf has a lower-tail counterpart (gausscum).
    register_case({"normal_cdf", "gausscum", {}, z, nk(dist::normal_cdf), [nd](double x) { return cdf(nd, x); }});
    register_case({"normal_sf", "", {}, z, nk(dist::normal_sf), [nd](double x) { return cdf(complement(nd, x)); }});
    register_case({"normal_pdf", "", {}, z, nk(dist::normal_pdf), [nd](double x) { return pdf(nd, x); }});
    register_case({"normal_ppf", "", {}, probs, nk(dist::normal_ppf), [nd](double p) { return quantile(nd, p); }});
    register_case({"normal_isf", "", {}, tails, nk(dist::normal_isf),
                   [nd](double q) { return quantile(complement(nd, q)); }});

    // Student t, 3.5 degrees of freedom.
    const double df = 3.5;
    const auto t = bench::uniform_points(kPoints, -10.0, 10.0, 5);
    const bm::students_t_distribution<double, Policy> td(df);
    using TFn = double (*)(double, double, dist::ParameterMemos *);
    // tk fixes the degrees of freedom at df and passes the memories through.
    auto tk = [df](TFn f) {
        return [f, df](dist::ParameterMemos *m) { return Fn([f, df, m](double x) { return f(x, df, m); }); };
    };
    register_case({"studentt_cdf", "studentt_lower", {df}, t, tk(dist::studentt_cdf),
                   [td](double x) { return cdf(td, x); }});
    register_case({"studentt_sf", "studentt_lower", {df}, t, tk(dist::studentt_sf),
                   [td](double x) { return cdf(complement(td, x)); }});
    register_case({"studentt_pdf", "", {df}, t, tk(dist::studentt_pdf), [td](double x) { return pdf(td, x); }});
    register_case({"studentt_ppf", "", {df}, probs, tk(dist::studentt_ppf),
                   [td](double p) { return quantile(td, p); }});
    register_case({"studentt_isf", "", {df}, tails, tk(dist::studentt_isf),
                   [td](double q) { return quantile(complement(td, q)); }});

    // Negative binomial, r = 3.5, p = 0.3 (mean about 8).
    const double r = 3.5, pr = 0.3;
    // Seed 11. The integer points 0 to 40 span from the mode well into the upper tail around that
    // mean.
    const auto k = bench::integer_points(kPoints, 0, 40, 11);
    const bm::negative_binomial_distribution<double, Policy> nb(r, pr);
    // bk fixes r and p the way nk fixes the normal's parameters.
    auto bk = [r, pr](NFn f) {
        return [f, r, pr](dist::ParameterMemos *m) { return Fn([f, r, pr, m](double x) { return f(x, r, pr, m); }); };
    };
    register_case({"negbinomial_cdf", "negbinomial_lower", {r, pr}, k, bk(dist::negbinomial_cdf),
                   [nb](double x) { return cdf(nb, x); }});
    register_case({"negbinomial_sf", "negbinomial_lower", {r, pr}, k, bk(dist::negbinomial_sf),
                   [nb](double x) { return cdf(complement(nb, x)); }});
    register_case({"negbinomial_pdf", "", {r, pr}, k, bk(dist::negbinomial_pdf),
                   [nb](double x) { return pdf(nb, x); }});
    register_case({"negbinomial_ppf", "", {r, pr}, probs, bk(dist::negbinomial_ppf),
                   [nb](double p) { return quantile(nb, p); }});
    register_case({"negbinomial_isf", "", {r, pr}, tails, bk(dist::negbinomial_isf),
                   [nb](double q) { return quantile(complement(nb, q)); }});
    return 0;
}

// Calling register_all here registers every case during static initialisation, before the
// benchmark main runs.
const int kRegistered = register_all();

} // namespace
