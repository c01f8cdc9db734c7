#include "beta_family_columns.hpp"

#include "beta_family.hpp"
#include "incbeta_methods.hpp"
#include "incbeta_plan.hpp"
#include "incbeta_series_terms.hpp"
#include "lanes.hpp"
#include "numeric_foundations.hpp"
#include "parameter_memo.hpp"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>

namespace dist {

namespace {

using incbeta_limits::kTarget;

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
enum class Route {
    one_point,  // incbeta_ratio itself, point by point
    series_ab,  // the power series I_x(a, b)
    series_ba,  // the power series I_y(b, a)
    shift_ab,   // the shift of b, then the power series, on (a, b, x)
    shift_ba,   // the same on (b, a, y)
    large_a_ab, // the large-a expansion of 1 - I_x(a, b)
    large_a_ba, // the large-a expansion of 1 - I_y(b, a)
};
constexpr int kRoutes = 7;

// The route's place in the per-route lists.
constexpr int index_of(Route r) { return static_cast<int>(r); }

// Whether a route takes its arguments in the swapped order (y, x), (b, a).
constexpr bool takes_swapped(Route r) {
    switch (r) {
    case Route::series_ba:
    case Route::shift_ba:
    case Route::large_a_ba: return true;
    default: return false;
    }
}

// Whether a route's value is the upper tail in the caller's order.
constexpr bool gives_upper(Route r) {
    switch (r) {
    case Route::series_ba:
    case Route::shift_ba:
    case Route::large_a_ab: return true;
    default: return false;
    }
}

struct Plan {
    Route route;
    IncbetaMethod method;
};

// The route of a point whose method incbeta_ratio chose on (a0, b0, x0),
// or on (b0, a0, y0) where swapped.
constexpr Route route_for(IncbetaMethod method, bool swapped) {
    switch (method) {
    case IncbetaMethod::power_series: return swapped ? Route::series_ba : Route::series_ab;
    case IncbetaMethod::power_series_compl: return swapped ? Route::series_ab : Route::series_ba;
    case IncbetaMethod::large_a_expansion:
    case IncbetaMethod::shift20_large_a: return swapped ? Route::large_a_ba : Route::large_a_ab;
    case IncbetaMethod::shift_power: return swapped ? Route::shift_ba : Route::shift_ab;
    default: return Route::one_point;
    }
}

// route_for as a table, for the lane planners: a lookup per point where a
// branch would follow x from point to point without a pattern to predict.
constexpr int kMethods = static_cast<int>(IncbetaMethod::failure) + 1;
struct RouteTable {
    Route route[kMethods][2]; // by method and swap
};
constexpr RouteTable route_table() {
    RouteTable t{};
    for (int m = 0; m < kMethods; ++m)
        for (int sw = 0; sw < 2; ++sw) t.route[m][sw] = route_for(static_cast<IncbetaMethod>(m), sw != 0);
    return t;
}
constexpr RouteTable kRouteTable = route_table();

// The choices of incbeta_ratio, up to the outcomes the column takes by a
// route of its own; every other outcome (special cases, the other methods,
// rejected arguments) is left to incbeta_ratio itself.
Plan plan_of(double a, double b, double x, double y) {
    using namespace incbeta_limits;
    const Plan one_point{Route::one_point, IncbetaMethod::failure};
    // Rejected arguments, end points, zero, negligible and infinite parameters.
    if (!(a > 0.0) || !(b > 0.0)) return one_point;
    if (!(x > 0.0 && x < 1.0) || !(y > 0.0 && y < 1.0)) return one_point;
    if (std::fabs(((x + y) - 0.5) - 0.5) > 3.0 * kEpsilon) return one_point;
    if (max_of(a, b) < kNegligibleShapes * kTarget) return one_point;
    const double inf = std::numeric_limits<double>::infinity();
    if (a == inf || b == inf) return one_point;
    const IncbetaChoice choice = incbeta_choice(a, b, x, y);
    return Plan{route_for(choice.method, choice.swapped), choice.method};
}

// The methods of W lanes and their routes, stored per point: reading the
// vectors lane by lane would have the compiler form them lane by lane as
// well. (Lanes left out of the choice keep the method `failure`, whose
// route is the one-point route.)
template <int W>
LANE_INLINE void store_plans(typename simd::Lanes<W>::L method, typename simd::Lanes<W>::L swapped, Plan *plans) {
    long long methods[W], swaps[W];
    std::memcpy(methods, &method, sizeof methods);
    std::memcpy(swaps, &swapped, sizeof swaps);
    for (int j = 0; j < W; ++j)
        plans[j] = Plan{kRouteTable.route[methods[j]][swaps[j] & 1], static_cast<IncbetaMethod>(methods[j])};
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
        const L swapped = opaque<L>(lambda < 0.0);
        const D a0 = swapped ? simd::splat<D>(b) : simd::splat<D>(a);
        const D b0 = swapped ? simd::splat<D>(a) : simd::splat<D>(b);
        const D x0 = swapped ? yv : xv;
        MethodChoice<D> choice = method_choice<D>(valid);
        choose_with_large_shapes(choice, a0, b0, x0, swapped ? -lambda : lambda);
        store_plans<W>(choice.method, swapped, plans + k);
    }
    for (; k < n; ++k) plans[k] = plan_of(a, b, x[k], y[k]);
}

LANES_VERSIONS(void, plans_above_one_w,
               (double a, double b, const double *x, const double *y, Plan *plans, std::size_t n),
               plans_above_one_lanes, (a, b, x, y, plans, n))

// The test pow(v, a0) <= kSmallPower of the choice decided without pow away
// from its threshold v* = kSmallPower^(1/a0): below v* (1 - 1e-10) it holds
// and above v* (1 + 1e-10) it fails, since pow is increasing in v and the
// library's pow and the rounding of v* err by far less than that margin
// moves the power (a0 >= 1e-3). In between, and for smaller a0, pow
// decides.
struct PowBracket {
    double lo, hi;
};

PowBracket pow_bracket(double a0, double b0) {
    PowBracket br{0.0, std::numeric_limits<double>::infinity()}; // every point asks pow
    if (b0 > 1.0 && a0 >= 1e-3 && a0 <= 1.0) {
        const double v = std::pow(incbeta_limits::kSmallPower, 1.0 / a0);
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
        const L swapped = opaque<L>(xv > incbeta_limits::kSwapAbove);
        const D a0 = swapped ? simd::splat<D>(b) : simd::splat<D>(a);
        const D b0 = swapped ? simd::splat<D>(a) : simd::splat<D>(b);
        const D x0 = swapped ? yv : xv;
        // The lanes of `which` where pow(v, p) <= bound: the bracket decides
        // for the test it was formed for, pow lane by lane the rest.
        const auto pow_at_most = [&](D v, D p, double bound, L which) LANE_INLINE_LAMBDA {
            L yes = L{}, open = which;
            if (bound == incbeta_limits::kSmallPower) {
                const D lo = swapped ? simd::splat<D>(br_ba.lo) : simd::splat<D>(br_ab.lo);
                const D hi = swapped ? simd::splat<D>(br_ba.hi) : simd::splat<D>(br_ab.hi);
                yes = which & opaque<L>(v < lo);
                open = which & ~yes & ~opaque<L>(v > hi);
            }
            if (simd::any_lane<W>(open))
                for (int j = 0; j < W; ++j)
                    if (open[j] && std::pow(v[j], p[j]) <= bound) yes[j] = -1;
            return yes;
        };
        MethodChoice<D> choice = method_choice<D>(valid);
        // Both shapes are at least kTarget here: no tiny-shape series.
        choose_with_small_shape<false>(choice, a0, b0, x0, incbeta_limits::kTarget, pow_at_most);
        store_plans<W>(choice.method, swapped, plans + k);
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
    ParameterMemos *memos;
};

void init_terms(SeriesTerms &terms, double a, double b, ParameterMemos *memos) {
    terms.a = a;
    terms.b = b;
    terms.filled = 0;
    terms.prefactor_formed = false;
    terms.memos = memos;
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
    return power_prefactor_from_exp(p, simd::load_full<D>(t));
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
    const bool prefactor_only = a <= incbeta_limits::kPrefactorOnlyShape * kTarget;
    if (n > 0 && !terms.prefactor_formed) {
        terms.prefactor = power_prefactor_of(a, terms.b, terms.memos);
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
        const auto factors = [&](std::size_t u, double &factor, double &denom) LANE_INLINE_LAMBDA {
            term_factors(terms, u, factor, denom);
        };
        const D sum = power_series_sum(xv, tol, summed, factors);
        const D result = summed ? r * (1.0 + a * sum) : r;
        simd::store<D>(out + k, result, len);
    }
}

LANES_VERSIONS(void, power_series_w, (SeriesTerms & terms, const double *x, double *out, std::size_t n),
               power_series_lanes, (terms, x, out, n))

typedef void (*SeriesFn)(SeriesTerms &, const double *, double *, std::size_t);


SeriesFn series_for(int width) {
    return simd::lane_version(width, power_series_w2, power_series_w4,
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

// The arrays the sort works in.
struct SortScratch {
    std::uint16_t bin_of[kChunk], order[kChunk];
    double xs[kChunk], vs[kChunk];
};

void series_by_x(SeriesFn series, SeriesTerms &terms, const double *x, double *out, std::size_t n,
                 SortScratch &scratch) {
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
    std::uint16_t *bin_of = scratch.bin_of, *order = scratch.order;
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
    double *xs = scratch.xs, *vs = scratch.vs;
    for (std::size_t j = 0; j < n; ++j) xs[j] = x[order[j]];
    series(terms, xs, vs, n);
    for (std::size_t j = 0; j < n; ++j) out[order[j]] = vs[j];
}

// A finite sum of incbeta_shift_sum on (a, b, n): its parameter part and
// the terms' ratios without x, (a + b + l)/(a + 1 + l) for l < n - 1.
struct ShiftTerms {
    ShiftSum sum;
    double factor[static_cast<int>(incbeta_limits::kShiftBelow)];
};

void form_shift_terms(ShiftTerms &terms, double a, double b, int n, ParameterMemos *memos) {
    terms.sum = shift_sum_of(a, b, n, memos);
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

void form_shift(SideRoutes &side, ParameterMemos *memos) {
    int n = static_cast<int>(side.b0);
    double bf = side.b0 - n;
    if (bf == 0.0) {
        n = n - 1;
        bf = 1.0;
    }
    form_shift_terms(side.shift, bf, side.a0, n, memos);
    init_terms(side.series, side.a0, bf, memos);
    side.shift_formed = true;
}

void form_large_a(SideRoutes &side, ParameterMemos *memos) {
    side.shift20 = !(side.b0 > incbeta_limits::kLargeAFrom);
    const int shift = incbeta_limits::kLargeAShift;
    if (side.shift20) form_shift_terms(side.shift_by_20, side.b0, side.a0, shift, memos);
    side.expansion = large_a_of(side.shift20 ? side.b0 + shift : side.b0, side.a0, memos);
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
        // Every lane tests its terms from the first on (a lane's test holds
        // off by itself until its growing terms are summed).
        const D w = shift_sum_terms(xv, kv, 0, p.d0, p.n, kTarget, summed,
                                   [&](int i) LANE_INLINE_LAMBDA { return terms.factor[i - 1]; });
        simd::store<D>(out + k, summed ? r * w : r, len);
    }
}

LANES_VERSIONS(void, shift_sum_w,
               (const ShiftTerms &terms, const double *x0, const double *y0, double *out, std::size_t m),
               shift_sum_lanes, (terms, x0, y0, out, m))

typedef void (*ShiftFn)(const ShiftTerms &, const double *, const double *, double *, std::size_t);

ShiftFn shift_for(int width) {
    return simd::lane_version(width, shift_sum_w2, shift_sum_w4,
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
// column passes its points chunk by chunk). It owns the call's memories of
// parameter functions, which the points taken one by one share. Its tables
// and chunk arrays come to tens of kilobytes: it lives on the heap, made
// once per call.
class RatioColumn {
public:
    RatioColumn(double a, double b, int width)
        : a_(a), b_(b), series_(series_for(width)), shift_(shift_for(width)),
          plans_above_one_(simd::lane_version(width, plans_above_one_w2, plans_above_one_w4,
                                              plans_above_one_w8)),
          plans_one_above_(simd::lane_version(width, plans_one_above_w2, plans_one_above_w4,
                                              plans_one_above_w8)) {
        init_terms(terms_ab_, a, b, &memos_);
        init_terms(terms_ba_, b, a, &memos_);
        init_side(sides_[0], a, b);
        init_side(sides_[1], b, a);
        const double inf = std::numeric_limits<double>::infinity();
        const bool finite = a == a && b == b && a != inf && b != inf;
        above_one_ = finite && a > 1.0 && b > 1.0;
        one_above_ = finite && min_of(a, b) >= kTarget && min_of(a, b) <= 1.0 && max_of(a, b) > 1.0;
    }
    RatioColumn(const RatioColumn &) = delete;
    RatioColumn &operator=(const RatioColumn &) = delete;

    // out[i] = incbeta_ratio(a, b, x[i], y[i]) for i < m.
    void run(const double *x, const double *y, std::size_t m, IncbetaResult *out);

    ParameterMemos *memos() { return &memos_; }

private:
    typedef void (*PlansFn)(double, double, const double *, const double *, Plan *, std::size_t);
    double a_, b_;
    SeriesFn series_;
    ShiftFn shift_;
    PlansFn plans_above_one_, plans_one_above_;
    bool above_one_, one_above_;
    ParameterMemos memos_{};
    SeriesTerms terms_ab_, terms_ba_;
    SideRoutes sides_[2];
    // A chunk's points listed by route, and their arguments (x0, y0) in the
    // route's order and their values, the routes one after another (route q
    // from first[q] on).
    Plan plans_[kChunk];
    std::uint16_t at_[kRoutes][kChunk];
    double x0s_[kChunk], y0s_[kChunk], vals_[kChunk], part_[kChunk];
    SortScratch sort_;
};

void RatioColumn::run(const double *x, const double *y, std::size_t m, IncbetaResult *out) {
    const double a = a_, b = b_;
    Plan *const plans = plans_;
    for (std::size_t s = 0; s < m; s += kChunk) {
        const std::size_t n = m - s < kChunk ? m - s : kChunk;
        std::size_t cnt[kRoutes] = {}, first[kRoutes + 1];
        if (above_one_)
            plans_above_one_(a, b, x + s, y + s, plans, n);
        else if (one_above_)
            plans_one_above_(a, b, x + s, y + s, plans, n);
        for (std::size_t i = 0; i < n; ++i) {
            if (!above_one_ && !one_above_) plans[i] = plan_of(a, b, x[s + i], y[s + i]);
            const int q = index_of(plans[i].route);
            at_[q][cnt[q]++] = static_cast<std::uint16_t>(i);
        }
        first[0] = 0;
        for (int q = 0; q < kRoutes; ++q) first[q + 1] = first[q] + cnt[q];

        const int one = index_of(Route::one_point);
        for (std::size_t t = 0; t < cnt[one]; ++t) {
            const std::size_t i = s + at_[one][t];
            out[i] = incbeta_ratio(a, b, x[i], y[i], &memos_);
        }
        for (int q = one + 1; q < kRoutes; ++q) {
            const bool ba = takes_swapped(static_cast<Route>(q));
            double *const x0 = x0s_ + first[q], *const y0 = y0s_ + first[q];
            for (std::size_t t = 0; t < cnt[q]; ++t) {
                const std::size_t i = s + at_[q][t];
                x0[t] = ba ? y[i] : x[i];
                y0[t] = ba ? x[i] : y[i];
            }
        }
        // The points of route r: their arguments and values from first[r] on.
        const auto list = [&](Route r, const double *v) { return v + first[index_of(r)]; };
        const auto slot = [&](Route r, double *v) { return v + first[index_of(r)]; };
        const auto count = [&](Route r) { return cnt[index_of(r)]; };
        series_by_x(series_, terms_ab_, list(Route::series_ab, x0s_), slot(Route::series_ab, vals_),
                    count(Route::series_ab), sort_);
        series_by_x(series_, terms_ba_, list(Route::series_ba, x0s_), slot(Route::series_ba, vals_),
                    count(Route::series_ba), sort_);
        for (int side = 0; side < 2; ++side) {
            SideRoutes &sr = sides_[side];
            const Route shift = side == 0 ? Route::shift_ab : Route::shift_ba;
            if (const std::size_t k = count(shift)) {
                if (!sr.shift_formed) form_shift(sr, &memos_);
                double *v = slot(shift, vals_);
                shift_(sr.shift, list(shift, x0s_), list(shift, y0s_), v, k);
                series_(sr.series, list(shift, x0s_), part_, k);
                for (std::size_t t = 0; t < k; ++t) v[t] = v[t] + part_[t];
            }
            const Route large_a = side == 0 ? Route::large_a_ab : Route::large_a_ba;
            if (const std::size_t k = count(large_a)) {
                if (!sr.large_a_formed) form_large_a(sr, &memos_);
                const double *x0 = list(large_a, x0s_), *y0 = list(large_a, y0s_);
                if (sr.shift20)
                    shift_(sr.shift_by_20, x0, y0, part_, k);
                else
                    for (std::size_t t = 0; t < k; ++t) part_[t] = 0.0;
                double *v = slot(large_a, vals_);
                const double tol = incbeta_limits::kExpansionTargets * kTarget;
                for (std::size_t t = 0; t < k; ++t) v[t] = large_a_at(sr.expansion, y0[t], x0[t], part_[t], tol).value;
            }
        }
        for (int q = one + 1; q < kRoutes; ++q) {
            const bool upper = gives_upper(static_cast<Route>(q));
            const double *const v = vals_ + first[q];
            for (std::size_t t = 0; t < cnt[q]; ++t) {
                const std::size_t i = at_[q][t];
                IncbetaResult r;
                r.method = plans[i].method;
                r.w = upper ? compl_of(v[t]) : v[t];
                r.w1 = upper ? v[t] : compl_of(v[t]);
                out[s + i] = r;
            }
        }
    }
}

// A column call's working memory, made once per call on the heap: the
// ratio's state and the arrays of one chunk of points.
struct ColumnCall {
    ColumnCall(double a, double b, int width) : ratio(a, b, width) {}
    RatioColumn ratio;
    double xs[kChunk], ys[kChunk]; // the chunk's arguments of the ratio
    bool needed[kChunk];
    IncbetaResult res[kChunk];
    double aux_x[kChunk], aux_y[kChunk]; // left to the caller's prepare step
};

std::unique_ptr<ColumnCall> column_call(double a, double b, int width) {
    return std::unique_ptr<ColumnCall>(new ColumnCall(a, b, width));
}

// The points of a column in chunks, each first given to prepare(s, n)
// (points s..s+n-1): need(i, x, y) tells whether point i
// takes the incomplete beta ratio at (x, y) (filling them), finish(i, r)
// completes point i from that ratio's result, or from nothing (r null)
// when the point did not need it.
template <class Prepare, class Need, class Finish>
void through_ratio(ColumnCall &call, std::size_t m, Prepare prepare, Need need, Finish finish) {
    for (std::size_t s = 0; s < m; s += kChunk) {
        const std::size_t n = m - s < kChunk ? m - s : kChunk;
        prepare(s, n);
        std::size_t cnt = 0;
        for (std::size_t i = 0; i < n; ++i) {
            call.needed[i] = need(s + i, call.xs[cnt], call.ys[cnt]);
            if (call.needed[i]) ++cnt;
        }
        call.ratio.run(call.xs, call.ys, cnt, call.res);
        std::size_t j = 0;
        for (std::size_t i = 0; i < n; ++i) finish(s + i, call.needed[i] ? &call.res[j++] : nullptr);
    }
}

double nan_value() { return std::numeric_limits<double>::quiet_NaN(); }

} // namespace

void incbeta_ratio_column(double a, double b, const double *x, const double *y, std::size_t m, IncbetaResult *out,
                          int width) {
    std::unique_ptr<RatioColumn>(new RatioColumn(a, b, width))->run(x, y, m, out);
}

void beta_lower_column(double *v, std::size_t m, double a, double b, int width) {
    const std::unique_ptr<ColumnCall> call = column_call(a, b, width);
    ParameterMemos *const memos = call->ratio.memos();
    through_ratio(
        *call, m, [](std::size_t, std::size_t) {},
        [&](std::size_t i, double &x, double &y) {
            x = v[i];
            y = 1.0 - v[i];
            return x > 0.0 && y > 0.0;
        },
        [&](std::size_t i, const IncbetaResult *r) {
            if (!r)
                v[i] = lower_tail_or_nan(beta_tails(v[i], 1.0 - v[i], a, b, memos));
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
    const auto arguments = simd::lane_version(width, t_arguments_w2,
                                              t_arguments_w4, t_arguments_w8);
    const std::unique_ptr<ColumnCall> call = column_call(df / 2, 0.5, width);
    ParameterMemos *const memos = call->ratio.memos();
    double *const tx = call->aux_x, *const ty = call->aux_y;
    std::size_t first = 0;
    through_ratio(
        *call, m,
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
                v[i] = lower_tail_or_nan(student_t_tails(t, df, memos));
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
    const std::unique_ptr<ColumnCall> call = column_call(dfd / 2, dfn / 2, width);
    ParameterMemos *const memos = call->ratio.memos();
    through_ratio(
        *call, m, [](std::size_t, std::size_t) {},
        [&](std::size_t i, double &x, double &y) {
            const double f = v[i];
            if (!(f > 0.0)) return false;
            const BetaArgument arg = fisher_f_beta_argument(f, dfn, dfd);
            x = arg.x;
            y = arg.y;
            return true;
        },
        [&](std::size_t i, const IncbetaResult *r) {
            if (!r)
                v[i] = lower_tail_or_nan(fisher_f_tails(v[i], dfn, dfd, memos));
            else
                v[i] = r->ok() ? r->w1 : nan_value(); // I_x(dfd/2, dfn/2) is the upper tail of F
        });
}

} // namespace dist
