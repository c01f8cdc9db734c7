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

// Distance, in systems, at which the streams of a batch of systems larger
// than 6 (one per matrix entry and vector component, m doubles apart) are
// prefetched: with 60 to 300 streams the hardware prefetchers lose track of
// them. Up to 6 they keep up, and the extra instructions measured slower.
constexpr std::size_t kPrefetchAhead = 256;

// The lane code for one vector width: WIDTH systems at once, every
// function compiled with that width's instruction set (TARGET) and the
// helpers forced inline. It is written once, as this macro, and expanded
// per width below, instead of as templates on the width inlined into
// per-width entry points: GCC translates a function body for its own
// target before inlining it, so a template compiled for the generic target
// builds the comparison masks of 8 lanes as 64-bit vectors, which AVX-512
// cannot combine and compares lane by lane after inlining, fills a vector
// with one value by 8 single-lane inserts, and keeps the 4- and 8-lane
// loads and stores as byte copies (measured 2 to 3 times slower for the
// Newton steps at n = 4).
//
// solve_lanes solves WIDTH systems at once with the arithmetic of
// backslash, each lane on its own, with the batch index running fastest in
// memory so that the lanes of one entry load together: W[r + n*c] holds
// entry (r, c) of every system and x[r] their right-hand sides, replaced by
// the solutions. Pivot rows are chosen per lane and rows are exchanged by
// selection, so no step branches on the data. A lane found singular goes
// on computing meaningless values (lanes never mix) and is set to +Inf at
// the end. N is the system size when it is known at compile time (the
// loops then unroll and the matrices can stay in registers), 0 otherwise.
// It returns the number of singular lanes; the row equilibration's
// comparison t > s is false for a NaN t, which therefore never becomes the
// scale, and the pivot is the first row with the strictly largest
// magnitude. Columns left of j are never read again and are not exchanged.
// Back substitution sums each row from left to right.
//
// box_group forms the systems of problems i..i+WIDTH-1 of a box batch: the
// rule of active_bound lane by lane (bound differences rounded before the
// comparisons, a NaN making them false), the rows of the system, the solve
// and the stores. solve_groups and box_groups run all complete groups,
// i = 0, WIDTH, ... while i + WIDTH <= m, and return the number of singular
// systems; the right-hand sides of a group are read before its solutions
// are stored, so X may alias B. batch_groups and box_batch_groups dispatch
// on n so that the common small sizes get unrolled code (n at most
// kMaxLaneN).
#define LANE_SOLVES(WIDTH, TARGET)                                                                                   \
    namespace lanes##WIDTH {                                                                                         \
    typedef simd::Lanes<WIDTH>::D Vd;                                                                                \
    typedef simd::Lanes<WIDTH>::L Vm;                                                                                \
                                                                                                                     \
    LANE_INLINE TARGET Vd load(const double *p) {                                                                    \
        Vd v;                                                                                                        \
        __builtin_memcpy(&v, p, sizeof v);                                                                           \
        return v;                                                                                                    \
    }                                                                                                                \
    LANE_INLINE TARGET void store(double *p, Vd v) { __builtin_memcpy(p, &v, sizeof v); }                            \
    LANE_INLINE TARGET Vd splat(double a) { return a - Vd{}; }                                                       \
    /* m ? a : b lane by lane (m all ones or all zeros per lane). */                                                 \
    LANE_INLINE TARGET Vd select(Vm m, Vd a, Vd b) { return (Vd)((m & (Vm)a) | (~m & (Vm)b)); }                      \
    LANE_INLINE TARGET Vd vabs(Vd x) { return (Vd)((Vm)x & (0x7fffffffffffffffLL - Vm{})); }                         \
    LANE_INLINE TARGET std::size_t count_lanes(Vm m) {                                                               \
        std::size_t k = 0;                                                                                           \
        for (int l = 0; l < WIDTH; ++l) k += m[l] != 0;                                                              \
        return k;                                                                                                    \
    }                                                                                                                \
                                                                                                                     \
    template <std::size_t N> LANE_INLINE TARGET std::size_t solve_lanes(Vd *W, Vd *x, std::size_t n_run) {           \
        const std::size_t n = N ? N : n_run;                                                                         \
        const Vd zero = Vd{};                                                                                        \
        Vm singular = Vm{};                                                                                          \
        for (std::size_t r = 0; r < n; ++r) {                                                                        \
            Vd s = zero;                                                                                             \
            for (std::size_t c = 0; c < n; ++c) {                                                                    \
                const Vd t = vabs(W[r + n * c]);                                                                     \
                s = select((Vm)(t > s), t, s);                                                                       \
            }                                                                                                        \
            for (std::size_t c = 0; c < n; ++c) W[r + n * c] = W[r + n * c] / s;                                     \
            x[r] = x[r] / s;                                                                                         \
        }                                                                                                            \
        for (std::size_t j = 0; j + 1 < n; ++j) {                                                                    \
            Vd best = zero, piv = splat(double(j));                                                                  \
            for (std::size_t r = j; r < n; ++r) {                                                                    \
                const Vd t = vabs(W[r + n * j]);                                                                     \
                const Vm wins = (Vm)(t > best);                                                                      \
                piv = select(wins, splat(double(r)), piv);                                                           \
                best = select(wins, t, best);                                                                        \
            }                                                                                                        \
            singular |= (Vm)(best == zero);                                                                          \
            for (std::size_t r = j + 1; r < n; ++r) {                                                                \
                const Vm m = (Vm)(piv == splat(double(r)));                                                          \
                for (std::size_t c = j; c < n; ++c) {                                                                \
                    const Vd a = W[j + n * c], b = W[r + n * c];                                                     \
                    W[j + n * c] = select(m, b, a);                                                                  \
                    W[r + n * c] = select(m, a, b);                                                                  \
                }                                                                                                    \
                const Vd a = x[j], b = x[r];                                                                         \
                x[j] = select(m, b, a);                                                                              \
                x[r] = select(m, a, b);                                                                              \
            }                                                                                                        \
            for (std::size_t r = j + 1; r < n; ++r) {                                                                \
                const Vd g = W[r + n * j] / W[j + n * j];                                                            \
                for (std::size_t c = j + 1; c < n; ++c) W[r + n * c] = W[r + n * c] - g * W[j + n * c];             \
                x[r] = x[r] - g * x[j];                                                                              \
            }                                                                                                        \
        }                                                                                                            \
        for (std::size_t r = n; r-- > 0;) {                                                                          \
            Vd t = x[r];                                                                                             \
            for (std::size_t c = r + 1; c < n; ++c) t = t - W[r + n * c] * x[c];                                     \
            x[r] = t / W[r + n * r];                                                                                 \
        }                                                                                                            \
        const Vd inf = splat(__builtin_inf());                                                                       \
        for (std::size_t r = 0; r < n; ++r) x[r] = select(singular, inf, x[r]);                                      \
        return count_lanes(singular);                                                                                \
    }                                                                                                                \
                                                                                                                     \
    template <std::size_t N>                                                                                         \
    LANE_INLINE TARGET std::size_t solve_group(const double *A, const double *B, double *X, std::size_t m,           \
                                               std::size_t n_run, std::size_t i, Vd *W, Vd *x) {                     \
        const std::size_t n = N ? N : n_run;                                                                         \
        for (std::size_t t = 0; t < n * n; ++t) W[t] = load(A + i + m * t);                                          \
        for (std::size_t c = 0; c < n; ++c) x[c] = load(B + i + m * c);                                              \
        const std::size_t singular = solve_lanes<N>(W, x, n);                                                        \
        for (std::size_t c = 0; c < n; ++c) store(X + i + m * c, x[c]);                                              \
        return singular;                                                                                             \
    }                                                                                                                \
                                                                                                                     \
    template <std::size_t N>                                                                                         \
    LANE_INLINE TARGET std::size_t box_group(const double *f, const double *J, const double *x, const double *xl,    \
                                             const double *xu, std::size_t m, std::size_t n_run, double *D,         \
                                             double *phi, bool negate, std::size_t i, Vd *W, Vd *v) {               \
        const std::size_t n = N ? N : n_run;                                                                         \
        for (std::size_t j = 0; j < n; ++j) {                                                                        \
            const std::size_t k = i + m * j;                                                                         \
            const Vd fk = load(f + k), xk = load(x + k);                                                             \
            const Vd dl = load(xl + k) - xk, du = load(xu + k) - xk;                                                 \
            const Vm lower = (Vm)(fk <= dl);                                                                         \
            const Vm upper = ~lower & (Vm)(fk >= du);                                                                \
            const Vm active = lower | upper;                                                                         \
            v[j] = select(lower, dl, select(upper, du, fk));                                                         \
            if (phi) store(phi + k, select(active, v[j], load(phi + k)));                                            \
            for (std::size_t c = 0; c < n; ++c)                                                                      \
                W[j + n * c] = select(active, splat(c == j ? -1.0 : 0.0), load(J + i + m * (j + n * c)));            \
        }                                                                                                            \
        const std::size_t singular = solve_lanes<N>(W, v, n);                                                        \
        for (std::size_t j = 0; j < n; ++j) store(D + i + m * j, negate ? -v[j] : v[j]);                             \
        return singular;                                                                                             \
    }                                                                                                                \
                                                                                                                     \
    template <std::size_t N>                                                                                         \
    TARGET std::size_t solve_groups(const double *A, const double *B, double *X, std::size_t m, std::size_t n,       \
                                    std::size_t i0, std::size_t i1) {                                                 \
        Vd W[N ? N * N : kMaxLaneN * kMaxLaneN], x[N ? N : kMaxLaneN];                                               \
        std::size_t singular = 0;                                                                                    \
        for (std::size_t i = i0; i + WIDTH <= i1; i += WIDTH) {                                                      \
            if (n > 6 && (i - i0) % 8 == 0 && i + kPrefetchAhead < i1) {                                             \
                for (std::size_t t = 0; t < n * n; ++t) __builtin_prefetch(A + i + kPrefetchAhead + m * t, 0, 0);    \
                for (std::size_t c = 0; c < n; ++c) __builtin_prefetch(B + i + kPrefetchAhead + m * c, 0, 0);        \
            }                                                                                                        \
            singular += solve_group<N>(A, B, X, m, n, i, W, x);                                                      \
        }                                                                                                            \
        return singular;                                                                                             \
    }                                                                                                                \
                                                                                                                     \
    template <std::size_t N>                                                                                         \
    TARGET std::size_t box_groups(const double *f, const double *J, const double *x, const double *xl,               \
                                  const double *xu, std::size_t m, std::size_t n, double *D, double *phi,            \
                                  bool negate, std::size_t i0, std::size_t i1) {                                     \
        Vd W[N ? N * N : kMaxLaneN * kMaxLaneN], v[N ? N : kMaxLaneN];                                               \
        std::size_t singular = 0;                                                                                    \
        for (std::size_t i = i0; i + WIDTH <= i1; i += WIDTH) {                                                      \
            if (n > 6 && (i - i0) % 8 == 0 && i + kPrefetchAhead < i1) {                                             \
                const std::size_t k = i + kPrefetchAhead;                                                            \
                for (std::size_t t = 0; t < n * n; ++t) __builtin_prefetch(J + k + m * t, 0, 0);                     \
                for (std::size_t j = 0; j < n; ++j) {                                                                \
                    __builtin_prefetch(f + k + m * j, 0, 0);                                                         \
                    __builtin_prefetch(x + k + m * j, 0, 0);                                                         \
                    __builtin_prefetch(xl + k + m * j, 0, 0);                                                        \
                    __builtin_prefetch(xu + k + m * j, 0, 0);                                                        \
                }                                                                                                    \
            }                                                                                                        \
            singular += box_group<N>(f, J, x, xl, xu, m, n, D, phi, negate, i, W, v);                                \
        }                                                                                                            \
        return singular;                                                                                             \
    }                                                                                                                \
                                                                                                                     \
    TARGET std::size_t batch_groups(const double *A, const double *B, double *X, std::size_t m, std::size_t n,       \
                                    std::size_t i0, std::size_t i1) {                                                 \
        switch (n) {                                                                                                 \
        case 1: return solve_groups<1>(A, B, X, m, n, i0, i1);                                                               \
        case 2: return solve_groups<2>(A, B, X, m, n, i0, i1);                                                               \
        case 3: return solve_groups<3>(A, B, X, m, n, i0, i1);                                                               \
        case 4: return solve_groups<4>(A, B, X, m, n, i0, i1);                                                               \
        case 5: return solve_groups<5>(A, B, X, m, n, i0, i1);                                                               \
        case 6: return solve_groups<6>(A, B, X, m, n, i0, i1);                                                               \
        case 8: return solve_groups<8>(A, B, X, m, n, i0, i1);                                                               \
        default: return solve_groups<0>(A, B, X, m, n, i0, i1);                                                             \
        }                                                                                                            \
    }                                                                                                                \
                                                                                                                     \
    TARGET std::size_t box_batch_groups(const double *f, const double *J, const double *x, const double *xl,         \
                                        const double *xu, std::size_t m, std::size_t n, double *D, double *phi,      \
                                        bool negate, std::size_t i0, std::size_t i1) {                               \
        switch (n) {                                                                                                 \
        case 1: return box_groups<1>(f, J, x, xl, xu, m, n, D, phi, negate, i0, i1);                                         \
        case 2: return box_groups<2>(f, J, x, xl, xu, m, n, D, phi, negate, i0, i1);                                         \
        case 3: return box_groups<3>(f, J, x, xl, xu, m, n, D, phi, negate, i0, i1);                                         \
        case 4: return box_groups<4>(f, J, x, xl, xu, m, n, D, phi, negate, i0, i1);                                         \
        case 5: return box_groups<5>(f, J, x, xl, xu, m, n, D, phi, negate, i0, i1);                                         \
        case 6: return box_groups<6>(f, J, x, xl, xu, m, n, D, phi, negate, i0, i1);                                         \
        case 8: return box_groups<8>(f, J, x, xl, xu, m, n, D, phi, negate, i0, i1);                                         \
        default: return box_groups<0>(f, J, x, xl, xu, m, n, D, phi, negate, i0, i1);                                        \
        }                                                                                                            \
    }                                                                                                                \
    }

// 2 lanes everywhere, 4 with AVX2 and 8 with AVX-512 where the processor
// has them (divisions, which dominate the small solves, then complete more
// lanes per instruction).
LANE_SOLVES(2, )
LANE_SOLVES(4, LANES_AVX2)
LANE_SOLVES(8, LANES_AVX512)
#undef LANE_SOLVES

// The number of lanes to use for a requested count (0: the widest).
std::size_t choose_lanes(std::size_t lanes) {
    const std::size_t widest = static_cast<std::size_t>(simd::lane_width());
    if (lanes == 0 || lanes > widest) return widest;
    return lanes >= 8 ? 8 : lanes >= 4 ? 4 : 2;
}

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
    lanes = choose_lanes(lanes);
    std::size_t singular = 0;
    singular = simd::lane_version(static_cast<int>(lanes), lanes2::batch_groups, lanes4::batch_groups,
                                  lanes8::batch_groups)(A, B, X, m, n, i0, i1);
    return singular + solve_each_from(A, B, X, m, n, i1 - (i1 - i0) % lanes, i1, work);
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
    lanes = choose_lanes(lanes);
    std::size_t singular = 0;
    singular = simd::lane_version(static_cast<int>(lanes), lanes2::box_batch_groups, lanes4::box_batch_groups,
                                  lanes8::box_batch_groups)(f, J, x, xl, xu, m, n, D, phi, negate, i0, i1);
    return singular + box_solve_each_from(f, J, x, xl, xu, m, n, D, phi, negate, i1 - (i1 - i0) % lanes, i1, work);
}

std::size_t box_solve(const double *f, const double *J, const double *x, const double *xl,
                      const double *xu, std::size_t m, std::size_t n, double *D, double *phi,
                      bool negate, double *work, std::size_t lanes) {
    return box_solve_rows(f, J, x, xl, xu, m, n, D, phi, negate, 0, m, work, lanes);
}

} // namespace linalg
