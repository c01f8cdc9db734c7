// Table lookup per value against std::upper_bound, and the other
// approximation and indexing plug-ins per element (no peer).
#include "bench_common.hpp"
#include "chebyshev_eval.hpp"
#include "table_lookup.hpp"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>

namespace {

// Every lookup case uses this many query values, and the benchmark reports each timed pass as this
// many items.
constexpr size_t kValues = 1000000;

// One case's data, held behind a shared_ptr so that the ours and peer benchmarks of a case time
// the same table and values.
struct LookupData {
    std::vector<double> table, x;
};

// A sorted table of n entries and 1e6 values spread over (and a little
// beyond) its range, sorted or in random order.
LookupData lookup_data(size_t n, bool sorted) {
    LookupData d;
    // Fixed seeds (11 for the table, 12 for the values) give every run and both competitors the
    // same data. The sort is needed because both approx::lookup and std::upper_bound search an
    // ascending table.
    d.table = bench::uniform_points(n, 0.0, 1.0, 11);
    std::sort(d.table.begin(), d.table.end());
    // The values reach 0.01 past each end of the table's range [0, 1], so some fall below the
    // first entry and some above the last. Sorting them makes successive searches land close
    // together, while the random order does not.
    d.x = bench::uniform_points(kValues, -0.01, 1.01, 12);
    if (sorted) std::sort(d.x.begin(), d.x.end());
    return d;
}

void lookup_ours(benchmark::State &state, const LookupData &d) {
    // The output buffer is allocated once, before the timed loop, so only the lookups are
    // measured.
    std::vector<double> out(d.x.size());
    for (auto _ : state) {
        approx::lookup(d.table.data(), d.table.size(), d.x.data(), d.x.size(), false, false, out.data());
        // DoNotOptimize and ClobberMemory keep the writes to out from being removed as unused.
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    bench::items(state, d.x.size());
}

void lookup_peer(benchmark::State &state, const LookupData &d) {
    std::vector<double> out(d.x.size());
    const double *t = d.table.data(), *end = t + d.table.size();
    for (auto _ : state) {
        // The position of the first entry greater than the value, which is the count of entries at
        // or below it. For the table {0.2, 0.5, 0.8}: -0.01 gives 0, 0.5 gives 2 and 1.01 gives 3.
        for (size_t i = 0; i < d.x.size(); ++i) out[i] = double(std::upper_bound(t, end, d.x[i]) - t);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    bench::items(state, d.x.size());
}

// This runs during static initialisation, before the benchmark main, and registers 8 benchmarks: 2
// table sizes times 2 value orders, each with an ours and a peer benchmark. The data is built once
// per case at startup, outside any timing. Both lambdas capture the shared_ptr, so the data lives
// as long as the benchmarks.
const bool registered = [] {
    for (size_t n : {size_t(1000), size_t(1000000)})
        for (bool sorted : {true, false}) {
            auto d = std::make_shared<LookupData>(lookup_data(n, sorted));
            // Only the two sizes of the loop above occur, so the ternary maps them to "1e3" and
            // "1e6", for example BM_peer_lookup_value/table_1e6_random.
            const std::string suffix =
                std::string("lookup_value/table_") + (n == 1000 ? "1e3" : "1e6") + (sorted ? "_sorted" : "_random");
            benchmark::RegisterBenchmark(("BM_ours_" + suffix).c_str(),
                                         [d](benchmark::State &s) { lookup_ours(s, *d); })
                ->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark(("BM_peer_" + suffix).c_str(),
                                         [d](benchmark::State &s) { lookup_peer(s, *d); })
                ->Unit(benchmark::kMillisecond);
        }
    return true;
}();

} // namespace

// Plug-in calls: per output element unless said otherwise.
static void BM_tpolybasis_n10_m1e5(benchmark::State &state) {
    auto x = bench::column(bench::uniform_points(100000, -1.0, 1.0));
    auto n = mexhost::make_scalar(10), a = mexhost::make_scalar(-1), b = mexhost::make_scalar(1);
    // Calls the plug-in with one output. The inputs are the term count 10, the interval ends -1
    // and 1, and the points, in that order.
    bench::time_calls(state, "tpolybasis", 1, {n.get(), a.get(), b.get(), x.get()});
    // Items are counted as 100000 points times 10 terms, which is 1e6 output elements.
    bench::items(state, 100000 * 10);
}
BENCHMARK(BM_tpolybasis_n10_m1e5)->Unit(benchmark::kMillisecond);

// Three variables of 8 coefficients each (512 coefficients), per point.
static void BM_tpolyeval_d3_n8_per_point(benchmark::State &state) {
    const size_t m = 10000;
    // 512 coefficients = 8 * 8 * 8, which matches the per-variable counts in n.
    auto c = bench::column(bench::uniform_points(512, -1.0, 1.0));
    auto x = bench::matrix(m, 3, bench::uniform_points(3 * m, -1.0, 1.0));
    auto n = bench::matrix(1, 3, {8, 8, 8});
    auto a = bench::matrix(1, 3, {-1, -1, -1}), b = bench::matrix(1, 3, {1, 1, 1});
    bench::time_calls(state, "tpolyeval", 1, {c.get(), x.get(), n.get(), a.get(), b.get()});
    bench::items(state, m);
}
BENCHMARK(BM_tpolyeval_d3_n8_per_point)->Unit(benchmark::kMillisecond);

// The evaluation kernel on 1e4 points in vector lanes (ours) against the
// same kernel one point at a time (peer), for 3 variables of 8 terms and 2
// variables of 20 terms, per point.
void tpolyeval_kernel(benchmark::State &state, int lanes, std::vector<size_t> n) {
    const size_t m = 10000, d = n.size();
    size_t N = 1;
    // N is the product of the term counts: {8, 8, 8} gives 512 and {20, 20} gives 400. The
    // coefficient vector must have this length.
    for (size_t nk : n) N *= nk;
    const std::vector<double> c = bench::uniform_points(N, -1.0, 1.0), x = bench::uniform_points(m * d, -1.0, 1.0);
    const std::vector<double> a(d, -1.0), b(d, 1.0);
    // The work buffer is sized from N, one coefficient set and the first dimension's count, and
    // the kernel also gets counts (one entry per variable) as scratch. Both are allocated outside
    // the timed loop.
    std::vector<double> y(m), work(approx::chebyshev_eval_work_size(N, 1, n[0]));
    std::vector<size_t> counts(d);
    for (auto _ : state) {
        approx::chebyshev_eval_lanes(lanes, c.data(), N, 1, x.data(), m, d, n.data(), a.data(), b.data(), y.data(),
                                     work.data(), counts.data());
        benchmark::DoNotOptimize(y.data());
    }
    bench::items(state, m);
}
// Only the lane count differs between ours (8) and peer (1), so each pair times the same kernel on
// the same data.
static void BM_ours_tpolyeval_d3_n8(benchmark::State &state) { tpolyeval_kernel(state, 8, {8, 8, 8}); }
static void BM_peer_tpolyeval_d3_n8(benchmark::State &state) { tpolyeval_kernel(state, 1, {8, 8, 8}); }
static void BM_ours_tpolyeval_d2_n20(benchmark::State &state) { tpolyeval_kernel(state, 8, {20, 20}); }
static void BM_peer_tpolyeval_d2_n20(benchmark::State &state) { tpolyeval_kernel(state, 1, {20, 20}); }
BENCHMARK(BM_ours_tpolyeval_d3_n8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_peer_tpolyeval_d3_n8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ours_tpolyeval_d2_n20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_peer_tpolyeval_d2_n20)->Unit(benchmark::kMillisecond);

// 1e4 rows of 3 columns located among 1e3 rows, per located row.
static void BM_rowlocate_1e4_in_1e3(benchmark::State &state) {
    // A and B are small-integer matrices drawn with different seeds (5 and 6), so they are
    // independent draws over the same range.
    auto A = bench::matrix(10000, 3, bench::integer_points(30000, 0, 9, 5));
    auto B = bench::matrix(1000, 3, bench::integer_points(3000, 0, 9, 6));
    bench::time_calls(state, "rowlocate", 1, {A.get(), B.get()});
    bench::items(state, 10000);
}
BENCHMARK(BM_rowlocate_1e4_in_1e3)->Unit(benchmark::kMillisecond);

// 1e3 by 1e3 values into 1e3 bins, per value.
static void BM_binsum_1e3x1e3(benchmark::State &state) {
    auto V = bench::matrix(1000, 1000, bench::uniform_points(1000000, 0.0, 1.0));
    // The indices run from 1 to 1000, one per bin. Items count all 1e6 values.
    auto I = bench::matrix(1000, 1000, bench::integer_points(1000000, 1, 1000, 8));
    bench::time_calls(state, "binsum", 1, {V.get(), I.get()});
    bench::items(state, 1000000);
}
BENCHMARK(BM_binsum_1e3x1e3)->Unit(benchmark::kMillisecond);

// Row minima of a 1e5 by 20 matrix, per element.
static void row_minima(benchmark::State &state, const char *name, int nargout) {
    auto X = bench::matrix(100000, 20, bench::uniform_points(2000000, 0.0, 1.0));
    bench::time_calls(state, name, nargout, {X.get()});
    bench::items(state, 2000000);
}
BENCHMARK_CAPTURE(row_minima, leastvals_1e5x20, "leastvals", 2)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(row_minima, leastidx_1e5x20, "leastidx", 1)->Unit(benchmark::kMillisecond);
