#include "batch_solve.hpp"

#include "backslash.hpp"
#include "lanes.hpp"

#include <cstddef>
#include <new>

namespace linalg {
namespace {

// Systems of up to this size are solved several at a time, one per lane of
// a vector register, with their work matrices in local storage; larger ones
// one at a time.
constexpr std::size_t kMaxLaneN = 16;

// Distance, in systems, at which the streams of a batch of systems larger
// than 6 (one per matrix entry and vector component, m doubles apart) are
// prefetched: with 60 to 300 streams the hardware prefetchers lose track of
// them. Up to 6 they keep up, and the extra instructions measured slower.
constexpr std::size_t kPrefetchAhead = 256;

// solve_lanes solves W systems at once with the arithmetic of backslash,
// each lane on its own, with the batch index running fastest in memory so
// that the lanes of one entry load together: M[r + n*c] holds entry (r, c)
// of every system and x[r] their right-hand sides, replaced by the
// solutions. Pivot rows are chosen per lane and rows are exchanged by
// selection, so no step branches on the data. A lane found singular goes on
// computing meaningless values (lanes never mix) and is set to +Inf at the
// end. N is the system size when it is known at compile time (the loops
// then unroll and the matrices can stay in registers), 0 otherwise. It
// returns the number of singular lanes; the row equilibration's comparison
// t > s is false for a NaN t, which therefore never becomes the scale, and
// the pivot is the first row with the strictly largest magnitude. Columns
// left of j are never read again and are not exchanged. Back substitution
// sums each row from left to right.
template <int W, std::size_t N>
LANE_INLINE std::size_t solve_lanes(typename simd::Lanes<W>::D *M, typename simd::Lanes<W>::D *x,
                                    std::size_t n_run) {
    typedef typename simd::Lanes<W>::D D;
    typedef typename simd::Lanes<W>::L L;
    using simd::select;
    using simd::splat;
    const std::size_t n = N ? N : n_run;
    const D zero = D{};
    L singular = L{};
    for (std::size_t r = 0; r < n; ++r) {
        D s = zero;
        for (std::size_t c = 0; c < n; ++c) {
            const D t = simd::abs_lanes(M[r + n * c]);
            s = select((L)(t > s), t, s);
        }
        for (std::size_t c = 0; c < n; ++c) M[r + n * c] = M[r + n * c] / s;
        x[r] = x[r] / s;
    }
    for (std::size_t j = 0; j + 1 < n; ++j) {
        D best = zero, piv = splat<D>(double(j));
        for (std::size_t r = j; r < n; ++r) {
            const D t = simd::abs_lanes(M[r + n * j]);
            const L wins = (L)(t > best);
            piv = select(wins, splat<D>(double(r)), piv);
            best = select(wins, t, best);
        }
        singular |= (L)(best == zero);
        for (std::size_t r = j + 1; r < n; ++r) {
            const L m = (L)(piv == splat<D>(double(r)));
            for (std::size_t c = j; c < n; ++c) {
                const D a = M[j + n * c], b = M[r + n * c];
                M[j + n * c] = select(m, b, a);
                M[r + n * c] = select(m, a, b);
            }
            const D a = x[j], b = x[r];
            x[j] = select(m, b, a);
            x[r] = select(m, a, b);
        }
        for (std::size_t r = j + 1; r < n; ++r) {
            const D g = M[r + n * j] / M[j + n * j];
            for (std::size_t c = j + 1; c < n; ++c) M[r + n * c] = M[r + n * c] - g * M[j + n * c];
            x[r] = x[r] - g * x[j];
        }
    }
    for (std::size_t r = n; r-- > 0;) {
        D t = x[r];
        for (std::size_t c = r + 1; c < n; ++c) t = t - M[r + n * c] * x[c];
        x[r] = t / M[r + n * r];
    }
    const D inf = splat<D>(__builtin_inf());
    for (std::size_t r = 0; r < n; ++r) x[r] = select(singular, inf, x[r]);
    return simd::count_lanes<W>(singular);
}

// The systems i..i+W-1 of a batch: loaded, solved and stored.
template <int W, std::size_t N>
LANE_INLINE std::size_t solve_group(const double *A, const double *B, double *X, std::size_t m, std::size_t n_run,
                                    std::size_t i, typename simd::Lanes<W>::D *M, typename simd::Lanes<W>::D *x) {
    typedef typename simd::Lanes<W>::D D;
    const std::size_t n = N ? N : n_run;
    for (std::size_t t = 0; t < n * n; ++t) M[t] = simd::load_full<D>(A + i + m * t);
    for (std::size_t c = 0; c < n; ++c) x[c] = simd::load_full<D>(B + i + m * c);
    const std::size_t singular = solve_lanes<W, N>(M, x, n);
    for (std::size_t c = 0; c < n; ++c) simd::store_full(X + i + m * c, x[c]);
    return singular;
}

// The systems of problems i..i+W-1 of a box batch: the rule of active_bound
// lane by lane (bound differences rounded before the comparisons, a NaN
// making them false), the rows of the system, the solve and the stores.
template <int W, std::size_t N>
LANE_INLINE std::size_t box_group(const double *f, const double *J, const double *x, const double *xl,
                                  const double *xu, std::size_t m, std::size_t n_run, double *D, double *phi,
                                  bool negate, std::size_t i, typename simd::Lanes<W>::D *M,
                                  typename simd::Lanes<W>::D *v) {
    typedef typename simd::Lanes<W>::D Vd;
    typedef typename simd::Lanes<W>::L L;
    using simd::load_full;
    using simd::select;
    const std::size_t n = N ? N : n_run;
    for (std::size_t j = 0; j < n; ++j) {
        const std::size_t k = i + m * j;
        const Vd fk = load_full<Vd>(f + k), xk = load_full<Vd>(x + k);
        const Vd dl = load_full<Vd>(xl + k) - xk, du = load_full<Vd>(xu + k) - xk;
        const L lower = simd::opaque<L>(fk <= dl); // opaque: see simd/lanes.hpp
        const L upper = ~lower & simd::opaque<L>(fk >= du);
        const L active = lower | upper;
        v[j] = select(lower, dl, select(upper, du, fk));
        if (phi) simd::store_full(phi + k, select(active, v[j], load_full<Vd>(phi + k)));
        for (std::size_t c = 0; c < n; ++c)
            M[j + n * c] = select(active, simd::splat<Vd>(c == j ? -1.0 : 0.0), load_full<Vd>(J + i + m * (j + n * c)));
    }
    const std::size_t singular = solve_lanes<W, N>(M, v, n);
    for (std::size_t j = 0; j < n; ++j) simd::store_full(D + i + m * j, negate ? -v[j] : v[j]);
    return singular;
}

// The working matrix and right-hand sides of a group of W systems of n
// unknowns live on the stack for the unrolled sizes (N > 0, at most 8 x 8
// entries) and on the heap for the general size (up to kMaxLaneN x
// kMaxLaneN entries, 17 KB with 8 lanes), so that no call needs a large
// stack.
// Vectors of the general size's heap memory: the matrix, then the
// right-hand sides. It is aligned to the vector's size: a lane template is
// compiled for the generic target, where alignof gives 16 for every width.
constexpr std::size_t kGroupHeapVectors = kMaxLaneN * kMaxLaneN + kMaxLaneN;

// All complete groups, i = i0, i0 + W, ... while i + W <= i1; the number of
// singular systems. The right-hand sides of a group are read before its
// solutions are stored, so X may alias B.
template <int W, std::size_t N>
LANE_INLINE std::size_t solve_groups(const double *A, const double *B, double *X, std::size_t m, std::size_t n,
                                     std::size_t i0, std::size_t i1) {
    typedef typename simd::Lanes<W>::D Vec;
    Vec local[N ? N * N + N : 1];
    Vec *const heap = N ? nullptr
                        : static_cast<Vec *>(::operator new(kGroupHeapVectors * sizeof(Vec),
                                                            std::align_val_t{sizeof(Vec)}));
    Vec *const M = N ? local : heap, *const x = M + (N ? N * N : kMaxLaneN * kMaxLaneN);
    std::size_t singular = 0;
    for (std::size_t i = i0; i + W <= i1; i += W) {
        if (n > 6 && (i - i0) % 8 == 0 && i + kPrefetchAhead < i1) {
            for (std::size_t t = 0; t < n * n; ++t) __builtin_prefetch(A + i + kPrefetchAhead + m * t, 0, 0);
            for (std::size_t c = 0; c < n; ++c) __builtin_prefetch(B + i + kPrefetchAhead + m * c, 0, 0);
        }
        singular += solve_group<W, N>(A, B, X, m, n, i, M, x);
    }
    if (heap) ::operator delete(heap, std::align_val_t{sizeof(Vec)});
    return singular;
}

template <int W, std::size_t N>
LANE_INLINE std::size_t box_groups(const double *f, const double *J, const double *x, const double *xl,
                                   const double *xu, std::size_t m, std::size_t n, double *D, double *phi,
                                   bool negate, std::size_t i0, std::size_t i1) {
    typedef typename simd::Lanes<W>::D Vec;
    Vec local[N ? N * N + N : 1];
    Vec *const heap = N ? nullptr
                        : static_cast<Vec *>(::operator new(kGroupHeapVectors * sizeof(Vec),
                                                            std::align_val_t{sizeof(Vec)}));
    Vec *const M = N ? local : heap, *const v = M + (N ? N * N : kMaxLaneN * kMaxLaneN);
    std::size_t singular = 0;
    for (std::size_t i = i0; i + W <= i1; i += W) {
        if (n > 6 && (i - i0) % 8 == 0 && i + kPrefetchAhead < i1) {
            const std::size_t k = i + kPrefetchAhead;
            for (std::size_t t = 0; t < n * n; ++t) __builtin_prefetch(J + k + m * t, 0, 0);
            for (std::size_t j = 0; j < n; ++j) {
                __builtin_prefetch(f + k + m * j, 0, 0);
                __builtin_prefetch(x + k + m * j, 0, 0);
                __builtin_prefetch(xl + k + m * j, 0, 0);
                __builtin_prefetch(xu + k + m * j, 0, 0);
            }
        }
        singular += box_group<W, N>(f, J, x, xl, xu, m, n, D, phi, negate, i, M, v);
    }
    if (heap) ::operator delete(heap, std::align_val_t{sizeof(Vec)});
    return singular;
}

// The groups of a batch, dispatched on n so that the common small sizes get
// unrolled code (n at most kMaxLaneN).
template <int W>
LANE_INLINE std::size_t batch_groups(const double *A, const double *B, double *X, std::size_t m, std::size_t n,
                                     std::size_t i0, std::size_t i1) {
    switch (n) {
    case 1: return solve_groups<W, 1>(A, B, X, m, n, i0, i1);
    case 2: return solve_groups<W, 2>(A, B, X, m, n, i0, i1);
    case 3: return solve_groups<W, 3>(A, B, X, m, n, i0, i1);
    case 4: return solve_groups<W, 4>(A, B, X, m, n, i0, i1);
    case 5: return solve_groups<W, 5>(A, B, X, m, n, i0, i1);
    case 6: return solve_groups<W, 6>(A, B, X, m, n, i0, i1);
    case 8: return solve_groups<W, 8>(A, B, X, m, n, i0, i1);
    default: return solve_groups<W, 0>(A, B, X, m, n, i0, i1);
    }
}

template <int W>
LANE_INLINE std::size_t box_batch_groups(const double *f, const double *J, const double *x, const double *xl,
                                         const double *xu, std::size_t m, std::size_t n, double *D, double *phi,
                                         bool negate, std::size_t i0, std::size_t i1) {
    switch (n) {
    case 1: return box_groups<W, 1>(f, J, x, xl, xu, m, n, D, phi, negate, i0, i1);
    case 2: return box_groups<W, 2>(f, J, x, xl, xu, m, n, D, phi, negate, i0, i1);
    case 3: return box_groups<W, 3>(f, J, x, xl, xu, m, n, D, phi, negate, i0, i1);
    case 4: return box_groups<W, 4>(f, J, x, xl, xu, m, n, D, phi, negate, i0, i1);
    case 5: return box_groups<W, 5>(f, J, x, xl, xu, m, n, D, phi, negate, i0, i1);
    case 6: return box_groups<W, 6>(f, J, x, xl, xu, m, n, D, phi, negate, i0, i1);
    case 8: return box_groups<W, 8>(f, J, x, xl, xu, m, n, D, phi, negate, i0, i1);
    default: return box_groups<W, 0>(f, J, x, xl, xu, m, n, D, phi, negate, i0, i1);
    }
}

// 2 lanes everywhere, 4 with AVX2 and 8 with AVX-512 where the processor
// has them (divisions, which dominate the small solves, then complete more
// lanes per instruction).
LANES_VERSIONS(std::size_t, batch_groups_w,
               (const double *A, const double *B, double *X, std::size_t m, std::size_t n, std::size_t i0,
                std::size_t i1),
               batch_groups, (A, B, X, m, n, i0, i1))
LANES_VERSIONS(std::size_t, box_batch_groups_w,
               (const double *f, const double *J, const double *x, const double *xl, const double *xu,
                std::size_t m, std::size_t n, double *D, double *phi, bool negate, std::size_t i0, std::size_t i1),
               box_batch_groups, (f, J, x, xl, xu, m, n, D, phi, negate, i0, i1))

// One system at a time with backslash, for systems i0..i1-1.
std::size_t solve_each_from(const double *A, const double *B, double *X, std::size_t m, std::size_t n,
                            std::size_t i0, std::size_t i1, double *work) {
    double *W = work, *v = work + n * n;
    std::size_t singular = 0;
    for (std::size_t i = i0; i < i1; ++i) {
        for (std::size_t c = 0; c < n; ++c) v[c] = B[i + m * c];
        for (std::size_t t = 0; t < n * n; ++t) W[t] = A[i + m * t];
        if (!backslash(W, v, n, 1)) ++singular;
        for (std::size_t c = 0; c < n; ++c) X[i + m * c] = v[c];
    }
    return singular;
}

std::size_t box_solve_each_from(const double *f, const double *J, const double *x, const double *xl,
                                const double *xu, std::size_t m, std::size_t n, double *D, double *phi,
                                bool negate, std::size_t i0, std::size_t i1, double *work) {
    double *W = work, *v = work + n * n;
    std::size_t singular = 0;
    for (std::size_t i = i0; i < i1; ++i) {
        for (std::size_t t = 0; t < n * n; ++t) W[t] = 0.0;
        for (std::size_t j = 0; j < n; ++j) {
            const std::size_t k = i + m * j;
            if (active_bound(f[k], x[k], xl[k], xu[k], &v[j])) {
                if (phi) phi[k] = v[j];
                W[j + n * j] = -1.0;
            } else {
                v[j] = f[k];
                for (std::size_t c = 0; c < n; ++c) W[j + n * c] = J[i + m * (j + n * c)];
            }
        }
        if (!backslash(W, v, n, 1)) ++singular;
        for (std::size_t j = 0; j < n; ++j) D[i + m * j] = negate ? -v[j] : v[j];
    }
    return singular;
}

} // namespace

std::size_t batch_solve_work_size(std::size_t n) { return n * n + n; }

std::size_t batch_solve_each(const double *A, const double *B, double *X, std::size_t m, std::size_t n,
                             double *work) {
    return solve_each_from(A, B, X, m, n, 0, m, work);
}

std::size_t batch_solve_rows(const double *A, const double *B, double *X, std::size_t m, std::size_t n,
                             std::size_t i0, std::size_t i1, double *work, std::size_t lanes) {
    if (i1 <= i0 || n == 0) return 0;
    if (n > kMaxLaneN) return solve_each_from(A, B, X, m, n, i0, i1, work);
    const int width = simd::lane_count(static_cast<int>(lanes));
    const std::size_t singular =
        simd::lane_version(width, batch_groups_w2, batch_groups_w4, batch_groups_w8)(A, B, X, m, n, i0, i1);
    return singular + solve_each_from(A, B, X, m, n, i1 - (i1 - i0) % std::size_t(width), i1, work);
}

std::size_t batch_solve(const double *A, const double *B, double *X, std::size_t m, std::size_t n,
                        double *work, std::size_t lanes) {
    return batch_solve_rows(A, B, X, m, n, 0, m, work, lanes);
}

void minmax_residual(const double *x, const double *xl, const double *xu, double *phi, std::size_t N) {
    for (std::size_t k = 0; k < N; ++k) active_bound(phi[k], x[k], xl[k], xu[k], &phi[k]);
}

std::size_t box_solve_each(const double *f, const double *J, const double *x, const double *xl,
                           const double *xu, std::size_t m, std::size_t n, double *D, double *phi,
                           bool negate, double *work) {
    return box_solve_each_from(f, J, x, xl, xu, m, n, D, phi, negate, 0, m, work);
}

std::size_t box_solve_rows(const double *f, const double *J, const double *x, const double *xl,
                           const double *xu, std::size_t m, std::size_t n, double *D, double *phi, bool negate,
                           std::size_t i0, std::size_t i1, double *work, std::size_t lanes) {
    if (i1 <= i0 || n == 0) return 0;
    if (n > kMaxLaneN) return box_solve_each_from(f, J, x, xl, xu, m, n, D, phi, negate, i0, i1, work);
    const int width = simd::lane_count(static_cast<int>(lanes));
    const std::size_t singular = simd::lane_version(width, box_batch_groups_w2, box_batch_groups_w4,
                                                    box_batch_groups_w8)(f, J, x, xl, xu, m, n, D, phi, negate, i0,
                                                                         i1);
    return singular + box_solve_each_from(f, J, x, xl, xu, m, n, D, phi, negate,
                                          i1 - (i1 - i0) % std::size_t(width), i1, work);
}

std::size_t box_solve(const double *f, const double *J, const double *x, const double *xl,
                      const double *xu, std::size_t m, std::size_t n, double *D, double *phi,
                      bool negate, double *work, std::size_t lanes) {
    return box_solve_rows(f, J, x, xl, xu, m, n, D, phi, negate, 0, m, work, lanes);
}

} // namespace linalg
