// Regularised incomplete gamma ratios P(a, x) and Q(a, x) = 1 - P(a, x) by
// region of (a, x): Taylor series, continued fraction, asymptotic expansion,
// finite sums for integer and half-integer a, the error function for
// a = 1/2, a series for small a and x, and Temme's uniform expansion for
// large a near x = a.
//
// Method: A. R. DiDonato and A. H. Morris, "Computation of the incomplete
// gamma function ratios and their inverse", ACM Transactions on
// Mathematical Software 12(4), 1986, 377-393, at its highest accuracy level
// (about 14 digits); the coefficient rows of Temme's expansion and the
// rational approximations are the ones tabulated for that method, to 15
// digits; erf, erfc and exp(x^2) erfc(x) are the special functions' (W. J.
// Cody's approximations, special/error_function.hpp). Temme's expansion:
// N. M. Temme, "The asymptotic expansion of the incomplete gamma
// functions", SIAM Journal on Mathematical Analysis 10(4), 1979, 757-766.
#ifndef DISTRIBUTIONS_INCOMPLETE_GAMMA_HPP
#define DISTRIBUTIONS_INCOMPLETE_GAMMA_HPP

namespace dist {

enum class IncgammaStatus {
    ok,
    domain_error,    // a or x negative or NaN, or a = x = 0
    no_accuracy,     // a above about 6.65e28 with x too close to a for the expansion
    iteration_limit, // a series or continued fraction did not settle within its cap
};

// The evaluation the ratio chose; the numbering is the region column of the
// reference table tests/data/gamma_incgamma.txt.
enum class IncgammaMethod {
    zero_rule = 0,                // a = 0 or x = 0
    erf_half = 1,                 // a = 1/2, x < 1/4: P = erf(sqrt(x))
    erfc_half = 2,                // a = 1/2, x >= 1/4: Q = erfc(sqrt(x))
    small_x_series = 3,           // a < 1, x < 1.1: P from the series
    small_x_series_q = 4,         // the same series, Q formed directly (P near 1)
    small_a_cont_frac = 5,        // a < 1, x >= 1.1
    finite_sum_integer = 6,       // 1 <= a < 20 integer, a <= x < 31
    finite_sum_half_integer = 7,  // the same for half-integer a
    taylor_series = 8,            // 1 <= a < 20, x <= max(a, ln 10)
    cont_frac = 9,                // 1 <= a < 20, max(a, ln 10) < x < 31
    asymptotic = 10,              // 1 <= a < 20, x >= 31
    temme_near_one = 11,          // a >= 20, |1 - x/a| <= 0.00025/sqrt(a)
    temme_full_rows = 12,         // a >= 20, 0.001 < |1 - x/a| <= 0.4
    temme_short_rows = 13,        // a >= 20, |1 - x/a| <= 0.001 outside the band of 11
    stirling_taylor = 14,         // a >= 20, |1 - x/a| > 0.4, x <= a
    stirling_cont_frac = 15,      // the same with a < x < 31
    stirling_asymptotic = 16,     // the same with x >= 31
    underflow = 17,               // the far tail is below the underflow threshold
    failure = 18,                 // status other than ok
};

struct IncgammaResult {
    double p = 0.0;
    double q = 0.0;
    IncgammaStatus status = IncgammaStatus::ok;
    IncgammaMethod method = IncgammaMethod::failure;
    bool ok() const { return status == IncgammaStatus::ok; }
};

// P(a, x) and Q(a, x) for a >= 0, x >= 0, each to near full relative
// precision (about 14 digits). On failure p and q are NaN.
IncgammaResult incgamma_ratio(double a, double x);

// The tolerances of the small-shape evaluations (a <= 1), shared with the
// large-a expansion of the incomplete beta ratio, which asks for a tighter
// accuracy than this side's 14 digits.
struct SmallShapeRule {
    double series_tol;    // the series stops at a term below series_tol/(a + 1)
    double cont_frac_tol; // the continued fraction stops at relative change below this
};

// P(1/2, x) = erf(sqrt(x)), through erfc for x >= 1/4.
IncgammaResult incgamma_half(double x);

// 0 < a <= 1, 0 < x < 1.1: the alternating series of P/x^a, with Q formed
// directly from exp(a ln x) - 1 where P is close to 1.
IncgammaResult incgamma_small_x(double a, double x, const SmallShapeRule &rule);

// Legendre's continued fraction for Q = r * (1/(x + (1 - a)/(1 + 1/(x + ...)))),
// r = x^a e^-x / Gamma(a), by its convergents; for the x at which it is used
// the recurrences stay far from overflow unscaled.
IncgammaResult incgamma_cont_frac(double a, double x, double r, double tol);

// Gamma(a) for 1 <= a < 1000 (0 where it would overflow; 0 from a = 1000 on):
// a rational approximation after the recurrence below 15, Stirling's
// series with the coefficients of log_gamma.hpp from 15 on.
double gamma_function(double a);

// x - 1 - ln(x) for x > 0, accurate near x = 1.
double x_minus_one_minus_log(double x);

} // namespace dist

#endif
