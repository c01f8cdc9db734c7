// The beta and F plug-ins per element at 1e6 elements with scalar
// parameters: cdf and sf beside the lower-tail plug-in (beta_lower,
// fisherf_lower), and every function beside Boost.Math's (double precision,
// no promotion to long double) on the same points. Run with
// MEXTOOLBOX_NUM_THREADS=1 for per-core figures: the plug-ins split large
// calls over threads, the peer loops on one.
#include "bench_common.hpp"

#include <benchmark/benchmark.h>
#include <boost/math/distributions/beta.hpp>
#include <boost/math/distributions/fisher_f.hpp>

#include <string>
#include <vector>

namespace {

namespace bm = boost::math;
using NoPromote = bm::policies::policy<bm::policies::promote_double<false>>;
constexpr size_t kPoints = 1000000;

struct Case {
    const char *name;
    double p1, p2;
    std::vector<double> points; // x (or f) for cdf, sf and pdf
    std::vector<double> probs;  // p for ppf, q for isf
};

void ours(benchmark::State &state, const std::string &plugin, double p1, double p2, const std::vector<double> &x) {
    auto xs = bench::column(x);
    auto a = mexhost::make_scalar(p1), b = mexhost::make_scalar(p2);
    bench::time_calls(state, plugin, 1, {xs.get(), a.get(), b.get()});
    bench::items(state, x.size());
}

template <class Dist, class Fn>
void peer(benchmark::State &state, const Dist &d, const std::vector<double> &x, Fn fn) {
    std::vector<double> y(x.size());
    for (auto _ : state) {
        for (size_t i = 0; i < x.size(); ++i) y[i] = fn(d, x[i]);
        benchmark::DoNotOptimize(y.data());
        benchmark::ClobberMemory();
    }
    bench::items(state, x.size());
}

template <class Dist>
void register_family(const std::string &family, const std::string &lower, const std::vector<Case> &cases) {
    for (const Case &c : cases) {
        const Case cc = c;
        auto reg = [&](const std::string &label, auto fn) {
            benchmark::RegisterBenchmark(label.c_str(), fn)->Unit(benchmark::kMillisecond);
        };
        const std::string tag = std::string("/") + c.name;
        reg("BM_ours_" + lower + tag, [lower, cc](benchmark::State &s) { ours(s, lower, cc.p1, cc.p2, cc.points); });
        for (const char *what : {"cdf", "sf", "pdf"}) {
            const std::string plugin = family + "_" + what;
            reg("BM_ours_" + plugin + tag, [plugin, cc](benchmark::State &s) { ours(s, plugin, cc.p1, cc.p2, cc.points); });
        }
        for (const char *what : {"ppf", "isf"}) {
            const std::string plugin = family + "_" + what;
            reg("BM_ours_" + plugin + tag, [plugin, cc](benchmark::State &s) { ours(s, plugin, cc.p1, cc.p2, cc.probs); });
        }
        const Dist d(c.p1, c.p2);
        reg("BM_peer_" + family + "_cdf" + tag,
            [d, cc](benchmark::State &s) { peer(s, d, cc.points, [](const Dist &dd, double v) { return bm::cdf(dd, v); }); });
        reg("BM_peer_" + family + "_sf" + tag, [d, cc](benchmark::State &s) {
            peer(s, d, cc.points, [](const Dist &dd, double v) { return bm::cdf(bm::complement(dd, v)); });
        });
        reg("BM_peer_" + family + "_pdf" + tag,
            [d, cc](benchmark::State &s) { peer(s, d, cc.points, [](const Dist &dd, double v) { return bm::pdf(dd, v); }); });
        reg("BM_peer_" + family + "_ppf" + tag, [d, cc](benchmark::State &s) {
            peer(s, d, cc.probs, [](const Dist &dd, double v) { return bm::quantile(dd, v); });
        });
        reg("BM_peer_" + family + "_isf" + tag, [d, cc](benchmark::State &s) {
            peer(s, d, cc.probs, [](const Dist &dd, double v) { return bm::quantile(bm::complement(dd, v)); });
        });
    }
}

// Probabilities spread in log scale over (1e-12, 1), so that both tails
// and the body are represented.
std::vector<double> probabilities() { return bench::log_uniform_points(kPoints, 1e-12, 0.999, 7); }

const int kRegistered = [] {
    const std::vector<Case> beta = {
        {"a2.5_b4.5", 2.5, 4.5, bench::uniform_points(kPoints, 0.0, 1.0), probabilities()},
        {"a0.5_b0.5", 0.5, 0.5, bench::uniform_points(kPoints, 0.0, 1.0), probabilities()},
        {"a200_b300", 200.0, 300.0, bench::uniform_points(kPoints, 0.35, 0.45), probabilities()},
    };
    register_family<bm::beta_distribution<double, NoPromote>>("beta", "beta_lower", beta);
    const std::vector<Case> f = {
        {"d5_d10", 5.0, 10.0, bench::log_uniform_points(kPoints, 1e-3, 1e2), probabilities()},
        {"d30_d400", 30.0, 400.0, bench::log_uniform_points(kPoints, 0.2, 5.0), probabilities()},
    };
    register_family<bm::fisher_f_distribution<double, NoPromote>>("fisherf", "fisherf_lower", f);
    return 0;
}();

} // namespace
