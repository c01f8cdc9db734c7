#include "batch_solve.hpp"

#include "backslash.hpp"
#include "lanes.hpp"

#include <cstddef>

namespace linalg {
namespace {

// Systems of up to this size are solved several at a time, one per lane of
// a vector register, with their work matrices in local storage; larger ones
// one at a time.
constexpr std::size_t kMaxLaneN = 16;

using simd::Lanes;
using simd::load_full;
using simd::splat;
using simd::store_full;

template <int Width> using Vec = Lanes<Width>;

// m ? a : b lane by lane (m all ones or all zeros per lane), without
// branches or arithmetic on the values.
template <int Width>
LANE_INLINE typename Vec<Width>::D select(typename Vec<Width>::L m, typename Vec<Width>::D a,
                                          typename Vec<Width>::D b) {
    typedef typename Vec<Width>::D Vd;
    typedef typename Vec<Width>::L Vm;
    return (Vd)((m & (Vm)a) | (~m & (Vm)b));
}
template <int Width> LANE_INLINE typename Vec<Width>::D vabs(typename Vec<Width>::D x) {
    typedef typename Vec<Width>::D Vd;
    typedef typename Vec<Width>::L Vm;
    return (Vd)((Vm)x & (0x7fffffffffffffffLL - Vm{}));
}
template <int Width> LANE_INLINE std::size_t count_lanes(typename Vec<Width>::L m) {
    std::size_t k = 0;
    for (int l = 0; l < Width; ++l) k += m[l] != 0;
    return k;
}

// Several systems in the lanes of one vector register, with the batch index
// running fastest in memory so that the lanes of one entry load together.
// Solves Width systems at once with the arithmetic of backslash, each lane
// on its own: W[r + n*c] holds entry (r, c) of every system and x[r] their
// right-hand sides, replaced by the solutions. Pivot rows are chosen per
// lane and rows are exchanged by selection, so no step branches on the
// data. A lane found singular goes on computing meaningless values (lanes
// never mix) and is set to +Inf at the end. N is the system size when it is
// known at compile time (the loops then unroll and the matrices can stay in
// registers), 0 otherwise. Returns the number of singular lanes.
template <int Width, std::size_t N>
LANE_INLINE std::size_t solve_lanes(typename Vec<Width>::D *W, typename Vec<Width>::D *x, std::size_t n_run) {
    typedef typename Vec<Width>::D Vd;
    typedef typename Vec<Width>::L Vm;
    const std::size_t n = N ? N : n_run;
    const Vd zero = Vd{};
    Vm singular = Vm{};

    // Row equilibration by the largest magnitude in the row; the comparison
    // t > s is false for a NaN t, which therefore never becomes the scale.
    for (std::size_t r = 0; r < n; ++r) {
        Vd s = zero;
        for (std::size_t c = 0; c < n; ++c) {
            const Vd t = vabs<Width>(W[r + n * c]);
            s = select<Width>((Vm)(t > s), t, s);
        }
        for (std::size_t c = 0; c < n; ++c) W[r + n * c] = W[r + n * c] / s;
        x[r] = x[r] / s;
    }

    for (std::size_t j = 0; j + 1 < n; ++j) {
        // Pivot: the first row with the strictly largest magnitude.
        Vd best = zero, piv = splat<Vd>(double(j));
        for (std::size_t r = j; r < n; ++r) {
            const Vd t = vabs<Width>(W[r + n * j]);
            const Vm wins = (Vm)(t > best);
            piv = select<Width>(wins, splat<Vd>(double(r)), piv);
            best = select<Width>(wins, t, best);
        }
        singular |= (Vm)(best == zero);

        // Exchange row j with the pivot row. Columns left of j are never
        // read again and are not exchanged.
        for (std::size_t r = j + 1; r < n; ++r) {
            const Vm m = (Vm)(piv == splat<Vd>(double(r)));
            for (std::size_t c = j; c < n; ++c) {
                const Vd a = W[j + n * c], b = W[r + n * c];
                W[j + n * c] = select<Width>(m, b, a);
                W[r + n * c] = select<Width>(m, a, b);
            }
            const Vd a = x[j], b = x[r];
            x[j] = select<Width>(m, b, a);
            x[r] = select<Width>(m, a, b);
        }

        for (std::size_t r = j + 1; r < n; ++r) {
            const Vd g = W[r + n * j] / W[j + n * j];
            for (std::size_t c = j + 1; c < n; ++c) W[r + n * c] = W[r + n * c] - g * W[j + n * c];
            x[r] = x[r] - g * x[j];
        }
    }

    // Back substitution, each row summed from left to right.
    for (std::size_t r = n; r-- > 0;) {
        Vd t = x[r];
        for (std::size_t c = r + 1; c < n; ++c) t = t - W[r + n * c] * x[c];
        x[r] = t / W[r + n * r];
    }

    const Vd inf = splat<Vd>(__builtin_inf());
    for (std::size_t r = 0; r < n; ++r) x[r] = select<Width>(singular, inf, x[r]);
    return count_lanes<Width>(singular);
}

// Systems i..i+Width-1 of a batchsolve batch.
template <int Width, std::size_t N>
LANE_INLINE std::size_t solve_group(const double *A, const double *B, double *X, std::size_t m,
                                     std::size_t n_run, std::size_t i, typename Vec<Width>::D *W, typename Vec<Width>::D *x) {
    typedef typename Vec<Width>::D Vd;
    const std::size_t n = N ? N : n_run;
    for (std::size_t t = 0; t < n * n; ++t) W[t] = load_full<Vd>(A + i + m * t);
    for (std::size_t c = 0; c < n; ++c) x[c] = load_full<Vd>(B + i + m * c);
    const std::size_t singular = solve_lanes<Width, N>(W, x, n);
    for (std::size_t c = 0; c < n; ++c) store_full(X + i + m * c, x[c]);
    return singular;
}

// Problems i..i+W-1 of a box batch: the rule of active_bound lane by lane
// (bound differences rounded before the comparisons, a NaN making them
// false), the rows of the system, the solve and the stores. Written once
// per width with that width's instruction set as the function's own target:
// compiled for the generic target and only then inlined, the comparisons'
// masks were formed lane by lane (three to five times slower).
#define BOX_GROUP(W, TARGET)                                                                                         \
    template <std::size_t N>                                                                                         \
    TARGET inline std::size_t box_group_w##W(const double *f, const double *J, const double *x, const double *xl,   \
                                             const double *xu, std::size_t m, std::size_t n_run, double *D,         \
                                             double *phi, bool negate, std::size_t i, Vec<W>::D *Wm, Vec<W>::D *v) { \
        typedef Vec<W>::D Vd;                                                                                        \
        typedef Vec<W>::L Vm;                                                                                        \
        const std::size_t n = N ? N : n_run;                                                                         \
        for (std::size_t j = 0; j < n; ++j) {                                                                        \
            const std::size_t k = i + m * j;                                                                         \
            const Vd fk = load_full<Vd>(f + k), xk = load_full<Vd>(x + k);                                           \
            const Vd dl = load_full<Vd>(xl + k) - xk, du = load_full<Vd>(xu + k) - xk;                               \
            const Vm lower = (Vm)(fk <= dl);                                                                         \
            const Vm upper = ~lower & (Vm)(fk >= du);                                                                \
            const Vm active = lower | upper;                                                                         \
            v[j] = select<W>(lower, dl, select<W>(upper, du, fk));                                                   \
            if (phi) store_full(phi + k, select<W>(active, v[j], load_full<Vd>(phi + k)));                           \
            for (std::size_t c = 0; c < n; ++c)                                                                      \
                Wm[j + n * c] =                                                                                      \
                    select<W>(active, splat<Vd>(c == j ? -1.0 : 0.0), load_full<Vd>(J + i + m * (j + n * c)));       \
        }                                                                                                            \
        const std::size_t singular = solve_lanes<W, N>(Wm, v, n);                                                    \
        for (std::size_t j = 0; j < n; ++j) store_full(D + i + m * j, negate ? -v[j] : v[j]);                        \
        return singular;                                                                                             \
    }
BOX_GROUP(2, )
BOX_GROUP(4, LANES_AVX2)
BOX_GROUP(8, LANES_AVX512)
#undef BOX_GROUP

template <int Width, std::size_t N>
LANE_INLINE std::size_t box_group(const double *f, const double *J, const double *x, const double *xl,
                                   const double *xu, std::size_t m, std::size_t n_run, double *D, double *phi,
                                   bool negate, std::size_t i, typename Vec<Width>::D *W, typename Vec<Width>::D *v) {
    if constexpr (Width == 8)
        return box_group_w8<N>(f, J, x, xl, xu, m, n_run, D, phi, negate, i, W, v);
    else if constexpr (Width == 4)
        return box_group_w4<N>(f, J, x, xl, xu, m, n_run, D, phi, negate, i, W, v);
    else
        return box_group_w2<N>(f, J, x, xl, xu, m, n_run, D, phi, negate, i, W, v);
}

// All complete groups of Width systems, i = 0, Width, ... while i + Width
// <= m; returns the number of singular systems. The right-hand sides of a
// group are read before its solutions are stored, so X may alias B.
template <int Width, std::size_t N>
LANE_INLINE std::size_t solve_groups(const double *A, const double *B, double *X, std::size_t m, std::size_t n) {
    typedef typename Vec<Width>::D Vd;
    Vd W[N ? N * N : kMaxLaneN * kMaxLaneN], x[N ? N : kMaxLaneN];
    std::size_t singular = 0;
    for (std::size_t i = 0; i + Width <= m; i += Width) singular += solve_group<Width, N>(A, B, X, m, n, i, W, x);
    return singular;
}

template <int Width, std::size_t N>
LANE_INLINE std::size_t box_groups(const double *f, const double *J, const double *x, const double *xl,
                                    const double *xu, std::size_t m, std::size_t n, double *D, double *phi,
                                    bool negate) {
    typedef typename Vec<Width>::D Vd;
    Vd W[N ? N * N : kMaxLaneN * kMaxLaneN], v[N ? N : kMaxLaneN];
    std::size_t singular = 0;
    for (std::size_t i = 0; i + Width <= m; i += Width)
        singular += box_group<Width, N>(f, J, x, xl, xu, m, n, D, phi, negate, i, W, v);
    return singular;
}

// Entry points, dispatching on n so that the common small sizes get
// unrolled code. n must be at most kMaxLaneN.
template <int Width>
LANE_INLINE std::size_t batch_groups(const double *A, const double *B, double *X, std::size_t m, std::size_t n) {
    switch (n) {
    case 1: return solve_groups<Width, 1>(A, B, X, m, n);
    case 2: return solve_groups<Width, 2>(A, B, X, m, n);
    case 3: return solve_groups<Width, 3>(A, B, X, m, n);
    case 4: return solve_groups<Width, 4>(A, B, X, m, n);
    case 5: return solve_groups<Width, 5>(A, B, X, m, n);
    case 6: return solve_groups<Width, 6>(A, B, X, m, n);
    case 8: return solve_groups<Width, 8>(A, B, X, m, n);
    default: return solve_groups<Width, 0>(A, B, X, m, n);
    }
}

template <int Width>
LANE_INLINE std::size_t box_batch_groups(const double *f, const double *J, const double *x, const double *xl,
                                          const double *xu, std::size_t m, std::size_t n, double *D, double *phi,
                                          bool negate) {
    switch (n) {
    case 1: return box_groups<Width, 1>(f, J, x, xl, xu, m, n, D, phi, negate);
    case 2: return box_groups<Width, 2>(f, J, x, xl, xu, m, n, D, phi, negate);
    case 3: return box_groups<Width, 3>(f, J, x, xl, xu, m, n, D, phi, negate);
    case 4: return box_groups<Width, 4>(f, J, x, xl, xu, m, n, D, phi, negate);
    case 5: return box_groups<Width, 5>(f, J, x, xl, xu, m, n, D, phi, negate);
    case 6: return box_groups<Width, 6>(f, J, x, xl, xu, m, n, D, phi, negate);
    case 8: return box_groups<Width, 8>(f, J, x, xl, xu, m, n, D, phi, negate);
    default: return box_groups<Width, 0>(f, J, x, xl, xu, m, n, D, phi, negate);
    }
}

// The entry points per vector width: 2 lanes everywhere, 4 with AVX2 and 8
// with AVX-512 where the processor has them (divisions, which dominate the
// small solves, then complete more lanes per instruction).
LANES_VERSIONS(std::size_t, batch_groups_w, (const double *A, const double *B, double *X, std::size_t m, std::size_t n),
               batch_groups, (A, B, X, m, n))
LANES_VERSIONS(std::size_t, box_batch_groups_w,
               (const double *f, const double *J, const double *x, const double *xl, const double *xu, std::size_t m,
                std::size_t n, double *D, double *phi, bool negate),
               box_batch_groups, (f, J, x, xl, xu, m, n, D, phi, negate))

// The number of lanes to use for a requested count (0: the widest).
std::size_t choose_lanes(std::size_t lanes) {
    const std::size_t widest = static_cast<std::size_t>(simd::lane_width());
    if (lanes == 0 || lanes > widest) return widest;
    return lanes >= 8 ? 8 : lanes >= 4 ? 4 : 2;
}

// One system at a time with backslash, for systems i0..m-1.
std::size_t solve_each_from(const double *A, const double *B, double *X, std::size_t m, std::size_t n,
                            std::size_t i0, double *work) {
    double *W = work, *v = work + n * n;
    std::size_t singular = 0;
    for (std::size_t i = i0; i < m; ++i) {
        for (std::size_t c = 0; c < n; ++c) v[c] = B[i + m * c];
        for (std::size_t t = 0; t < n * n; ++t) W[t] = A[i + m * t];
        if (!backslash(W, v, n, 1)) ++singular;
        for (std::size_t c = 0; c < n; ++c) X[i + m * c] = v[c];
    }
    return singular;
}

std::size_t box_solve_each_from(const double *f, const double *J, const double *x, const double *xl,
                                const double *xu, std::size_t m, std::size_t n, double *D, double *phi,
                                bool negate, std::size_t i0, double *work) {
    double *W = work, *v = work + n * n;
    std::size_t singular = 0;
    for (std::size_t i = i0; i < m; ++i) {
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
    return solve_each_from(A, B, X, m, n, 0, work);
}

std::size_t batch_solve(const double *A, const double *B, double *X, std::size_t m, std::size_t n,
                        double *work, std::size_t lanes) {
    if (m == 0 || n == 0) return 0;
    if (n > kMaxLaneN) return solve_each_from(A, B, X, m, n, 0, work);
    lanes = choose_lanes(lanes);
    std::size_t singular = 0;
    singular = simd::lane_version(static_cast<int>(lanes), batch_groups_w2, batch_groups_w4, batch_groups_w8)(A, B, X, m, n);
    return singular + solve_each_from(A, B, X, m, n, m - m % lanes, work);
}

void minmax_residual(const double *x, const double *xl, const double *xu, double *phi, std::size_t N) {
    for (std::size_t k = 0; k < N; ++k) active_bound(phi[k], x[k], xl[k], xu[k], &phi[k]);
}

std::size_t box_solve_each(const double *f, const double *J, const double *x, const double *xl,
                           const double *xu, std::size_t m, std::size_t n, double *D, double *phi,
                           bool negate, double *work) {
    return box_solve_each_from(f, J, x, xl, xu, m, n, D, phi, negate, 0, work);
}

std::size_t box_solve(const double *f, const double *J, const double *x, const double *xl,
                      const double *xu, std::size_t m, std::size_t n, double *D, double *phi,
                      bool negate, double *work, std::size_t lanes) {
    if (m == 0 || n == 0) return 0;
    if (n > kMaxLaneN) return box_solve_each_from(f, J, x, xl, xu, m, n, D, phi, negate, 0, work);
    lanes = choose_lanes(lanes);
    std::size_t singular = 0;
    singular = simd::lane_version(static_cast<int>(lanes), box_batch_groups_w2, box_batch_groups_w4,
                                  box_batch_groups_w8)(f, J, x, xl, xu, m, n, D, phi, negate);
    return singular + box_solve_each_from(f, J, x, xl, xu, m, n, D, phi, negate, m - m % lanes, work);
}

} // namespace linalg
