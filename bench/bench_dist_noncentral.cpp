// The full-precision noncentral chi-square and F functions per element
// beside Boost.Math's non_central_chi_squared / non_central_f (double
// precision kept: no promotion to long double) and the tolerance-bounded
// lower-tail plug-ins, on the same 1e6 points with scalar parameters. Ours
// is the kernel loop in one thread with the call's parameter memories, as
// the element-wise gateway runs it per slice.
#include "bench_common.hpp"
#include "noncentral_functions.hpp"
#include "parameter_memo.hpp"

#include <benchmark/benchmark.h>
#include <boost/math/distributions/non_central_chi_squared.hpp>
#include <boost/math/distributions/non_central_f.hpp>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace bm = boost::math;
using NoPromote = bm::policies::policy<bm::policies::promote_double<false>>;
constexpr size_t kPoints = 1000000;

// One parameter set. params has 2 entries (k, lambda) for chi-square and 3 (d1, d2, lambda) for F,
// read by index in the loops below.
struct Case {
    const char *name;
    std::vector<double> params; // k, lambda or d1, d2, lambda
    std::vector<double> points; // x for the cdf and sf
};

// Seed 7. The same probabilities serve every ppf case of both families.
std::vector<double> probabilities() { return bench::uniform_points(kPoints, 1e-6, 1.0 - 1e-6, 7); }

// Kernel loop: fn(x, params..., memos) over the points.
template <class Fn>
void kernel(benchmark::State &state, Fn fn, const std::vector<double> &x) {
    std::vector<double> y(x.size());
    for (auto _ : state) {
        // Each timed pass starts from a new ParameterMemos, so it pays for filling the memories as
        // one call would, rather than reusing what the previous pass stored.
        auto memos = std::make_unique<dist::ParameterMemos>();
        for (size_t i = 0; i < x.size(); ++i) y[i] = fn(x[i], memos.get());
        benchmark::DoNotOptimize(y.data());
        benchmark::ClobberMemory();
    }
    bench::items(state, x.size());
}

template <class Fn>
void peer(benchmark::State &state, Fn fn, const std::vector<double> &x) {
    std::vector<double> y(x.size());
    for (auto _ : state) {
        for (size_t i = 0; i < x.size(); ++i) y[i] = fn(x[i]);
        benchmark::DoNotOptimize(y.data());
        benchmark::ClobberMemory();
    }
    bench::items(state, x.size());
}

void lower_plugin(benchmark::State &state, const std::string &plugin, const std::vector<double> &params,
                  const std::vector<double> &x) {
    auto xs = bench::column(x);
    // p owns the scalar arrays, so the raw pointers in `in` stay valid until time_calls returns.
    // The points come first, then the parameters in their order.
    std::vector<mexhost::ArrayPtr> p;
    std::vector<const mxArray *> in{xs.get()};
    for (double v : params) {
        p.push_back(mexhost::make_scalar(v));
        in.push_back(p.back().get());
    }
    bench::time_calls(state, plugin, 1, in);
    bench::items(state, x.size());
}

void reg(const std::string &name, std::function<void(benchmark::State &)> fn) {
    // Each benchmark runs for at least 0.5 s.
    benchmark::RegisterBenchmark(name.c_str(), fn)->Unit(benchmark::kMillisecond)->MinTime(0.5);
}

const bool registered = [] {
    const std::vector<double> probs = probabilities();
    const std::vector<Case> chi2 = {
        {"typical", {4.0, 3.0}, bench::uniform_points(kPoints, 0.0, 25.0)},
        {"hard", {10.0, 1000.0}, bench::uniform_points(kPoints, 1010.0 - 6 * 64.0, 1010.0 + 6 * 64.0)},
    };
    for (const Case &c : chi2) {
        const double k = c.params[0], lam = c.params[1];
        // The Boost distribution is built once per case and copied into each peer lambda by [=];
        // the inner [&] then refers to that copy.
        const bm::non_central_chi_squared_distribution<double, NoPromote> d(k, lam);
        const std::string s = std::string("/") + c.name;
        // The points are copied so that each lambda holds its own copy once the chi2 vector, local
        // to this initializer, is gone.
        const auto x = c.points;
        reg("BM_ours_noncentralchi2_cdf" + s, [=](benchmark::State &st) {
            kernel(st, [=](double v, dist::ParameterMemos *m) { return dist::noncentralchi2_cdf(v, k, lam, m); }, x);
        });
        reg("BM_peer_noncentralchi2_cdf" + s, [=](benchmark::State &st) { peer(st, [&](double v) { return bm::cdf(d, v); }, x); });
        // Only the cdf has a lower-tail counterpart, so sf and ppf are timed against Boost alone.
        reg("BM_lower_noncentralchi2_cdf" + s, [=](benchmark::State &st) { lower_plugin(st, "noncentralchi2_lower", c.params, x); });
        reg("BM_ours_noncentralchi2_sf" + s, [=](benchmark::State &st) {
            kernel(st, [=](double v, dist::ParameterMemos *m) { return dist::noncentralchi2_sf(v, k, lam, m); }, x);
        });
        reg("BM_peer_noncentralchi2_sf" + s,
            [=](benchmark::State &st) { peer(st, [&](double v) { return bm::cdf(bm::complement(d, v)); }, x); });
        reg("BM_ours_noncentralchi2_ppf" + s, [=](benchmark::State &st) {
            kernel(st, [=](double v, dist::ParameterMemos *m) { return dist::noncentralchi2_ppf(v, k, lam, m); }, probs);
        });
        reg("BM_peer_noncentralchi2_ppf" + s,
            [=](benchmark::State &st) { peer(st, [&](double v) { return bm::quantile(d, v); }, probs); });
    }
    const std::vector<Case> f = {
        {"typical", {4.0, 12.0, 3.0}, bench::uniform_points(kPoints, 0.0, 8.0)},
        {"hard", {4.0, 12.0, 300.0}, bench::uniform_points(kPoints, 30.0, 150.0)},
    };
    for (const Case &c : f) {
        const double d1 = c.params[0], d2 = c.params[1], lam = c.params[2];
        const bm::non_central_f_distribution<double, NoPromote> d(d1, d2, lam);
        const std::string s = std::string("/") + c.name;
        const auto x = c.points;
        reg("BM_ours_noncentralf_cdf" + s, [=](benchmark::State &st) {
            kernel(st, [=](double v, dist::ParameterMemos *m) { return dist::noncentralf_cdf(v, d1, d2, lam, m); }, x);
        });
        reg("BM_peer_noncentralf_cdf" + s, [=](benchmark::State &st) { peer(st, [&](double v) { return bm::cdf(d, v); }, x); });
        reg("BM_lower_noncentralf_cdf" + s, [=](benchmark::State &st) { lower_plugin(st, "noncentralf_lower", c.params, x); });
        reg("BM_ours_noncentralf_sf" + s, [=](benchmark::State &st) {
            kernel(st, [=](double v, dist::ParameterMemos *m) { return dist::noncentralf_sf(v, d1, d2, lam, m); }, x);
        });
        reg("BM_peer_noncentralf_sf" + s,
            [=](benchmark::State &st) { peer(st, [&](double v) { return bm::cdf(bm::complement(d, v)); }, x); });
        reg("BM_ours_noncentralf_ppf" + s, [=](benchmark::State &st) {
            kernel(st, [=](double v, dist::ParameterMemos *m) { return dist::noncentralf_ppf(v, d1, d2, lam, m); }, probs);
        });
        reg("BM_peer_noncentralf_ppf" + s,
            [=](benchmark::State &st) { peer(st, [&](double v) { return bm::quantile(d, v); }, probs); });
    }
    // The returned value only serves to run the registrations at static initialisation.
    return true;
}();

} // namespace
