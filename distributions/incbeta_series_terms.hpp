// The sums of the power series and of the shift sum of the incomplete beta
// ratio, written once over the value type: T = double for one point
// (incbeta_power_series, incbeta_shift_sum) and T = a vector of lane doubles
// for the column's lanes. Each lane performs the one-point operations in
// their order; a lane whose sum has ended keeps it while the others go on.
#ifndef DISTRIBUTIONS_INCBETA_SERIES_TERMS_HPP
#define DISTRIBUTIONS_INCBETA_SERIES_TERMS_HPP

#include "incbeta_plan.hpp"

#include <cstddef>
#include <type_traits>

namespace dist {

// sum_{n>=1} (1-b)_n x^n / (n! (a + n)), the sum of the power series
// I_x(a, b) = r (1 + a sum) of incbeta_power_series, for the points of
// `active` (the others give 0): terms up to the first of size at most tol.
// factors(k, factor, denom) gives the factor 0.5 + (0.5 - b/n) and the
// divisor a + n of term n = k + 1. The lanes test their terms two at a time
// (a term after a lane's last leaves its sum as it is).
template <class T, class Factors>
LANE_INLINE T power_series_sum(T x, double tol, typename value_ops::Of<T>::M active, Factors factors) {
    using namespace value_ops;
    constexpr std::size_t per_test = std::is_same<T, double>::value ? 1 : 2;
    T sum = value_of<T>(0.0), c = value_of<T>(1.0);
    for (std::size_t t = 0; any_of(active); t += per_test) {
        for (std::size_t u = t; u < t + per_test; ++u) {
            double factor, denom;
            factors(u, factor, denom);
            c = c * factor * x;
            const T term = c / denom;
            sum = pick(active, sum + term, sum);
            const T size = pick(term < 0.0, -term, term);
            active = both(active, mask(size > tol));
        }
    }
    return sum;
}

// The sum sum_{i<n} d_i of incbeta_shift_sum (d_0 = d0, d_i = ratio(i) x
// d_(i-1)) for the points of `active` (the others give d0): the first
// `growing` terms summed without a test, then up to the first term at most
// eps times the sum. ratio(i) is (a + b + i - 1)/(a + 1 + i - 1).
// untested is a count of terms that grow at every point (at most the least
// of `growing`): they are summed without evaluating the test at all.
template <class T, class Ratio>
LANE_INLINE T shift_sum_terms(T x, T growing, int untested, double d0, int n, double eps,
                              typename value_ops::Of<T>::M active, Ratio ratio) {
    using namespace value_ops;
    T d = value_of<T>(d0), w = d;
    if (!any_of(active)) return w;
    int i = 1;
    for (; i <= n - 1 && i <= untested; ++i) {
        const T next = ratio(i) * x * d;
        d = pick(active, next, d);
        w = pick(active, w + next, w);
    }
    for (; i <= n - 1 && any_of(active); ++i) {
        const T next = ratio(i) * x * d;
        d = pick(active, next, d);
        w = pick(active, w + next, w);
        active = but_not(active, but_not(mask(static_cast<double>(i) > growing), mask(d > eps * w)));
    }
    return w;
}

} // namespace dist

#endif
