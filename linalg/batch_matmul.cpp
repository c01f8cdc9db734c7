#include "batch_matmul.hpp"

#include "lanes.hpp"

namespace linalg {
namespace {

// Distance, in batch members, at which the streams of A and B are
// prefetched (2 KB ahead in each).
constexpr std::size_t kPrefetchAhead = 256;

// The batch index runs in the lanes of vector registers. Each lane performs
// exactly the scalar operations c = a*b + c, k = 0..q-1 in increasing order
// from c = +0, so every width gives the same results.
//
// product_block forms a block of IB x JB entries of C (rows i.., columns
// j..) for the 2*W batch members from l on: two vectors per entry, so that
// each loaded entry feeds two independent sums. Each loaded slice of A
// serves JB products and each slice of B serves IB, which keeps the loop
// from being load-bound.
template <int W, int IB, int JB>
LANE_INLINE void product_block(const double *A, const double *B, double *C, std::size_t n, std::size_t p,
                               std::size_t q, std::size_t l, std::size_t i, std::size_t j) {
    typedef typename simd::Lanes<W>::D D;
    D acc[IB][JB][2] = {};
    for (std::size_t k = 0; k < q; ++k) {
        D a[IB][2], b[JB][2];
        for (int u = 0; u < IB; ++u)
            for (int h = 0; h < 2; ++h) a[u][h] = simd::load_full<D>(A + l + h * W + n * (i + u + p * k));
        for (int v = 0; v < JB; ++v)
            for (int h = 0; h < 2; ++h) b[v][h] = simd::load_full<D>(B + l + h * W + n * (k + q * (j + v)));
        for (int u = 0; u < IB; ++u)
            for (int v = 0; v < JB; ++v)
                for (int h = 0; h < 2; ++h) acc[u][v][h] = a[u][h] * b[v][h] + acc[u][v][h];
    }
    for (int u = 0; u < IB; ++u)
        for (int v = 0; v < JB; ++v)
            for (int h = 0; h < 2; ++h) simd::store_full(C + l + h * W + n * (i + u + p * (j + v)), acc[u][v][h]);
}

// Batch members l0 .. l1 - (l1 - l0) % (2*W) - 1; returns the first one left. Every
// stream of A and B (one per matrix entry, n doubles apart) is prefetched a
// fixed distance ahead: with tens of streams the hardware prefetchers lose
// track of them.
template <int W>
LANE_INLINE std::size_t product_lanes(const double *A, const double *B, double *C, std::size_t n, std::size_t p,
                                      std::size_t q, std::size_t r, std::size_t l0, std::size_t l1) {
    constexpr std::size_t kStep = 2 * W;
    std::size_t l = l0;
    for (; l + kStep <= l1; l += kStep) {
        if ((l - l0) % 8 == 0 && l + kPrefetchAhead < l1) {
            for (std::size_t t = 0; t < p * q; ++t) __builtin_prefetch(A + l + kPrefetchAhead + n * t, 0, 0);
            for (std::size_t t = 0; t < q * r; ++t) __builtin_prefetch(B + l + kPrefetchAhead + n * t, 0, 0);
        }
        std::size_t j = 0;
        for (; j + 2 <= r; j += 2) {
            std::size_t i = 0;
            for (; i + 2 <= p; i += 2) product_block<W, 2, 2>(A, B, C, n, p, q, l, i, j);
            if (i < p) product_block<W, 1, 2>(A, B, C, n, p, q, l, i, j);
        }
        if (j < r) {
            std::size_t i = 0;
            for (; i + 2 <= p; i += 2) product_block<W, 2, 1>(A, B, C, n, p, q, l, i, j);
            if (i < p) product_block<W, 1, 1>(A, B, C, n, p, q, l, i, j);
        }
    }
    return l;
}

// 2 lanes everywhere and 4 with AVX2 where the processor has them; 8 lanes
// measured no faster (the products of a large batch are bound by memory
// bandwidth, and 8 lanes slower there).
LANES_VERSIONS_TO_4(std::size_t, product_lanes_w,
               (const double *A, const double *B, double *C, std::size_t n, std::size_t p, std::size_t q,
                std::size_t r, std::size_t l0, std::size_t l1),
               product_lanes, (A, B, C, n, p, q, r, l0, l1))

} // namespace

void batch_matmul_rows(const double *A, const double *B, double *C, std::size_t n, std::size_t p, std::size_t q,
                       std::size_t r, std::size_t l0, std::size_t l1, std::size_t lanes) {
    if (l1 <= l0 || p == 0 || r == 0) return;
    const std::size_t done = simd::lane_version(static_cast<int>(lanes), product_lanes_w2, product_lanes_w4)(
        A, B, C, n, p, q, r, l0, l1);
    // The last batch members, one at a time.
    for (std::size_t l = done; l < l1; ++l)
        for (std::size_t j = 0; j < r; ++j)
            for (std::size_t i = 0; i < p; ++i) {
                double c = 0.0;
                for (std::size_t k = 0; k < q; ++k) c = A[l + n * (i + p * k)] * B[l + n * (k + q * j)] + c;
                C[l + n * (i + p * j)] = c;
            }
}

void batch_matmul(const double *A, const double *B, double *C, std::size_t n, std::size_t p, std::size_t q,
                  std::size_t r, std::size_t lanes) {
    batch_matmul_rows(A, B, C, n, p, q, r, 0, n, lanes);
}

} // namespace linalg
