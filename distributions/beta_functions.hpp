// The beta and F distributions, point by point: distribution function,
// survival function, density and the two quantile functions.
//
// Beta(a, b): density x^(a-1) (1-x)^(b-1) / Beta(a, b) on [0, 1], shapes
// 0 < a < +Inf and 0 < b < +Inf (an infinite shape gives NaN).
// F(d1, d2): the ratio (chi2(d1)/d1) / (chi2(d2)/d2) on [0, +Inf), degrees
// of freedom 0 < d1 <= +Inf and 0 < d2 <= +Inf. d2 = +Inf is the limit
// chi2(d1)/d1, d1 = +Inf the limit d2/chi2(d2); both infinite put all mass
// at 1 (cdf 0 below 1 and 1 from 1 on, density 0 away from 1 and +Inf at
// 1, every quantile for 0 < p < 1 equal to 1).
//
// Common rules: a NaN argument gives NaN; a parameter outside its domain
// gives NaN; a probability p or q outside [0, 1] gives NaN. The lower end
// of the support (0) is the quantile of p = 0 and of q = 1, the upper end
// (1 for beta, +Inf for F) that of p = 1 and q = 0. Points outside the
// support give the limits: cdf 0 below and 1 above, sf the complement,
// density 0.
//
// Every function takes the running call's memories of parameter functions
// (parameter_memo.hpp), or null; the result is the same bit for bit.
//
// Methods (beta_functions.cpp, beta_quantile.cpp):
// - cdf and sf are the two tails of the incomplete beta ratio, the smaller
//   formed directly (A. R. DiDonato and A. H. Morris, ACM TOMS 18(3), 1992,
//   360-373; incbeta_ratio.hpp), so each keeps its relative accuracy in its
//   own tail. The F tails use the beta argument of fisher_f_beta_argument.
// - The densities: for a shape below 8, x^(a-1) by pow (correctly rounded
//   whatever its size) times exp((b-1) ln(1 - x) - ln Beta(a, b)), taken
//   from the end of [0, 1] nearer to x. Otherwise the prefactor
//   x^a y^b / Beta(a, b) of the same paper divided by x y (for F by f),
//   whose form around the mean
//   uses Stirling's formula for Beta and x - ln(1 + x) for the deviations
//   (the deviance form of C. Loader, "Fast and accurate computation of
//   binomial probabilities", 2000), so there is neither overflow nor
//   cancellation. Where the prefactor underflows the density is formed
//   from its logarithm. For F with d1, d2 >= 16 the deviations of the beta
//   argument from its mean come from f - 1 itself, exact near the mean.
// - The quantiles solve I_t(a, b) = target by Newton steps with Halley's
//   correction (the second derivative of ln(tail) follows from the
//   density's logarithmic derivative) on ln(tail) against ln(t), in the
//   smaller tail, with the variable t the smaller of x and 1 - x, so that
//   both q down to the smallest subnormal and x near 1 come out to full
//   relative accuracy. The residual is ln(tail/target), which keeps the
//   last digits of a small tail. A bracket that every step narrows keeps
//   the iteration safe. Starting values: near the ends the leading term of
//   the power series, x = (p a Beta(a, b))^(1/a); in the body, for shapes
//   of at least 1, the normal-based approximation of M. Abramowitz and
//   I. A. Stegun, Handbook of Mathematical Functions, 1964, 26.5.22.
//   (N. M. Temme's uniform asymptotic inversion, "Asymptotic inversion of
//   the incomplete beta function", Journal of Computational and Applied
//   Mathematics 41, 1992, 145-157, starts closer at large shapes, but the
//   inversion of its deviance equation cost more here than the evaluation
//   of the ratio it saves.) Where a target tail lies below 1e-290, where
//   the ratio itself would lose digits to underflow, the logarithm of the
//   tail comes from the continued fraction of the NIST Digital Library of
//   Mathematical Functions, 8.17.22, with the logarithm of the prefactor
//   formed without underflow.
// - F with an infinite d1 or d2 is the chi-square limit: the same Newton
//   iteration on the chi-square tails of gamma_family.hpp, started from the
//   Wilson-Hilferty cube-root approximation (E. B. Wilson and M. M.
//   Hilferty, Proceedings of the National Academy of Sciences 17, 1931,
//   684-688) or, for few degrees of freedom, the power-series term; tails
//   below 1e-290 through their logarithm from the series of P and Legendre's
//   continued fraction of Q (DLMF 8.11.2 and 8.9.2).
#ifndef DISTRIBUTIONS_BETA_FUNCTIONS_HPP
#define DISTRIBUTIONS_BETA_FUNCTIONS_HPP

namespace dist {

struct ParameterMemos;

// P(X <= x) for X ~ Beta(a, b).
double beta_cdf(double x, double a, double b, ParameterMemos *memos);

// P(X > x), computed directly (not as 1 - cdf).
double beta_sf(double x, double a, double b, ParameterMemos *memos);

// The density at x. At x = 0: +Inf for a < 1, b for a = 1, 0 for a > 1;
// at x = 1 the same with b in place of a and a in place of b.
double beta_pdf(double x, double a, double b, ParameterMemos *memos);

// The x with P(X <= x) = p.
double beta_ppf(double p, double a, double b, ParameterMemos *memos);

// The x with P(X > x) = q.
double beta_isf(double q, double a, double b, ParameterMemos *memos);

// P(F <= f) for F ~ F(d1, d2).
double fisherf_cdf(double f, double d1, double d2, ParameterMemos *memos);

// P(F > f), computed directly.
double fisherf_sf(double f, double d1, double d2, ParameterMemos *memos);

// The density at f. At f = 0: +Inf for d1 < 2, 1 for d1 = 2 (d2 finite or
// not), 0 for d1 > 2.
double fisherf_pdf(double f, double d1, double d2, ParameterMemos *memos);

// The f with P(F <= f) = p.
double fisherf_ppf(double p, double d1, double d2, ParameterMemos *memos);

// The f with P(F > f) = q.
double fisherf_isf(double q, double d1, double d2, ParameterMemos *memos);

// The beta quantile as both coordinates: x and y = 1 - x, the smaller of
// the two found directly and the other as its complement, for a target
// given as its lower tail p and upper tail q = 1 - p (one of them is the
// caller's probability, the other its complement; the smaller is the one
// solved for). 0 < p < 1, shapes finite and positive.
struct BetaQuantile {
    double x, y;
};
BetaQuantile beta_quantile(double p, double q, double a, double b, ParameterMemos *memos);

} // namespace dist

#endif
