// Scalar building blocks of the distribution library: exponent limits,
// polynomial evaluation, exp(x) - 1, 1/Gamma(a+1) - 1, the series for
// x - ln(1 + x) near 0, and small utilities. Every routine takes its
// arguments by value and keeps no state. The error function family and the
// mathematical constants are the special functions' (special/
// error_function.hpp, special/constants.hpp).
//
// The rational approximations (exp(x) - 1, 1/Gamma(a+1) - 1) are those of
// the method of A. R. DiDonato and A. H. Morris, "Computation of the
// incomplete gamma function ratios and their inverse", ACM Transactions on
// Mathematical Software 12(4), 1986, 377-393, and "Algorithm 708:
// significant digit computation of the incomplete beta function ratios",
// ACM TOMS 18(3), 1992, 360-373, with their coefficients to the 15 digits
// given for that method.
#ifndef DISTRIBUTIONS_NUMERIC_FOUNDATIONS_HPP
#define DISTRIBUTIONS_NUMERIC_FOUNDATIONS_HPP

#include "constants.hpp"

#include <limits>

namespace dist {

// Relative spacing of doubles, 2^-52: the accuracy target of the ratios.
constexpr double kEpsilon = std::numeric_limits<double>::epsilon();

// Safe bounds for arguments of exp, with a margin of 1e-5 relative: exp of
// kExpArgMax (about 709.78) is finite, exp of kExpArgMin (about -708.39)
// stays above the smallest normalised double.
constexpr double kExpArgMax =
    0.99999 * (static_cast<double>(std::numeric_limits<double>::max_exponent) * special::kLn2);
constexpr double kExpArgMin =
    0.99999 * (static_cast<double>(std::numeric_limits<double>::min_exponent - 1) * special::kLn2);

// c[0] + c[1]*x + ... + c[n-1]*x^(n-1) by Horner's rule; n >= 1. The one
// polynomial evaluator of the library: every coefficient table is stored
// lowest power first.
inline double poly_eval(const double *c, int n, double x) {
    double v = c[n - 1];
    for (int i = n - 2; i >= 0; --i) v = v * x + c[i];
    return v;
}
template <int N>
double poly_eval(const double (&c)[N], double x) {
    return poly_eval(c, N, x);
}

// exp(x) - 1 without cancellation for small |x|.
double exp_minus_one(double x);

// 1/Gamma(a+1) - 1 for -0.5 <= a <= 1.5.
double recip_gamma_minus_one(double a);

// u - ln(1 + u) + w1 by the rational series in r = u/(u + 2), for |u| up to
// about 0.2: the shared core of x - ln(1 + x) (beta side) and x - 1 - ln x
// (gamma side) near their zero, after each has shifted its argument there
// (w1 the value at the shift point).
double log1p_remainder_series(double u, double w1);

// b when a < b or the comparison is unordered, else a.
inline double max_of(double a, double b) { return (a >= b) ? a : b; }

// a when a < b or the comparison is unordered, else b.
inline double min_of(double a, double b) { return (a >= b) ? b : a; }

// |a| with the sign of b; b = -0 counts as non-negative.
double sign_transfer(double a, double b);

// 0 when x < 1 or x is NaN; otherwise x truncated toward zero. Arguments at
// or above 2^31 do not fit a 32-bit int and give the largest one.
int trunc_to_int(double x);

} // namespace dist

#endif
