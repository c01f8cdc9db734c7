// The gamma, chi-square and Poisson plug-ins (cdf, sf, pdf, ppf, isf) per
// element on columns of 1e6 points with scalar parameters, beside
// Boost.Math's distributions (double precision, no promotion; integer
// quantiles rounded up, the smallest k with cdf(k) >= p) and, for cdf and
// sf, the lower-tail plug-in of the same distribution on the same points
// (BM_alt_: the speed the new functions are held to).
#include "bench_common.hpp"

#include <benchmark/benchmark.h>
#include <boost/math/distributions/chi_squared.hpp>
#include <boost/math/distributions/gamma.hpp>
#include <boost/math/distributions/poisson.hpp>

#include <functional>
#include <string>
#include <vector>

namespace {

namespace bm = boost::math;
using Policy = bm::policies::policy<bm::policies::promote_double<false>,
                                    bm::policies::discrete_quantile<bm::policies::integer_round_up>>;
constexpr size_t kPoints = 1000000;

using P = std::vector<double>;
using Peer = std::function<double(double)>;

void peer(benchmark::State &state, const Peer &f, const std::vector<double> &x) {
    std::vector<double> y(x.size());
    for (auto _ : state) {
        for (size_t i = 0; i < x.size(); ++i) y[i] = f(x[i]);
        benchmark::DoNotOptimize(y.data());
        benchmark::ClobberMemory();
    }
    bench::items(state, x.size());
}

void plugin(benchmark::State &state, const std::string &name, const P &params, const std::vector<double> &x) {
    auto xs = bench::column(x);
    std::vector<mexhost::ArrayPtr> p;
    std::vector<const mxArray *> in{xs.get()};
    for (double v : params) {
        p.push_back(mexhost::make_scalar(v));
        in.push_back(p.back().get());
    }
    bench::time_calls(state, name, 1, in);
    bench::items(state, x.size());
}

// One case: the plug-in, Boost's function of the same points and, when
// named, the lower-tail plug-in (which takes the parameters without a scale).
void add(const std::string &name, const std::string &label, const P &params, const std::vector<double> &x,
         const Peer &boost_fn, const std::string &lower = "", const P &lower_params = {}) {
    const std::string suffix = name + "/" + label;
    benchmark::RegisterBenchmark(("BM_ours_" + suffix).c_str(), [=](benchmark::State &s) {
        plugin(s, name, params, x);
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("BM_peer_" + suffix).c_str(), [=](benchmark::State &s) {
        peer(s, boost_fn, x);
    })->Unit(benchmark::kMillisecond);
    if (!lower.empty()) {
        benchmark::RegisterBenchmark(("BM_alt_" + suffix).c_str(), [=](benchmark::State &s) {
            plugin(s, lower, lower_params, x);
        })->Unit(benchmark::kMillisecond);
    }
}

std::vector<double> around(double mean, double sd, double k) {
    auto v = bench::uniform_points(kPoints, mean - k * sd, mean + k * sd);
    for (auto &x : v) x = x < 0.0 ? 0.0 : x;
    return v;
}

// The five functions of one distribution at one parameter set: cdf and sf
// on points x, pdf on the same points, ppf and isf on probabilities spread
// evenly in (0, 1).
template <class Dist>
void add_family(const std::string &family, const std::string &label, const P &params, const Dist &d,
                const std::vector<double> &x, const std::string &lower, const P &lower_params) {
    const std::vector<double> probs = bench::uniform_points(kPoints, 1e-12, 1.0 - 1e-12, 7);
    add(family + "_cdf", label, params, x, [d](double v) { return bm::cdf(d, v); }, lower, lower_params);
    add(family + "_sf", label, params, x, [d](double v) { return bm::cdf(bm::complement(d, v)); }, lower,
        lower_params);
    add(family + "_pdf", label, params, x, [d](double v) { return bm::pdf(d, v); });
    add(family + "_ppf", label, params, probs, [d](double v) { return bm::quantile(d, v); });
    add(family + "_isf", label, params, probs, [d](double v) { return bm::quantile(bm::complement(d, v)); });
}

const bool registered = [] {
    // typical: moderate parameters; small: a shape below 1; hard: large
    // parameters, where the ratios take their asymptotic methods.
    add_family("gamma", "typical", {3.5, 1.0}, bm::gamma_distribution<double, Policy>(3.5, 1.0),
               bench::uniform_points(kPoints, 0.0, 12.0), "gamma_lower", {3.5});
    add_family("gamma", "small", {0.3, 1.0}, bm::gamma_distribution<double, Policy>(0.3, 1.0),
               bench::uniform_points(kPoints, 0.0, 2.0), "gamma_lower", {0.3});
    add_family("gamma", "hard", {1e4, 1.0}, bm::gamma_distribution<double, Policy>(1e4, 1.0),
               around(1e4, 100.0, 6.0), "gamma_lower", {1e4});
    add_family("chisquare", "typical", {5.0}, bm::chi_squared_distribution<double, Policy>(5.0),
               bench::uniform_points(kPoints, 0.0, 20.0), "chisquare_lower", {5.0});
    add_family("chisquare", "hard", {2e5}, bm::chi_squared_distribution<double, Policy>(2e5),
               around(2e5, 632.0, 6.0), "chisquare_lower", {2e5});
    add_family("poisson", "typical", {10.0}, bm::poisson_distribution<double, Policy>(10.0),
               bench::integer_points(kPoints, 0, 30), "poisson_lower", {10.0});
    add_family("poisson", "hard", {1e6}, bm::poisson_distribution<double, Policy>(1e6),
               bench::integer_points(kPoints, 994000, 1006000), "poisson_lower", {1e6});
    return true;
}();

} // namespace
