#include "chebyshev_eval.hpp"

#include "lanes.hpp"

#include <utility>

namespace approx {

namespace {

using simd::Lanes;

// Points evaluated together in one block: lanes times the number of
// independent vectors interleaved to cover the latency of the recurrence.
constexpr std::size_t kInterleave = 4;
constexpr std::size_t kMaxBlock = 8 * kInterleave;
// Blocks are used while each of their two value buffers stays within 2 MiB;
// larger expansions go one point at a time (their coefficients dominate).
constexpr std::size_t kMaxBufferDoubles = std::size_t(1) << 18;

// Value of sum_i g[i]*T_i(w), i < len, by Clenshaw's backward recurrence.
inline double clenshaw(const double *g, std::size_t len, double w) {
    const double w2 = w + w;
    double A = 0.0, B = 0.0;
    for (std::size_t i = len - 1; i >= 1; --i) {
        const double C = (w2 * A - B) + g[i];
        B = A;
        A = C;
    }
    return (A * w - B) + g[0];
}

// counts[k]: number of values left after contracting dimensions 0..k,
// p * n[k+1] * ... * n[d-1], so the last one is p.
void fill_counts(std::size_t p, std::size_t d, const std::size_t *n, std::size_t *counts) {
    std::size_t M = p;
    for (std::size_t k = d; k-- > 0;) {
        counts[k] = M;
        M *= n[k];
    }
}

// Points first..last-1, one at a time.
void eval_points(const double *c, std::size_t total, std::size_t p, const double *x, std::size_t m,
                 std::size_t d, const std::size_t *n, const double *a, const double *b, double *y,
                 double *work, const std::size_t *counts, std::size_t first, std::size_t last) {
    for (std::size_t j = first; j < last; ++j) {
        for (std::size_t r = 0; r < total; ++r) work[r] = c[r];
        // The live values always sit at the end of work. Contracting
        // dimension k turns Mk groups of nk coefficients into Mk values,
        // written from the top down to the last Mk slots: the value of group g
        // lands at or after the last coefficient of g, and every group above
        // g has already been read, so the contraction runs in place.
        for (std::size_t k = 0; k < d; ++k) {
            const double t = x[j + m * k];
            const double w = ((t + t) - a[k] - b[k]) / (b[k] - a[k]);
            const std::size_t nk = n[k], Mk = counts[k];
            const double *groups = work + (total - Mk * nk);
            double *dest = work + (total - Mk);
            for (std::size_t g = Mk; g-- > 0;) dest[g] = clenshaw(groups + g * nk, nk, w);
        }
        const double *res = work + (total - p);
        for (std::size_t q = 0; q < p; ++q) y[j + m * q] = res[q];
    }
}

// The points j0 .. j0 + W*V - 1 in V vectors of W lanes. Values after each
// contraction are kept point-fastest: value r of the block's point s at
// buf[r*P + s], P = W*V. The first contraction reads the coefficients
// straight from c (the same in every lane); later ones alternate between the
// two buffers. Each lane runs clenshaw's operations in clenshaw's order.
template <int W, std::size_t V>
LANE_INLINE void eval_block(const double *c, std::size_t p, const double *x, std::size_t m, std::size_t d,
                            const std::size_t *n, const double *a, const double *b, double *y,
                            const std::size_t *counts, std::size_t j0, double *buf_a, double *buf_b) {
    typedef typename Lanes<W>::D D;
    constexpr std::size_t P = std::size_t(W) * V;
    const double *src = nullptr;
    double *dst = buf_a, *spare = buf_b;
    for (std::size_t k = 0; k < d; ++k) {
        D w[V], w2[V];
        for (std::size_t v = 0; v < V; ++v) {
            const D t = simd::load<D>(x + j0 + v * W + m * k, W);
            w[v] = ((t + t) - a[k] - b[k]) / (b[k] - a[k]);
            w2[v] = w[v] + w[v];
        }
        const std::size_t nk = n[k], Mk = counts[k];
        for (std::size_t g = 0; g < Mk; ++g) {
            D A[V], B[V];
            for (std::size_t v = 0; v < V; ++v) A[v] = B[v] = simd::splat<D>(0.0);
            for (std::size_t i = nk - 1; i >= 1; --i) {
                const std::size_t r = g * nk + i;
                for (std::size_t v = 0; v < V; ++v) {
                    const D gi = k == 0 ? simd::splat<D>(c[r]) : simd::load<D>(src + r * P + v * W, W);
                    const D C = (w2[v] * A[v] - B[v]) + gi;
                    B[v] = A[v];
                    A[v] = C;
                }
            }
            for (std::size_t v = 0; v < V; ++v) {
                const D g0 = k == 0 ? simd::splat<D>(c[g * nk]) : simd::load<D>(src + g * nk * P + v * W, W);
                simd::store(dst + g * P + v * W, (A[v] * w[v] - B[v]) + g0, W);
            }
        }
        src = dst;
        std::swap(dst, spare);
    }
    for (std::size_t q = 0; q < p; ++q)
        for (std::size_t s = 0; s < P; ++s) y[j0 + s + m * q] = src[q * P + s];
}

// Points first..last-1: whole blocks of W*kInterleave points, then blocks of
// W, then the last points one at a time.
template <int W>
LANE_INLINE void eval_all(const double *c, std::size_t total, std::size_t p, const double *x, std::size_t m,
                          std::size_t d, const std::size_t *n, const double *a, const double *b, double *y,
                          double *work, const std::size_t *counts, std::size_t first, std::size_t last) {
    double *buf_a = work, *buf_b = work + counts[0] * kMaxBlock;
    std::size_t j = first;
    for (; j + W * kInterleave <= last; j += W * kInterleave)
        eval_block<W, kInterleave>(c, p, x, m, d, n, a, b, y, counts, j, buf_a, buf_b);
    for (; j + W <= last; j += W) eval_block<W, 1>(c, p, x, m, d, n, a, b, y, counts, j, buf_a, buf_b);
    eval_points(c, total, p, x, m, d, n, a, b, y, work, counts, j, last);
}

LANES_VERSIONS(void, eval_all_w,
               (const double *c, std::size_t total, std::size_t p, const double *x, std::size_t m, std::size_t d,
                const std::size_t *n, const double *a, const double *b, double *y, double *work,
                const std::size_t *counts, std::size_t first, std::size_t last),
               eval_all, (c, total, p, x, m, d, n, a, b, y, work, counts, first, last))

bool blocks_fit(std::size_t values_after_first) {
    return values_after_first <= kMaxBufferDoubles / kMaxBlock;
}

} // namespace

std::size_t chebyshev_eval_work_size(std::size_t N, std::size_t p, std::size_t n0) {
    const std::size_t total = N * p, after_first = n0 == 0 ? 0 : total / n0;
    const std::size_t blocks = blocks_fit(after_first) ? 2 * after_first * kMaxBlock : 0;
    return blocks > total ? blocks : total;
}

void chebyshev_eval_rows(int lanes, const double *c, std::size_t N, std::size_t p, const double *x, std::size_t m,
                         std::size_t d, const std::size_t *n, const double *a, const double *b, double *y,
                         double *work, std::size_t *counts, std::size_t first, std::size_t last) {
    const std::size_t total = N * p;
    fill_counts(p, d, n, counts);
    // Without dimensions every point takes the constants; large expansions
    // gain nothing from sharing their coefficient reads.
    if (lanes <= 1 || d == 0 || !blocks_fit(counts[0])) {
        eval_points(c, total, p, x, m, d, n, a, b, y, work, counts, first, last);
        return;
    }
    simd::lane_version(lanes, eval_all_w2, eval_all_w4, eval_all_w8)(c, total, p, x, m, d, n, a, b, y, work, counts,
                                                                      first, last);
}

void chebyshev_eval_lanes(int lanes, const double *c, std::size_t N, std::size_t p, const double *x,
                          std::size_t m, std::size_t d, const std::size_t *n, const double *a,
                          const double *b, double *y, double *work, std::size_t *counts) {
    chebyshev_eval_rows(lanes, c, N, p, x, m, d, n, a, b, y, work, counts, 0, m);
}

void chebyshev_eval(const double *c, std::size_t N, std::size_t p, const double *x, std::size_t m,
                    std::size_t d, const std::size_t *n, const double *a, const double *b, double *y,
                    double *work, std::size_t *counts) {
    chebyshev_eval_lanes(8, c, N, p, x, m, d, n, a, b, y, work, counts);
}

} // namespace approx
