// Driver of the incomplete beta ratio: checks the arguments, handles the end
// points, and chooses from a, b, x and y the evaluation that gives the
// smaller tail to full accuracy; the other tail is its complement.
#include "incbeta_ratio.hpp"

#include "incbeta_methods.hpp"
#include "numeric_foundations.hpp"

#include <cmath>
#include <limits>
#include <utility>

namespace dist {

namespace {

// Tail complement, formed so that no accuracy is lost when v is near 0.5.
double compl_of(double v) { return 0.5 + (0.5 - v); }

IncbetaResult rejected(IncbetaStatus status) {
    IncbetaResult r;
    r.w = std::numeric_limits<double>::quiet_NaN();
    r.w1 = r.w;
    r.status = status;
    return r;
}

IncbetaResult special(double w, double w1) {
    IncbetaResult r;
    r.w = w;
    r.w1 = w1;
    r.method = IncbetaMethod::special_case;
    return r;
}

IncbetaStatus check_arguments(double a, double b, double x, double y) {
    if (!(a >= 0.0) || !(b >= 0.0)) return IncbetaStatus::negative_parameter;
    if (a == 0.0 && b == 0.0) return IncbetaStatus::both_parameters_zero;
    if (!(x >= 0.0 && x <= 1.0)) return IncbetaStatus::x_outside_unit;
    if (!(y >= 0.0 && y <= 1.0)) return IncbetaStatus::y_outside_unit;
    const double z = ((x + y) - 0.5) - 0.5;
    if (std::fabs(z) > 3.0 * kEpsilon) return IncbetaStatus::x_plus_y_not_one;
    if (x == 0.0 && a == 0.0) return IncbetaStatus::x_zero_and_a_zero;
    if (y == 0.0 && b == 0.0) return IncbetaStatus::y_zero_and_b_zero;
    return IncbetaStatus::ok;
}

} // namespace

IncbetaResult incbeta_ratio(double a, double b, double x, double y, ParameterMemos *memos) {
    const IncbetaStatus status = check_arguments(a, b, x, y);
    if (status != IncbetaStatus::ok) return rejected(status);

    if (x == 0.0) return special(0.0, 1.0);
    if (y == 0.0) return special(1.0, 0.0);
    if (a == 0.0) return special(1.0, 0.0);
    if (b == 0.0) return special(0.0, 1.0);
    const double eps = max_of(kEpsilon, 1e-15); // accuracy target of every method
    if (max_of(a, b) < 0.001 * eps) {
        // Both parameters negligible: the mass sits at the two ends in the
        // proportion b : a, whatever x is.
        return special(b / (a + b), a / (a + b));
    }
    // An infinite parameter moves all mass to one end (0 < x < 1 here); the
    // methods below assume finite parameters and would not end.
    const double inf = std::numeric_limits<double>::infinity();
    if (a == inf || b == inf) {
        if (a == inf && b == inf) {
            const double nan = std::numeric_limits<double>::quiet_NaN();
            return special(nan, nan);
        }
        const double w = a == inf ? 0.0 : 1.0;
        return special(w, compl_of(w));
    }

    IncbetaResult r;
    double a0 = a, b0 = b, x0 = x, y0 = y;
    bool swapped = false;
    const auto swap_args = [&]() {
        a0 = b;
        b0 = a;
        x0 = y;
        y0 = x;
        swapped = true;
    };
    const double eps15 = 15.0 * eps;

    // The outcomes shared by both parameter regions.
    const auto power_lower = [&]() {
        r.w = incbeta_power_series(a0, b0, x0, eps, memos);
        r.w1 = compl_of(r.w);
        r.method = IncbetaMethod::power_series;
    };
    const auto power_upper = [&]() {
        r.w1 = incbeta_power_series(b0, a0, y0, eps, memos);
        r.w = compl_of(r.w1);
        r.method = IncbetaMethod::power_series_compl;
    };
    // Large-a expansion of the upper tail, optionally after shifting b0 by
    // 20 so that the expansion's parameter is large enough. Where the
    // expansion cannot be formed, the running value is the result.
    const auto large_a_upper = [&](bool shift20) {
        r.w1 = 0.0;
        r.method = IncbetaMethod::large_a_expansion;
        if (shift20) {
            r.w1 = incbeta_shift_sum(b0, a0, y0, x0, 20, eps, memos);
            b0 = b0 + 20.0;
            r.method = IncbetaMethod::shift20_large_a;
        }
        r.w1 = incbeta_large_a_expansion(b0, a0, y0, x0, r.w1, eps15, memos).value;
        r.w = compl_of(r.w1);
    };

    if (min_of(a, b) <= 1.0) {
        if (x > 0.5) swap_args();
        if (b0 < min_of(eps, eps * a0)) {
            r.w = incbeta_small_b_series(a0, b0, x0, eps);
            r.w1 = compl_of(r.w);
            r.method = IncbetaMethod::small_b_series;
        } else if (a0 < min_of(eps, eps * b0) && b0 * x0 <= 1.0) {
            r.w1 = incbeta_small_a_series(a0, b0, x0, eps);
            r.w = compl_of(r.w1);
            r.method = IncbetaMethod::small_a_series;
        } else if (max_of(a0, b0) > 1.0) {
            if (b0 <= 1.0) {
                power_lower();
            } else if (x0 >= 0.3) {
                power_upper();
            } else if (x0 < 0.1 && std::pow(x0 * b0, a0) <= 0.7) {
                power_lower();
            } else {
                large_a_upper(!(b0 > 15.0));
            }
        } else {
            if (a0 >= min_of(0.2, b0)) {
                power_lower();
            } else if (std::pow(x0, a0) <= 0.9) {
                power_lower();
            } else if (x0 >= 0.3) {
                power_upper();
            } else {
                large_a_upper(true);
            }
        }
    } else {
        // Both parameters above 1: lambda measures the distance of x from
        // the mean a/(a + b); the swap puts x below the mean.
        double lambda = beta_mean_distance(a, b, x, y);
        if (lambda < 0.0) {
            swap_args();
            lambda = std::fabs(lambda);
        }
        if (b0 < 40.0 && b0 * x0 <= 0.7) {
            power_lower();
        } else if (b0 < 40.0) {
            // Shift b0 down to (0, 1] by a finite sum, then a method for b0 <= 1.
            int n = static_cast<int>(b0);
            b0 = b0 - n;
            if (b0 == 0.0) {
                n = n - 1;
                b0 = 1.0;
            }
            r.w = incbeta_shift_sum(b0, a0, y0, x0, n, eps, memos);
            if (x0 <= 0.7) {
                r.w = r.w + incbeta_power_series(a0, b0, x0, eps, memos);
                r.method = IncbetaMethod::shift_power;
            } else {
                r.method = IncbetaMethod::shift_large_a;
                if (a0 <= 15.0) {
                    r.w = r.w + incbeta_shift_sum(a0, b0, x0, y0, 20, eps, memos);
                    a0 = a0 + 20.0;
                    r.method = IncbetaMethod::shift_shift20_large_a;
                }
                // As in large_a_upper, an expansion that cannot be formed
                // leaves the shift sums as the result.
                r.w = incbeta_large_a_expansion(a0, b0, x0, y0, r.w, eps15, memos).value;
            }
            r.w1 = compl_of(r.w);
        } else {
            const double smaller = a0 > b0 ? b0 : a0;
            if (smaller > 100.0 && lambda <= 0.03 * smaller) {
                r.w = incbeta_asymptotic(a0, b0, lambda, 100.0 * eps, memos);
                r.method = IncbetaMethod::asymptotic;
            } else {
                r.w = incbeta_cont_frac(a0, b0, x0, y0, lambda, eps15, memos);
                r.method = IncbetaMethod::cont_frac;
            }
            r.w1 = compl_of(r.w);
        }
    }
    if (swapped) std::swap(r.w, r.w1);
    return r;
}

} // namespace dist
