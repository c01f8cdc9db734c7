#include "beta_family_columns.hpp"

#include "beta_family.hpp"
#include "incbeta_methods.hpp"
#include "lanes.hpp"
#include "numeric_foundations.hpp"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace dist {

namespace {

// The accuracy target incbeta_ratio gives every method.
const double kTarget = max_of(kEpsilon, 1e-15);

// Points handled together: small enough for the gathered arguments and
// results to stay in the first-level cache.
constexpr std::size_t kChunk = 256;

double compl_of(double v) { return 0.5 + (0.5 - v); }

// The outcomes of incbeta_ratio(a, b, x, y) taken by the column code,
// each on its own arguments (x0, y0): (x, y) for the _ab routes, (y, x)
// for the _ba ones, the parameters (a0, b0) in the same order.
//   series_ab, series_ba: the power series I_x0(a0, b0)
//   shift_ab, shift_ba: b0 shifted to (0, 1] by its whole part, then the
//     power series
//   large_a_ab, large_a_ba: 1 - I_x0(a0, b0) by the large-a expansion on
//     (b0, a0, y0, x0), after a shift of b0 by 20 when b0 <= 15
// The series and shift sums run in vector lanes; the expansion, which
// calls the incomplete gamma ratio, point by point from parameter parts
// formed once.
enum class Route { one_point, series_ab, series_ba, shift_ab, shift_ba, large_a_ab, large_a_ba };
constexpr int kRoutes = 7;

// Whether a route's value is the upper tail in the caller's order.
constexpr bool gives_upper(int route) {
    return route == static_cast<int>(Route::series_ba) || route == static_cast<int>(Route::shift_ba) ||
           route == static_cast<int>(Route::large_a_ab);
}

struct Plan {
    Route route;
    IncbetaMethod method;
};

// The choices of incbeta_ratio, in its order, up to the outcomes the column
// takes by a route of its own; every other outcome (special cases, the
// other methods, rejected arguments) is left to incbeta_ratio itself.
Plan plan_of(double a, double b, double x, double y) {
    const Plan one_point{Route::one_point, IncbetaMethod::failure};
    // Rejected arguments, end points, zero, negligible and infinite parameters.
    if (!(a > 0.0) || !(b > 0.0)) return one_point;
    if (!(x > 0.0 && x < 1.0) || !(y > 0.0 && y < 1.0)) return one_point;
    if (std::fabs(((x + y) - 0.5) - 0.5) > 3.0 * kEpsilon) return one_point;
    if (max_of(a, b) < 0.001 * kTarget) return one_point;
    const double inf = std::numeric_limits<double>::infinity();
    if (a == inf || b == inf) return one_point;

    double a0 = a, b0 = b, x0 = x;
    bool swapped = false;
    const auto swap_args = [&]() {
        a0 = b;
        b0 = a;
        x0 = y;
        swapped = true;
    };
    // The series on (a0, b0, x0) or on (b0, a0, y0), in the caller's order.
    const auto power_lower = [&]() {
        return Plan{swapped ? Route::series_ba : Route::series_ab, IncbetaMethod::power_series};
    };
    const auto power_upper = [&]() {
        return Plan{swapped ? Route::series_ab : Route::series_ba, IncbetaMethod::power_series_compl};
    };

    if (min_of(a, b) <= 1.0) {
        if (x > 0.5) swap_args();
        if (b0 < min_of(kTarget, kTarget * a0)) return one_point;
        if (a0 < min_of(kTarget, kTarget * b0) && b0 * x0 <= 1.0) return one_point;
        if (max_of(a0, b0) > 1.0) {
            if (b0 <= 1.0) return power_lower();
            if (x0 >= 0.3) return power_upper();
            if (x0 < 0.1 && std::pow(x0 * b0, a0) <= 0.7) return power_lower();
            return Plan{swapped ? Route::large_a_ba : Route::large_a_ab,
                        b0 > 15.0 ? IncbetaMethod::large_a_expansion : IncbetaMethod::shift20_large_a};
        }
        if (a0 >= min_of(0.2, b0)) return power_lower();
        if (std::pow(x0, a0) <= 0.9) return power_lower();
        if (x0 >= 0.3) return power_upper();
        return one_point;
    }
    if (beta_mean_distance(a, b, x, y) < 0.0) swap_args();
    if (b0 < 40.0 && b0 * x0 <= 0.7) return power_lower();
    if (b0 < 40.0 && x0 <= 0.7) return Plan{swapped ? Route::shift_ba : Route::shift_ab, IncbetaMethod::shift_power};
    return one_point;
}

// Lanes whose (x, y) incbeta_ratio accepts and does not end at once:
// 0 < x < 1, 0 < y < 1 and x + y within 3 epsilons of 1.
template <int W>
LANE_INLINE typename simd::Lanes<W>::L arguments_inside(typename simd::Lanes<W>::D xv, typename simd::Lanes<W>::D yv) {
    typedef typename simd::Lanes<W>::D D;
    typedef typename simd::Lanes<W>::L L;
    using simd::opaque;
    const D off = ((xv + yv) - 0.5) - 0.5;
    return opaque<L>(xv > 0.0) & opaque<L>(xv < 1.0) & opaque<L>(yv > 0.0) & opaque<L>(yv < 1.0) &
           ~opaque<L>((off < 0.0 ? -off : off) > 3.0 * kEpsilon);
}

// plan_of for W points at a time, for finite a > 1 and b > 1, with
// selections in place of branches: the route of a point depends on where x
// lies, which varies from point to point without a pattern a branch
// predictor could follow. The distance from the mean takes
// the rounding error of its product from Dekker's exact product (the
// factors split in halves of 26 bits) instead of a fused multiply-add:
// both give the error exactly where no partial product overflows or
// underflows, which holds for s = a + b below 2^996 and products above
// 2^-900; a block with a lane outside that takes the one-point plans.
template <int W>
LANE_INLINE void plans_above_one_lanes(double a, double b, const double *x, const double *y, Plan *plans,
                                       std::size_t n) {
    typedef typename simd::Lanes<W>::D D;
    typedef typename simd::Lanes<W>::L L;
    // a + b = s + es exactly, as in beta_mean_distance.
    const double s = a + b;
    const double bb = s - a;
    const double es = (a - (s - bb)) + (b - bb);
    const double split = 134217729.0; // 2^27 + 1
    const double s_hi = (split * s) - ((split * s) - s), s_lo = s - s_hi;
    const bool s_safe = s < 0x1p996;
    std::size_t k = 0;
    for (; s_safe && k + W <= n; k += W) {
        using simd::opaque;
        const D xv = simd::load_full<D>(x + k), yv = simd::load_full<D>(y + k);
        const L valid = arguments_inside<W>(xv, yv);
        // lambda = ((p - b) + ep) + es y for a > b, ((a - p) - ep) - es x otherwise, p = s t rounded.
        const D t = a > b ? yv : xv;
        const D p = s * t;
        const D c = split * t;
        const D t_hi = c - (c - t), t_lo = t - t_hi;
        const D ep = (((s_hi * t_hi - p) + s_hi * t_lo) + s_lo * t_hi) + s_lo * t_lo;
        const L exact = opaque<L>(p > 0x1p-900) & opaque<L>(p < 0x1p996);
        if (simd::any_lane<W>(valid & ~exact)) {
            for (int j = 0; j < W; ++j) plans[k + j] = plan_of(a, b, x[k + j], y[k + j]);
            continue;
        }
        const D lambda = a > b ? ((p - b) + ep) + es * yv : ((a - p) - ep) - es * xv;
        const L swapped = lambda < 0.0;
        const D b0 = swapped ? simd::splat<D>(a) : simd::splat<D>(b);
        const D x0 = swapped ? yv : xv;
        const L small_b = opaque<L>(b0 < 40.0);
        const L series = small_b & opaque<L>(b0 * x0 <= 0.7);
        const L shift = small_b & ~series & opaque<L>(x0 <= 0.7);
        // The routes as a vector, then stored: reading the masks lane by
        // lane would have the compiler form them lane by lane as well.
        const L sw = swapped & 1;
        const L chosen = series ? sw + static_cast<int>(Route::series_ab)
                                : (shift ? sw + static_cast<int>(Route::shift_ab) : L{});
        const L route = valid ? chosen : L{};
        long long routes[W], by_series[W];
        std::memcpy(routes, &route, sizeof routes);
        std::memcpy(by_series, &series, sizeof by_series);
        for (int j = 0; j < W; ++j)
            plans[k + j] = Plan{static_cast<Route>(routes[j]),
                                by_series[j] != 0 ? IncbetaMethod::power_series : IncbetaMethod::shift_power};
    }
    for (; k < n; ++k) plans[k] = plan_of(a, b, x[k], y[k]);
}

LANES_VERSIONS(void, plans_above_one_w,
               (double a, double b, const double *x, const double *y, Plan *plans, std::size_t n),
               plans_above_one_lanes, (a, b, x, y, plans, n))

// The test pow(v, a0) <= 0.7 of plan_of decided without pow away
// from its threshold v* = 0.7^(1/a0): below v* (1 - 1e-10) it holds and
// above v* (1 + 1e-10) it fails, since pow is increasing in v and the
// library's pow and the rounding of v* err by far less than that margin
// moves the power (a0 >= 1e-3). In between, and for smaller a0, pow
// decides.
struct PowBracket {
    double lo, hi;
};

PowBracket pow_bracket(double a0, double b0) {
    PowBracket br{0.0, std::numeric_limits<double>::infinity()}; // every point asks pow
    if (b0 > 1.0 && a0 >= 1e-3 && a0 <= 1.0) {
        const double v = std::pow(0.7, 1.0 / a0);
        br.lo = v * (1.0 - 1e-10);
        br.hi = v * (1.0 + 1e-10);
    }
    return br;
}

// plan_of for W points at a time, for finite parameters with
// min(a, b) <= 1 < max(a, b) and neither below kTarget (so neither
// tiny-parameter series applies), with selections in place of branches
// (the power of the points near 0 taken lane by lane where its bracket
// leaves it open).
template <int W>
LANE_INLINE void plans_one_above_lanes(double a, double b, const double *x, const double *y, Plan *plans,
                                       std::size_t n) {
    typedef typename simd::Lanes<W>::D D;
    typedef typename simd::Lanes<W>::L L;
    using simd::opaque;
    const PowBracket br_ab = pow_bracket(a, b), br_ba = pow_bracket(b, a);
    std::size_t k = 0;
    for (; k + W <= n; k += W) {
        const D xv = simd::load_full<D>(x + k), yv = simd::load_full<D>(y + k);
        const L valid = arguments_inside<W>(xv, yv);
        const L swapped = opaque<L>(xv > 0.5);
        const D a0 = swapped ? simd::splat<D>(b) : simd::splat<D>(a);
        const D b0 = swapped ? simd::splat<D>(a) : simd::splat<D>(b);
        const D x0 = swapped ? yv : xv;
        const L b_small = opaque<L>(b0 <= 1.0);
        const L upper = ~b_small & opaque<L>(x0 >= 0.3);
        const L near_zero = ~b_small & opaque<L>(x0 < 0.1);
        L lower = b_small;
        if (simd::any_lane<W>(near_zero)) {
            const D scaled = x0 * b0;
            const D lo = swapped ? simd::splat<D>(br_ba.lo) : simd::splat<D>(br_ab.lo);
            const D hi = swapped ? simd::splat<D>(br_ba.hi) : simd::splat<D>(br_ab.hi);
            const L below = near_zero & opaque<L>(scaled < lo);
            const L open = near_zero & ~below & ~opaque<L>(scaled > hi);
            lower = lower | below;
            if (simd::any_lane<W>(open))
                for (int j = 0; j < W; ++j)
                    if (open[j] && std::pow(scaled[j], a0[j]) <= 0.7) lower[j] = -1;
        }
        const L sw = swapped & 1;
        const L chosen = lower ? sw + static_cast<int>(Route::series_ab)
                               : (upper ? static_cast<int>(Route::series_ba) - sw
                                        : sw + static_cast<int>(Route::large_a_ab));
        const L route = valid ? chosen : L{};
        const L shift20 = ~opaque<L>(b0 > 15.0);
        const auto code = [](IncbetaMethod m) { return static_cast<long long>(m); };
        const L method = upper ? L{} + code(IncbetaMethod::power_series_compl)
                               : (lower ? L{} + code(IncbetaMethod::power_series)
                                        : (shift20 ? L{} + code(IncbetaMethod::shift20_large_a)
                                                   : L{} + code(IncbetaMethod::large_a_expansion)));
        long long routes[W], methods[W];
        std::memcpy(routes, &route, sizeof routes);
        std::memcpy(methods, &method, sizeof methods);
        for (int j = 0; j < W; ++j)
            plans[k + j] = Plan{static_cast<Route>(routes[j]), static_cast<IncbetaMethod>(methods[j])};
    }
    for (; k < n; ++k) plans[k] = plan_of(a, b, x[k], y[k]);
}

LANES_VERSIONS(void, plans_one_above_w,
               (double a, double b, const double *x, const double *y, Plan *plans, std::size_t n),
               plans_one_above_lanes, (a, b, x, y, plans, n))

// The per-term factors of the power series in (a, b), which depend on the
// term's index only: term n multiplies the running coefficient by
// 0.5 + (0.5 - b/n) and divides it by a + n. Formed once per column, as
// far as its points need them (a series of more terms than the table holds
// forms the rest as it goes).
constexpr std::size_t kTableTerms = 512;

struct SeriesTerms {
    double a, b;
    std::size_t filled;
    double factor[kTableTerms], denom[kTableTerms];
    bool prefactor_formed; // formed at the first point: only then are a and b known to be valid
    PowerPrefactor prefactor;
};

void init_terms(SeriesTerms &terms, double a, double b) {
    terms.a = a;
    terms.b = b;
    terms.filled = 0;
    terms.prefactor_formed = false;
}

// The factor and divisor of term k + 1.
inline void term_factors(SeriesTerms &terms, std::size_t k, double &factor, double &denom) {
    const double nterm = static_cast<double>(k + 1);
    if (k >= kTableTerms) {
        factor = 0.5 + (0.5 - terms.b / nterm);
        denom = terms.a + nterm;
        return;
    }
    while (terms.filled <= k) {
        const double n = static_cast<double>(terms.filled + 1);
        terms.factor[terms.filled] = 0.5 + (0.5 - terms.b / n);
        terms.denom[terms.filled] = terms.a + n;
        ++terms.filled;
    }
    factor = terms.factor[k];
    denom = terms.denom[k];
}

// power_prefactor_at for W points: the library's log and exp lane by lane,
// each in a loop of its own (no vector is live across the calls), and the
// arithmetic around them in the lanes.
template <int W>
LANE_INLINE typename simd::Lanes<W>::D power_prefactor_lanes(const PowerPrefactor &p, const double *x) {
    typedef typename simd::Lanes<W>::D D;
    double t[W];
    if (p.form == PowerPrefactor::Form::both_small) {
        for (int j = 0; j < W; ++j) t[j] = power_prefactor_at(p, x[j]);
        return simd::load_full<D>(t);
    }
    for (int j = 0; j < W; ++j) t[j] = std::log(x[j]);
    simd::store_full(t, p.a * simd::load_full<D>(t) - p.u);
    for (int j = 0; j < W; ++j) t[j] = std::exp(t[j]);
    const D e = simd::load_full<D>(t);
    switch (p.form) {
    case PowerPrefactor::Form::log_beta: return e / p.a;
    case PowerPrefactor::Form::gamma_quotient: return p.q1 * e;
    default: return ((e * p.q1) * p.q2) / p.t;
    }
}

// out[i] = incbeta_power_series(a, b, x[i], kTarget) for i < n, 0 < x[i] < 1:
// W points at a time, the prefactor of each completed from its parameter
// part, the sum in the lanes. A lane whose term fell to the tolerance keeps
// its sum while the others go on.
template <int W> LANE_INLINE void power_series_lanes(SeriesTerms &terms, const double *x, double *out, std::size_t n) {
    typedef typename simd::Lanes<W>::D D;
    typedef typename simd::Lanes<W>::L L;
    const double a = terms.a;
    const double tol = kTarget / a;
    const bool prefactor_only = a <= 0.1 * kTarget;
    if (n > 0 && !terms.prefactor_formed) {
        terms.prefactor = power_prefactor_of(a, terms.b);
        terms.prefactor_formed = true;
    }
    for (std::size_t k = 0; k < n; k += W) {
        const std::size_t len = n - k < std::size_t(W) ? n - k : std::size_t(W);
        double xb[W];
        // Lanes beyond the last point repeat it; their results are dropped.
        for (int j = 0; j < W; ++j) xb[j] = x[k + (std::size_t(j) < len ? std::size_t(j) : len - 1)];
        const D xv = simd::load_full<D>(xb);
        const D r = power_prefactor_lanes<W>(terms.prefactor, xb);
        // A zero or NaN prefactor is the result, as is any prefactor when a is negligible.
        const L summed = simd::opaque<L>(r != 0.0) & simd::opaque<L>(r == r) & (prefactor_only ? 0 : -1);
        L active = summed;
        D sum = simd::splat<D>(0.0), c = simd::splat<D>(1.0);
        // Two terms per test of the lanes: a term after a lane's last one
        // leaves its sum as it is.
        for (std::size_t t = 0; simd::any_lane<W>(active); t += 2) {
            for (std::size_t u = t; u < t + 2; ++u) {
                double factor, denom;
                term_factors(terms, u, factor, denom);
                c = c * factor * xv;
                const D term = c / denom;
                sum = active ? sum + term : sum;
                const D size = term < 0.0 ? -term : term;
                active = active & simd::opaque<L>(size > tol);
            }
        }
        const D result = summed ? r * (1.0 + a * sum) : r;
        simd::store<D>(out + k, result, len);
    }
}

LANES_VERSIONS(void, power_series_w, (SeriesTerms & terms, const double *x, double *out, std::size_t n),
               power_series_lanes, (terms, x, out, n))

typedef void (*SeriesFn)(SeriesTerms &, const double *, double *, std::size_t);

// The lane count for a requested width (kWidestLanes: the processor's widest).
int lanes_for(int width) { return width == kWidestLanes ? simd::lane_width() : width; }

SeriesFn series_for(int width) {
    return simd::lane_version(lanes_for(width), power_series_w2, power_series_w4,
                              power_series_w8);
}

// The power series over points ordered by x: a block of lanes runs as many
// terms as its slowest lane needs and the number of terms grows with x
// (about ln(tol)/ln(x)), so where the counts of the points differ by many
// terms, points of similar x are put side by side first (a counting sort
// into kBins bins of equal width, the order within a bin kept; in a
// Student t column of uniform points it takes the lanes from about half to
// nearly all busy). The results are put back in the points' order.
constexpr int kBins = 64;
constexpr std::size_t kSortFrom = 32;  // fewer points are run as they come
constexpr double kSortSpread = 40.0;   // terms between the shortest and longest series

void series_by_x(SeriesFn series, SeriesTerms &terms, const double *x, double *out, std::size_t n) {
    if (n < kSortFrom) {
        series(terms, x, out, n);
        return;
    }
    double lo = 1.0, hi = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        lo = x[i] < lo ? x[i] : lo;
        hi = x[i] > hi ? x[i] : hi;
    }
    const double log_tol = std::log(kTarget / terms.a);
    if (!(log_tol / std::log(hi) - log_tol / std::log(lo) > kSortSpread)) {
        series(terms, x, out, n);
        return;
    }
    std::uint16_t bin_of[kChunk], order[kChunk];
    std::size_t start[kBins + 1] = {};
    for (std::size_t i = 0; i < n; ++i) {
        // 0 < x < 1 here; the clamp keeps a rounded-up x * kBins inside.
        int bin = static_cast<int>(x[i] * kBins);
        bin = bin < kBins ? bin : kBins - 1;
        bin_of[i] = static_cast<std::uint16_t>(bin);
        ++start[bin + 1];
    }
    for (int k = 0; k < kBins; ++k) start[k + 1] += start[k];
    for (std::size_t i = 0; i < n; ++i) order[start[bin_of[i]]++] = static_cast<std::uint16_t>(i);
    double xs[kChunk] = {}, vs[kChunk];
    for (std::size_t j = 0; j < n; ++j) xs[j] = x[order[j]];
    series(terms, xs, vs, n);
    for (std::size_t j = 0; j < n; ++j) out[order[j]] = vs[j];
}

// A finite sum of incbeta_shift_sum on (a, b, n): its parameter part and
// the terms' ratios without x, (a + b + l)/(a + 1 + l) for l < n - 1.
struct ShiftTerms {
    ShiftSum sum;
    double factor[40];
};

void form_shift_terms(ShiftTerms &terms, double a, double b, int n) {
    terms.sum = shift_sum_of(a, b, n);
    for (int i = 1; i <= n - 1; ++i) {
        const double l = i - 1;
        terms.factor[i - 1] = (terms.sum.apb + l) / (terms.sum.ap1 + l);
    }
}

// The parameter parts of the shift routes and the large-a routes on one
// side (a0, b0), formed at the side's first point: only then are the
// parameters known to be valid for them.
struct SideRoutes {
    double a0, b0;
    // Shift of b0 to bf in (0, 1] by its whole part n, then the power series:
    // I_x(a0, b0) = (I_y(bf, a0) - I_y(bf + n, a0)) + I_x(a0, bf).
    bool shift_formed;
    ShiftTerms shift;
    SeriesTerms series;
    // Large-a expansion on (b0 [+ 20], a0), after the shift of b0 by 20.
    bool large_a_formed, shift20;
    ShiftTerms shift_by_20;
    LargeA expansion;
};

void init_side(SideRoutes &side, double a0, double b0) {
    side.a0 = a0;
    side.b0 = b0;
    side.shift_formed = false;
    side.large_a_formed = false;
}

void form_shift(SideRoutes &side) {
    int n = static_cast<int>(side.b0);
    double bf = side.b0 - n;
    if (bf == 0.0) {
        n = n - 1;
        bf = 1.0;
    }
    form_shift_terms(side.shift, bf, side.a0, n);
    init_terms(side.series, side.a0, bf);
    side.shift_formed = true;
}

void form_large_a(SideRoutes &side) {
    side.shift20 = !(side.b0 > 15.0);
    if (side.shift20) form_shift_terms(side.shift_by_20, side.b0, side.a0, 20);
    side.expansion = large_a_of(side.shift20 ? side.b0 + 20.0 : side.b0, side.a0);
    side.large_a_formed = true;
}

// out[i] = incbeta_shift_sum(a, b, y0[i], x0[i], n, kTarget) for i < m,
// W points at a time: the prefactor and the count of growing terms of each
// by the one-point functions, the sum in the lanes (a lane past its growing
// terms whose term fell to the tolerance keeps its sum while the others go
// on).
template <int W>
LANE_INLINE void shift_sum_lanes(const ShiftTerms &terms, const double *x0, const double *y0, double *out,
                                 std::size_t m) {
    typedef typename simd::Lanes<W>::D D;
    typedef typename simd::Lanes<W>::L L;
    const ShiftSum &p = terms.sum;
    for (std::size_t k = 0; k < m; k += W) {
        const std::size_t len = m - k < std::size_t(W) ? m - k : std::size_t(W);
        double xb[W], rb[W], kb[W];
        for (int j = 0; j < W; ++j) {
            // Lanes beyond the last point repeat it; their results are dropped.
            const std::size_t i = k + (std::size_t(j) < len ? std::size_t(j) : len - 1);
            xb[j] = y0[i];
            rb[j] = beta_prefactor_at(p.prefactor, p.mu, y0[i], x0[i]) / p.a;
            kb[j] = shift_growing_terms(p, y0[i], x0[i]);
        }
        const D r = simd::load_full<D>(rb);
        if (p.n == 1) {
            simd::store<D>(out + k, r, len);
            continue;
        }
        const D xv = simd::load_full<D>(xb), kv = simd::load_full<D>(kb);
        const L summed = simd::opaque<L>(r != 0.0) & simd::opaque<L>(r == r); // a zero or NaN prefactor is the result
        L active = summed;
        D d = simd::splat<D>(p.d0), w = d;
        for (int i = 1; i <= p.n - 1 && simd::any_lane<W>(active); ++i) {
            const D next = terms.factor[i - 1] * xv * d;
            d = active ? next : d;
            w = active ? w + next : w;
            const L stops = simd::opaque<L>(static_cast<double>(i) > kv) & ~simd::opaque<L>(d > kTarget * w);
            active = active & ~stops;
        }
        simd::store<D>(out + k, summed ? r * w : r, len);
    }
}

LANES_VERSIONS(void, shift_sum_w,
               (const ShiftTerms &terms, const double *x0, const double *y0, double *out, std::size_t m),
               shift_sum_lanes, (terms, x0, y0, out, m))

typedef void (*ShiftFn)(const ShiftTerms &, const double *, const double *, double *, std::size_t);

ShiftFn shift_for(int width) {
    return simd::lane_version(lanes_for(width), shift_sum_w2, shift_sum_w4,
                              shift_sum_w8);
}

// x = df/(df + t^2) and y = t^2/(df + t^2) of student_t_tails for n points,
// W at a time.
template <int W>
LANE_INLINE void t_arguments_lanes(double df, const double *t, double *x, double *y, std::size_t n) {
    typedef typename simd::Lanes<W>::D D;
    simd::for_lanes<W>(n, [&](std::size_t k, std::size_t len) LANE_INLINE_LAMBDA {
        const D tv = simd::load<D>(t + k, len);
        const D tt = tv * tv;
        const D dfptt = df + tt;
        simd::store<D>(x + k, df / dfptt, len);
        simd::store<D>(y + k, tt / dfptt, len);
    });
}

LANES_VERSIONS(void, t_arguments_w, (double df, const double *t, double *x, double *y, std::size_t n),
               t_arguments_lanes, (df, t, x, y, n))

// incbeta_ratio for one parameter pair: the lane versions and the
// parameter parts of every route are chosen and formed once, then serve
// every point given to run, in as many calls as the caller makes (a CDF
// column passes its points chunk by chunk).
class RatioColumn {
public:
    RatioColumn(double a, double b, int width)
        : a_(a), b_(b), series_(series_for(width)), shift_(shift_for(width)),
          plans_above_one_(simd::lane_version(lanes_for(width), plans_above_one_w2, plans_above_one_w4,
                                              plans_above_one_w8)),
          plans_one_above_(simd::lane_version(lanes_for(width), plans_one_above_w2, plans_one_above_w4,
                                              plans_one_above_w8)) {
        init_terms(terms_ab_, a, b);
        init_terms(terms_ba_, b, a);
        init_side(sides_[0], a, b);
        init_side(sides_[1], b, a);
        const double inf = std::numeric_limits<double>::infinity();
        const bool finite = a == a && b == b && a != inf && b != inf;
        above_one_ = finite && a > 1.0 && b > 1.0;
        one_above_ = finite && min_of(a, b) >= kTarget && min_of(a, b) <= 1.0 && max_of(a, b) > 1.0;
    }

    // out[i] = incbeta_ratio(a, b, x[i], y[i]) for i < m.
    void run(const double *x, const double *y, std::size_t m, IncbetaResult *out);

private:
    typedef void (*PlansFn)(double, double, const double *, const double *, Plan *, std::size_t);
    double a_, b_;
    SeriesFn series_;
    ShiftFn shift_;
    PlansFn plans_above_one_, plans_one_above_;
    bool above_one_, one_above_;
    SeriesTerms terms_ab_, terms_ba_;
    SideRoutes sides_[2];
};

void RatioColumn::run(const double *x, const double *y, std::size_t m, IncbetaResult *out) {
    const double a = a_, b = b_;
    // The points of a chunk listed by route (Route's values index the
    // lists), their arguments (x0, y0) and values gathered per route.
    std::uint16_t at[kRoutes][kChunk];
    double x0s[kRoutes][kChunk], y0s[kRoutes][kChunk], vals[kRoutes][kChunk], part[kChunk];
    Plan plans[kChunk];
    for (std::size_t s = 0; s < m; s += kChunk) {
        const std::size_t n = m - s < kChunk ? m - s : kChunk;
        std::size_t cnt[kRoutes] = {};
        if (above_one_)
            plans_above_one_(a, b, x + s, y + s, plans, n);
        else if (one_above_)
            plans_one_above_(a, b, x + s, y + s, plans, n);
        for (std::size_t i = 0; i < n; ++i) {
            if (!above_one_ && !one_above_) plans[i] = plan_of(a, b, x[s + i], y[s + i]);
            const int q = static_cast<int>(plans[i].route);
            at[q][cnt[q]++] = static_cast<std::uint16_t>(i);
        }
        for (std::size_t j = 0; j < cnt[0]; ++j) {
            const std::size_t i = s + at[0][j];
            out[i] = incbeta_ratio(a, b, x[i], y[i]);
        }
        for (int q = 1; q < kRoutes; ++q) {
            const bool ba = q % 2 == 0; // the _ba routes have even values
            for (std::size_t j = 0; j < cnt[q]; ++j) {
                const std::size_t i = s + at[q][j];
                x0s[q][j] = ba ? y[i] : x[i];
                y0s[q][j] = ba ? x[i] : y[i];
            }
        }
        series_by_x(series_, terms_ab_, x0s[1], vals[1], cnt[1]);
        series_by_x(series_, terms_ba_, x0s[2], vals[2], cnt[2]);
        for (int side = 0; side < 2; ++side) {
            SideRoutes &sr = sides_[side];
            const int qs = static_cast<int>(Route::shift_ab) + side;
            if (cnt[qs] > 0) {
                if (!sr.shift_formed) form_shift(sr);
                shift_(sr.shift, x0s[qs], y0s[qs], vals[qs], cnt[qs]);
                series_(sr.series, x0s[qs], part, cnt[qs]);
                for (std::size_t j = 0; j < cnt[qs]; ++j) vals[qs][j] = vals[qs][j] + part[j];
            }
            const int ql = static_cast<int>(Route::large_a_ab) + side;
            if (cnt[ql] > 0) {
                if (!sr.large_a_formed) form_large_a(sr);
                if (sr.shift20)
                    shift_(sr.shift_by_20, x0s[ql], y0s[ql], part, cnt[ql]);
                else
                    for (std::size_t j = 0; j < cnt[ql]; ++j) part[j] = 0.0;
                for (std::size_t j = 0; j < cnt[ql]; ++j)
                    vals[ql][j] = large_a_at(sr.expansion, y0s[ql][j], x0s[ql][j], part[j], 15.0 * kTarget).value;
            }
        }
        for (int q = 1; q < kRoutes; ++q) {
            const bool upper = gives_upper(q);
            for (std::size_t j = 0; j < cnt[q]; ++j) {
                const double v = vals[q][j];
                IncbetaResult r;
                r.method = plans[at[q][j]].method;
                r.w = upper ? compl_of(v) : v;
                r.w1 = upper ? v : compl_of(v);
                out[s + at[q][j]] = r;
            }
        }
    }
}

// The points of a column in chunks, each first given to prepare(s, n)
// (points s..s+n-1): need(i, x, y) tells whether point i
// takes the incomplete beta ratio at (x, y) (filling them), finish(i, r)
// completes point i from that ratio's result, or from nothing (r null)
// when the point did not need it.
template <class Prepare, class Need, class Finish>
void through_ratio(double a, double b, std::size_t m, int width, Prepare prepare, Need need, Finish finish) {
    RatioColumn ratio(a, b, width);
    double xs[kChunk], ys[kChunk];
    bool needed[kChunk];
    IncbetaResult res[kChunk];
    for (std::size_t s = 0; s < m; s += kChunk) {
        const std::size_t n = m - s < kChunk ? m - s : kChunk;
        prepare(s, n);
        std::size_t cnt = 0;
        for (std::size_t i = 0; i < n; ++i) {
            needed[i] = need(s + i, xs[cnt], ys[cnt]);
            if (needed[i]) ++cnt;
        }
        ratio.run(xs, ys, cnt, res);
        std::size_t j = 0;
        for (std::size_t i = 0; i < n; ++i) finish(s + i, needed[i] ? &res[j++] : nullptr);
    }
}

double nan_value() { return std::numeric_limits<double>::quiet_NaN(); }

} // namespace

void incbeta_ratio_column(double a, double b, const double *x, const double *y, std::size_t m, IncbetaResult *out,
                          int width) {
    RatioColumn(a, b, width).run(x, y, m, out);
}

void beta_lower_column(double *v, std::size_t m, double a, double b, int width) {
    through_ratio(
        a, b, m, width, [](std::size_t, std::size_t) {},
        [&](std::size_t i, double &x, double &y) {
            x = v[i];
            y = 1.0 - v[i];
            return x > 0.0 && y > 0.0;
        },
        [&](std::size_t i, const IncbetaResult *r) {
            if (!r)
                v[i] = lower_tail_or_nan(beta_tails(v[i], 1.0 - v[i], a, b));
            else
                v[i] = r->ok() ? r->w : nan_value();
        });
}

void student_t_lower_column(double *v, std::size_t m, double df, int width) {
    if (df == std::numeric_limits<double>::infinity()) {
        for (std::size_t i = 0; i < m; ++i) v[i] = lower_tail_or_nan(student_t_tails(v[i], df));
        return;
    }
    // The chunk's arguments of the ratio, formed in the lanes.
    const auto arguments = simd::lane_version(lanes_for(width), t_arguments_w2,
                                              t_arguments_w4, t_arguments_w8);
    double tx[kChunk], ty[kChunk];
    std::size_t first = 0;
    through_ratio(
        df / 2, 0.5, m, width,
        [&](std::size_t s, std::size_t n) {
            arguments(df, v + s, tx, ty, n);
            first = s;
        },
        [&](std::size_t i, double &x, double &y) {
            x = tx[i - first];
            y = ty[i - first];
            return x > 0.0 && y > 0.0;
        },
        [&](std::size_t i, const IncbetaResult *r) {
            const double t = v[i];
            if (!r) {
                v[i] = lower_tail_or_nan(student_t_tails(t, df));
            } else if (!r->ok()) {
                v[i] = nan_value();
            } else {
                // Two-sided tails (w, w1) split as in student_t_tails.
                const double far = 0.5 * r->w;
                // Selected by index: the sign of t follows no pattern a
                // branch predictor could learn.
                const double tails[2] = {far, r->w1 + far};
                v[i] = tails[t > 0.0];
            }
        });
}

void fisher_f_lower_column(double *v, std::size_t m, double dfn, double dfd, int width) {
    const double inf = std::numeric_limits<double>::infinity();
    if (dfn == inf || dfd == inf) {
        for (std::size_t i = 0; i < m; ++i) v[i] = lower_tail_or_nan(fisher_f_tails(v[i], dfn, dfd));
        return;
    }
    through_ratio(
        dfd / 2, dfn / 2, m, width, [](std::size_t, std::size_t) {},
        [&](std::size_t i, double &x, double &y) {
            const double f = v[i];
            if (!(f > 0.0)) return false;
            // x = dfd/(dfd + dfn f) and its complement, as in fisher_f_tails.
            const double prod = dfn * f;
            const double dsum = dfd + prod;
            x = dfd / dsum;
            if (x > 0.5) {
                y = prod / dsum;
                x = 1.0 - y;
            } else {
                y = 1.0 - x;
            }
            return true;
        },
        [&](std::size_t i, const IncbetaResult *r) {
            if (!r)
                v[i] = lower_tail_or_nan(fisher_f_tails(v[i], dfn, dfd));
            else
                v[i] = r->ok() ? r->w1 : nan_value(); // I_x(dfd/2, dfn/2) is the upper tail of F
        });
}

} // namespace dist
