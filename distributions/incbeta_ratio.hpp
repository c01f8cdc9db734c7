// The regularised incomplete beta ratio
// I_x(a, b) = (1/Beta(a, b)) int_0^x t^(a-1) (1 - t)^(b-1) dt
// and its complement, both to close to full double precision.
//
// Method: A. R. DiDonato and A. H. Morris, "Algorithm 708: significant digit
// computation of the incomplete beta function ratios", ACM Transactions on
// Mathematical Software 18(3), 1992, 360-373: the driver's choice of
// method, the power series, the continued fraction, the two asymptotic
// expansions and the prefactor are those of that paper.
#ifndef DISTRIBUTIONS_INCBETA_RATIO_HPP
#define DISTRIBUTIONS_INCBETA_RATIO_HPP

namespace dist {

struct ParameterMemos;

enum class IncbetaStatus {
    ok,
    negative_parameter,   // a < 0 or b < 0 (or NaN)
    both_parameters_zero, // a = b = 0
    x_outside_unit,       // x outside [0, 1] (or NaN)
    y_outside_unit,       // y outside [0, 1] (or NaN)
    x_plus_y_not_one,     // x + y differs from 1 by more than 3 machine epsilons
    x_zero_and_a_zero,    // x = 0 and a = 0
    y_zero_and_b_zero,    // y = 0 and b = 0
};

// The evaluation the driver chose.
enum class IncbetaMethod {
    special_case,          // end points, a zero parameter, both negligible, infinities
    power_series,          // incbeta_power_series(a0, b0, x0)
    power_series_compl,    // incbeta_power_series(b0, a0, y0)
    small_a_series,        // incbeta_small_a_series
    small_b_series,        // incbeta_small_b_series
    large_a_expansion,     // incbeta_large_a_expansion on (b0, a0, y0, x0)
    shift20_large_a,       // shift of b0 by 20, then the large-a expansion
    shift_power,           // shift of b0 by trunc(b0), then the power series
    shift_large_a,         // shift of b0 by trunc(b0), then the large-a expansion
    shift_shift20_large_a, // as shift_large_a with a further shift of a0 by 20
    cont_frac,             // incbeta_cont_frac
    asymptotic,            // incbeta_asymptotic
    failure,               // a status other than ok
};

struct IncbetaResult {
    double w = 0.0;  // I_x(a, b)
    double w1 = 0.0; // 1 - I_x(a, b)
    IncbetaStatus status = IncbetaStatus::ok;
    IncbetaMethod method = IncbetaMethod::failure;
    bool ok() const { return status == IncbetaStatus::ok; }
};

// I_x(a, b) and its complement for a >= 0, b >= 0, 0 <= x <= 1 and y = 1 - x
// passed separately (so that a tail near x = 1 keeps its relative
// accuracy). The smaller tail is computed directly, the other as its
// complement 0.5 + (0.5 - v). On failure both are NaN.
//
// An infinite parameter gives the limit of the distribution: all mass at 1
// for a = +inf (w = 0 for x < 1), at 0 for b = +inf (w = 1 for x > 0);
// both infinite leave the limit undefined and give NaN for 0 < x < 1.
//
// memos: the running call's memories of parameter functions
// (parameter_memo.hpp), or null; the result is the same either way.
IncbetaResult incbeta_ratio(double a, double b, double x, double y, ParameterMemos *memos = nullptr);

} // namespace dist

#endif
