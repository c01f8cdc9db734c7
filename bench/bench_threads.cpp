// Scaling with threads: large element-wise and batched calls at 1, 2 and
// all threads (the argument; 0 = every usable CPU), and the triad run by as
// many threads as the memory-bound limit. Timed in wall-clock time, the
// figure threads shorten; tools/bench_report.py prints the ratios to one
// thread and the projection for a larger machine.
#include "batch_matmul.hpp"
#include "bench_common.hpp"
#include "pool.hpp"
#include "rowcolscale_kernels.hpp"
#include "rowkron_kernels.hpp"

#include <thread>

namespace {

constexpr size_t kElements = 1000000;

// Sets the thread count for the benchmark (0: the default rule).
void threads_from(benchmark::State &state) {
    mexhost::set_num_threads(int(state.range(0)));
    state.counters["threads"] = double(parallel::num_threads());
}

void elementwise(benchmark::State &state, const char *name, double lo, double hi) {
    threads_from(state);
    auto x = bench::column(bench::uniform_points(kElements, lo, hi));
    bench::time_calls(state, name, 1, {x.get()});
    bench::items(state, kElements);
    mexhost::set_num_threads(0);
}

void BM_threads_gausscum(benchmark::State &state) { elementwise(state, "gausscum", -8.0, 8.0); }
void BM_threads_gaussquant(benchmark::State &state) { elementwise(state, "gaussquant", 0.0, 1.0); }
void BM_threads_digamma(benchmark::State &state) { elementwise(state, "digamma", 0.01, 50.0); }

void BM_threads_euoption(benchmark::State &state) {
    threads_from(state);
    auto S = bench::column(bench::uniform_points(kElements, 50.0, 150.0));
    auto sigma = mexhost::make_scalar(0.3), K = mexhost::make_scalar(100.0), r = mexhost::make_scalar(0.05),
         delta = mexhost::make_scalar(0.02), T = mexhost::make_scalar(1.0), put = mexhost::make_scalar(1.0);
    bench::time_calls(state, "euoption", 1, {sigma.get(), S.get(), K.get(), r.get(), delta.get(), T.get(), put.get()});
    bench::items(state, kElements);
    mexhost::set_num_threads(0);
}

void BM_threads_batchsolve4(benchmark::State &state) {
    threads_from(state);
    const size_t m = kElements, n = 4;
    auto B = bench::matrix(m, n, bench::uniform_points(m * n, -1.0, 1.0, 1));
    auto A = bench::column(bench::uniform_points(m * n * n, -1.0, 1.0, 2));
    bench::time_calls(state, "batchsolve", 1, {B.get(), A.get()});
    bench::items(state, m);
    mexhost::set_num_threads(0);
}

// Memory-bound: bytes read plus bytes written once, as for the triad.
void BM_threads_rowkron(benchmark::State &state) {
    threads_from(state);
    const size_t m = 500000, p = 4, q = 4;
    auto A = bench::matrix(m, p, bench::uniform_points(m * p, -1.0, 1.0, 3));
    auto B = bench::matrix(m, q, bench::uniform_points(m * q, -1.0, 1.0, 4));
    bench::time_calls(state, "rowkron", 1, {A.get(), B.get()});
    bench::bytes(state, m * (p + q + p * q) * sizeof(double));
    mexhost::set_num_threads(0);
}

void BM_threads_batchmatmul(benchmark::State &state) {
    threads_from(state);
    const size_t n = 1000000, p = 3, q = 3, r = 3;
    auto A = bench::column(bench::uniform_points(n * p * q, -1.0, 1.0, 5));
    auto B = bench::column(bench::uniform_points(n * q * r, -1.0, 1.0, 6));
    auto nn = mexhost::make_scalar(double(n)), pp = mexhost::make_scalar(double(p)),
         qq = mexhost::make_scalar(double(q)), rr = mexhost::make_scalar(double(r));
    bench::time_calls(state, "batchmatmul", 1, {A.get(), B.get(), nn.get(), pp.get(), qq.get(), rr.get()});
    bench::bytes(state, n * (p * q + q * r + p * r) * sizeof(double));
    mexhost::set_num_threads(0);
}

// The memory-bound kernels on the pool alone, into outputs allocated and
// touched beforehand: a plug-in call also pays for the first touch of its
// new output, which the host's allocator (and here the sandbox's page
// faults) serialises.
size_t kernel_threads(benchmark::State &state) {
    threads_from(state);
    return size_t(parallel::num_threads());
}

void BM_threads_rowkron_kernel(benchmark::State &state) {
    const size_t t = kernel_threads(state), m = 1000000, p = 4, q = 4;
    auto A = bench::uniform_points(m * p, -1.0, 1.0, 3), B = bench::uniform_points(m * q, -1.0, 1.0, 4);
    std::vector<double> C(m * p * q, 0.0);
    for (auto _ : state) {
        parallel::for_slices_with(
            m, t, [&](size_t b, size_t e) { linalg::rowkron_full_rows(C.data(), A.data(), B.data(), m, p, q, b, e); },
            8);
        benchmark::ClobberMemory();
    }
    bench::bytes(state, m * (p + q + p * q) * sizeof(double));
    mexhost::set_num_threads(0);
}

void BM_threads_batchmatmul_kernel(benchmark::State &state) {
    const size_t t = kernel_threads(state), n = 1000000, p = 3, q = 3, r = 3;
    auto A = bench::uniform_points(n * p * q, -1.0, 1.0, 5), B = bench::uniform_points(n * q * r, -1.0, 1.0, 6);
    std::vector<double> C(n * p * r, 0.0);
    for (auto _ : state) {
        parallel::for_slices_with(
            n, t, [&](size_t b, size_t e) { linalg::batch_matmul_rows(A.data(), B.data(), C.data(), n, p, q, r, b, e); },
            8);
        benchmark::ClobberMemory();
    }
    bench::bytes(state, n * (p * q + q * r + p * r) * sizeof(double));
    mexhost::set_num_threads(0);
}

void BM_threads_rowcolscale_kernel(benchmark::State &state) {
    const size_t t = kernel_threads(state), m = 4000, n = 2000;
    auto X = bench::uniform_points(m * n, -1.0, 1.0, 7), y = bench::uniform_points(n, -1.0, 1.0, 8);
    std::vector<double> C(m * n, 0.0);
    for (auto _ : state) {
        parallel::for_slices_with(n, t, [&](size_t b, size_t e) {
            linalg::axdbf(C.data() + m * b, X.data() + m * b, y.data() + b, m, e - b);
        });
        benchmark::ClobberMemory();
    }
    bench::bytes(state, 2 * m * n * sizeof(double));
    mexhost::set_num_threads(0);
}

// The triad split in contiguous parts over the same number of threads.
void BM_threads_triad(benchmark::State &state) {
    threads_from(state);
    const size_t n = size_t(1) << 24;
    const size_t t = size_t(parallel::num_threads());
    std::vector<double> a(n, 0.0), b(n, 1.0), c(n, 2.0);
    const double s = 3.0;
    auto part = [&](size_t k) {
        const size_t lo = n * k / t, hi = n * (k + 1) / t;
        double *__restrict pa = a.data();
        const double *__restrict pb = b.data();
        const double *__restrict pc = c.data();
        for (size_t i = lo; i < hi; ++i) pa[i] = pb[i] + s * pc[i];
    };
    for (auto _ : state) {
        std::vector<std::thread> helpers;
        for (size_t k = 1; k < t; ++k) helpers.emplace_back(part, k);
        part(0);
        for (auto &h : helpers) h.join();
        benchmark::ClobberMemory();
    }
    bench::bytes(state, 3 * n * sizeof(double));
    mexhost::set_num_threads(0);
}

// Small calls at the default thread count: below the work threshold they
// never reach the pool.
void BM_threads_small_gausscum(benchmark::State &state) {
    const size_t n = size_t(state.range(0));
    auto x = bench::column(bench::uniform_points(n, -8.0, 8.0));
    bench::time_calls(state, "gausscum", 1, {x.get()});
    bench::items(state, n);
}

} // namespace

#define THREAD_COUNTS(b) BENCHMARK(b)->Arg(1)->Arg(2)->Arg(0)->UseRealTime()->Unit(benchmark::kMillisecond)
THREAD_COUNTS(BM_threads_triad);
THREAD_COUNTS(BM_threads_gausscum);
THREAD_COUNTS(BM_threads_gaussquant);
THREAD_COUNTS(BM_threads_digamma);
THREAD_COUNTS(BM_threads_euoption);
THREAD_COUNTS(BM_threads_batchsolve4);
THREAD_COUNTS(BM_threads_rowkron);
THREAD_COUNTS(BM_threads_batchmatmul);
THREAD_COUNTS(BM_threads_rowkron_kernel);
THREAD_COUNTS(BM_threads_batchmatmul_kernel);
THREAD_COUNTS(BM_threads_rowcolscale_kernel);
BENCHMARK(BM_threads_small_gausscum)->Arg(1)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
