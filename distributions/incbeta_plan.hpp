// The incomplete beta ratio's choice of method, written once over the value
// type: T = double for one point (the driver incbeta_ratio and the column's
// one-point planning) and T = a vector of lane doubles for the column
// planners, which choose for several points at once with selections in
// place of branches. Both run the same tests in the same order (a lane
// planner whose shapes are never tiny leaves out the tiny-shape tests), so a
// point gets the same method either way.
//
// The choice is that of DiDonato and Morris (see incbeta_ratio.hpp) for
// finite a, b > 0 and 0 < x < 1 (the driver takes the other cases first):
// the parameters and arguments are first put in the order (a0, b0, x0, y0)
// whose tail is computed directly (swapped: (b, a, y, x)), then the tests
// below pick the method.
#ifndef DISTRIBUTIONS_INCBETA_PLAN_HPP
#define DISTRIBUTIONS_INCBETA_PLAN_HPP

#include "incbeta_methods.hpp"
#include "incbeta_ratio.hpp"
#include "lanes.hpp"
#include "numeric_foundations.hpp"

#include <cmath>

namespace dist {

// The thresholds of the choice.
namespace incbeta_limits {
// The accuracy target of every method: max_of(kEpsilon, 1e-15).
constexpr double kTarget = kEpsilon >= 1e-15 ? kEpsilon : 1e-15;
// Both shapes below this times the target: all mass at the two ends.
constexpr double kNegligibleShapes = 0.001;
// With a shape at most 1, x up to this is taken in the order (a, b, x).
constexpr double kSwapAbove = 0.5;
// From this x0 on the complement's power series in y0 converges fast.
constexpr double kComplSeriesFrom = 0.3;
// Below this x0 the power series in x0 is taken where (x0 b0)^a0 is small...
constexpr double kNearZero = 0.1;
// ...that is, at most this.
constexpr double kSmallPower = 0.7;
// Both shapes above 1 and b0 below kShiftBelow: b0 x0 up to this takes the
// power series in x0.
constexpr double kSeriesReach = 0.7;
// After the shift of b0 below 1, x0 up to this takes the power series,
// above it the large-a expansion.
constexpr double kShiftSeriesReach = 0.7;
// Both shapes at most 1: a0 from min(this, b0) on takes the power series...
constexpr double kSmallShape = 0.2;
// ...as does x0^a0 at most this.
constexpr double kSmallShapePower = 0.9;
// The large-a expansion's large parameter must exceed this; at or below it
// the parameter is first shifted up by kLargeAShift.
constexpr double kLargeAFrom = 15.0;
constexpr int kLargeAShift = 20;
// Both shapes above 1: b0 below this is shifted down by its whole part;
// from it on, the continued fraction or the asymptotic expansion.
constexpr double kShiftBelow = 40.0;
// The asymptotic expansion for the smaller shape above kAsymptoticFrom and
// lambda at most kAsymptoticReach times it.
constexpr double kAsymptoticFrom = 100.0;
constexpr double kAsymptoticReach = 0.03;
// The power series in x for a at most this times the target: its prefactor.
constexpr double kPrefactorOnlyShape = 0.1;
// The tolerances of the expansions and the continued fraction, in targets.
constexpr double kExpansionTargets = 15.0;
constexpr double kAsymptoticTargets = 100.0;
} // namespace incbeta_limits

namespace value_ops {

// The mask type of a value type: bool for double, the lanes' mask for a
// lane vector; codes (IncbetaMethod values) are held in long long or in
// the mask vector.
template <class T> struct Of {
    typedef typename simd::Lanes<int(sizeof(T) / sizeof(double))>::L M;
    typedef M C;
};
template <> struct Of<double> {
    typedef bool M;
    typedef long long C;
};

// A comparison's result, kept a vector mask in the lanes (simd::opaque).
inline bool mask(bool m) { return m; }
template <class V> LANE_INLINE typename simd::Lanes<int(sizeof(V) / sizeof(double))>::L mask(V m) {
    typedef typename simd::Lanes<int(sizeof(V) / sizeof(double))>::L L;
    return simd::opaque<L>((L)m);
}

inline bool both(bool p, bool q) { return p && q; }
template <class L> LANE_INLINE L both(L p, L q) { return p & q; }
inline bool but_not(bool p, bool q) { return p && !q; }
template <class L> LANE_INLINE L but_not(L p, L q) { return p & ~q; }
inline bool either(bool p, bool q) { return p || q; }
template <class L> LANE_INLINE L either(L p, L q) { return p | q; }

inline bool any_of(bool m) { return m; }
template <class L> LANE_INLINE bool any_of(L m) { return simd::any_lane<int(sizeof(L) / sizeof(double))>(m); }

inline double pick(bool m, double p, double q) { return m ? p : q; }
inline long long pick(bool m, long long p, long long q) { return m ? p : q; }
template <class L, class V> LANE_INLINE V pick(L m, V p, V q) { return m ? p : q; }

template <class M> LANE_INLINE M all_of() { return M{} - 1; }
template <> inline bool all_of<bool>() { return true; }

template <class C> LANE_INLINE C code_of(long long v) { return C{} + v; }
template <> inline long long code_of<long long>(long long v) { return v; }

template <class T> LANE_INLINE T value_of(double v) { return simd::splat<T>(v); }
template <> inline double value_of<double>(double v) { return v; }

// min_of over the value type: q where p >= q, else p.
template <class T> LANE_INLINE T lesser(T p, T q) { return pick(mask(p >= q), q, p); }

} // namespace value_ops

// The method of each point (each lane) as the tests pick it: a test takes
// the points still open that pass it.
template <class T> struct MethodChoice {
    typedef typename value_ops::Of<T>::M M;
    typedef typename value_ops::Of<T>::C C;
    M open;   // points whose method is still to be chosen
    C method; // IncbetaMethod values

    LANE_INLINE void take(M where, IncbetaMethod m) {
        using namespace value_ops;
        where = both(where, open);
        method = pick(where, code_of<C>(static_cast<long long>(m)), method);
        open = but_not(open, where);
    }
};

template <class T> LANE_INLINE MethodChoice<T> method_choice(typename value_ops::Of<T>::M open) {
    MethodChoice<T> c;
    c.open = open;
    c.method = value_ops::code_of<typename MethodChoice<T>::C>(static_cast<long long>(IncbetaMethod::failure));
    return c;
}

// At least one shape at most 1, in the order (a0, b0, x0) (x0 <= 0.5).
// pow_at_most(v, p, bound, which) gives the points of `which` where
// pow(v, p) <= bound (the library's pow, or a bracket of its threshold that
// decides the same). TinyShapes false leaves out the tests for a shape
// below eps, for callers whose shapes are at least eps (where they fail).
template <bool TinyShapes, class T, class PowAtMost>
LANE_INLINE void choose_with_small_shape(MethodChoice<T> &c, T a0, T b0, T x0, double eps, PowAtMost pow_at_most) {
    using namespace value_ops;
    using namespace incbeta_limits;
    typedef typename MethodChoice<T>::M M;
    if (TinyShapes) {
        const T e = value_of<T>(eps);
        c.take(mask(b0 < lesser(e, eps * a0)), IncbetaMethod::small_b_series);
        c.take(both(mask(a0 < lesser(e, eps * b0)), mask(b0 * x0 <= 1.0)), IncbetaMethod::small_a_series);
    }
    // One shape above 1.
    const M one_above = either(mask(a0 > 1.0), mask(b0 > 1.0));
    c.take(both(one_above, mask(b0 <= 1.0)), IncbetaMethod::power_series);
    c.take(both(one_above, mask(x0 >= kComplSeriesFrom)), IncbetaMethod::power_series_compl);
    const M near_zero = both(both(one_above, c.open), mask(x0 < kNearZero));
    if (any_of(near_zero)) c.take(pow_at_most(x0 * b0, a0, kSmallPower, near_zero), IncbetaMethod::power_series);
    c.take(both(one_above, mask(b0 > kLargeAFrom)), IncbetaMethod::large_a_expansion);
    c.take(one_above, IncbetaMethod::shift20_large_a);
    // Both at most 1.
    if (!any_of(c.open)) return;
    c.take(mask(a0 >= lesser(value_of<T>(kSmallShape), b0)), IncbetaMethod::power_series);
    if (any_of(c.open)) c.take(pow_at_most(x0, a0, kSmallShapePower, c.open), IncbetaMethod::power_series);
    c.take(mask(x0 >= kComplSeriesFrom), IncbetaMethod::power_series_compl);
    c.take(all_of<M>(), IncbetaMethod::shift20_large_a);
}

// Both shapes above 1, in the order (a0, b0, x0) that puts x0 below the
// mean; lambda >= 0 is its distance from the mean (beta_mean_distance).
template <class T> LANE_INLINE void choose_with_large_shapes(MethodChoice<T> &c, T a0, T b0, T x0, T lambda) {
    using namespace value_ops;
    using namespace incbeta_limits;
    typedef typename MethodChoice<T>::M M;
    const M shifted = mask(b0 < kShiftBelow);
    c.take(both(shifted, mask(b0 * x0 <= kSeriesReach)), IncbetaMethod::power_series);
    c.take(both(shifted, mask(x0 <= kShiftSeriesReach)), IncbetaMethod::shift_power);
    c.take(both(shifted, mask(a0 <= kLargeAFrom)), IncbetaMethod::shift_shift20_large_a);
    c.take(shifted, IncbetaMethod::shift_large_a);
    if (!any_of(c.open)) return;
    const T smaller = lesser(b0, a0);
    c.take(both(mask(smaller > kAsymptoticFrom), mask(lambda <= kAsymptoticReach * smaller)),
           IncbetaMethod::asymptotic);
    c.take(all_of<M>(), IncbetaMethod::cont_frac);
}

// The choice for one point: finite a, b > 0 with max(a, b) at least the
// negligible size, 0 < x < 1, y = 1 - x.
struct IncbetaChoice {
    IncbetaMethod method;
    bool swapped;  // the order (b, a, y, x)
    double lambda; // both shapes above 1: the distance from the mean, >= 0
};

inline IncbetaChoice incbeta_choice(double a, double b, double x, double y) {
    using namespace incbeta_limits;
    MethodChoice<double> c = method_choice<double>(true);
    IncbetaChoice r;
    r.lambda = 0.0;
    if (min_of(a, b) <= 1.0) {
        r.swapped = x > kSwapAbove;
        const auto pow_at_most = [](double v, double p, double bound, bool) { return std::pow(v, p) <= bound; };
        choose_with_small_shape<true>(c, r.swapped ? b : a, r.swapped ? a : b, r.swapped ? y : x, kTarget, pow_at_most);
    } else {
        const double lambda = beta_mean_distance(a, b, x, y);
        r.swapped = lambda < 0.0;
        r.lambda = r.swapped ? std::fabs(lambda) : lambda;
        choose_with_large_shapes(c, r.swapped ? b : a, r.swapped ? a : b, r.swapped ? y : x, r.lambda);
    }
    r.method = static_cast<IncbetaMethod>(c.method);
    return r;
}

} // namespace dist

#endif
