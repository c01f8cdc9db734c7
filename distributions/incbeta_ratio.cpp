// Driver of the incomplete beta ratio: checks the arguments, handles the end
// points, and chooses from a, b, x and y the evaluation that gives the
// smaller tail to full accuracy; the other tail is its complement.
#include "incbeta_ratio.hpp"

#include "incbeta_methods.hpp"
#include "incbeta_plan.hpp"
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
    using namespace incbeta_limits;
    const double eps = kTarget;
    if (max_of(a, b) < kNegligibleShapes * eps) {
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

    const IncbetaChoice choice = incbeta_choice(a, b, x, y);
    const bool swapped = choice.swapped;
    double a0 = swapped ? b : a, b0 = swapped ? a : b;
    const double x0 = swapped ? y : x, y0 = swapped ? x : y;
    const double tol = kExpansionTargets * eps;
    IncbetaResult r;
    r.method = choice.method;
    // The value of the tail the method gives directly, and whether that is
    // the upper tail in the order (a0, b0, x0).
    double v = 0.0;
    bool upper = false;
    switch (choice.method) {
    case IncbetaMethod::power_series: v = incbeta_power_series(a0, b0, x0, eps, memos); break;
    case IncbetaMethod::power_series_compl:
        v = incbeta_power_series(b0, a0, y0, eps, memos);
        upper = true;
        break;
    case IncbetaMethod::small_b_series: v = incbeta_small_b_series(a0, b0, x0, eps); break;
    case IncbetaMethod::small_a_series:
        v = incbeta_small_a_series(a0, b0, x0, eps);
        upper = true;
        break;
    case IncbetaMethod::large_a_expansion:
    case IncbetaMethod::shift20_large_a:
        // The upper tail by the large-a expansion on (b0, a0, y0, x0), after
        // a shift of b0 where it is not yet large enough. Where the
        // expansion cannot be formed, the running value is the result.
        if (choice.method == IncbetaMethod::shift20_large_a) {
            v = incbeta_shift_sum(b0, a0, y0, x0, kLargeAShift, eps, memos);
            b0 = b0 + kLargeAShift;
        }
        v = incbeta_large_a_expansion(b0, a0, y0, x0, v, tol, memos).value;
        upper = true;
        break;
    case IncbetaMethod::shift_power:
    case IncbetaMethod::shift_large_a:
    case IncbetaMethod::shift_shift20_large_a: {
        // Shift b0 down to (0, 1] by a finite sum, then a method for b0 <= 1.
        int n = static_cast<int>(b0);
        b0 = b0 - n;
        if (b0 == 0.0) {
            n = n - 1;
            b0 = 1.0;
        }
        v = incbeta_shift_sum(b0, a0, y0, x0, n, eps, memos);
        if (choice.method == IncbetaMethod::shift_power) {
            v = v + incbeta_power_series(a0, b0, x0, eps, memos);
        } else {
            if (choice.method == IncbetaMethod::shift_shift20_large_a) {
                v = v + incbeta_shift_sum(a0, b0, x0, y0, kLargeAShift, eps, memos);
                a0 = a0 + kLargeAShift;
            }
            // As above, an expansion that cannot be formed leaves the shift
            // sums as the result.
            v = incbeta_large_a_expansion(a0, b0, x0, y0, v, tol, memos).value;
        }
        break;
    }
    case IncbetaMethod::asymptotic:
        v = incbeta_asymptotic(a0, b0, choice.lambda, kAsymptoticTargets * eps, memos);
        break;
    case IncbetaMethod::cont_frac: v = incbeta_cont_frac(a0, b0, x0, y0, choice.lambda, tol, memos); break;
    case IncbetaMethod::special_case:
    case IncbetaMethod::failure: break;
    }
    r.w = upper ? compl_of(v) : v;
    r.w1 = upper ? v : compl_of(v);
    if (swapped) std::swap(r.w, r.w1);
    return r;
}

} // namespace dist
