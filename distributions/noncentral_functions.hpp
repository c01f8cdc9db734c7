// Noncentral chi-square and noncentral F distributions to full double
// precision: distribution function, survival function, density, quantile
// and inverse survival function, one scalar function each.
//
// X ~ noncentral chi-square(k, lambda) is the Poisson mixture
//   P(X <= x) = sum_j w_j P(k/2 + j, x/2),   w_j = e^-mu mu^j / j!, mu = lambda/2,
// with P (and Q = 1 - P) the regularised incomplete gamma ratios; F ~
// noncentral F(d1, d2, lambda) is the same mixture of incomplete beta
// ratios, P(F <= f) = sum_j w_j I_x(d1/2 + j, d2/2), x = d1 f/(d2 + d1 f)
// (the noncentral beta distribution). Each tail is its own sum of the
// central tails of the same side (the upper one of Q or 1 - I values), so
// neither is formed as 1 minus the other. The sums follow C. G. Ding,
// "Algorithm AS 275: computing the non-central chi-squared distribution
// function", Applied Statistics 41(2), 1992, 478-482, and D. Benton and K.
// Krishnamoorthy, "Computing discrete mixtures of continuous distributions:
// noncentral chisquare, noncentral t and the distribution of the square of
// the sample multiple correlation coefficient", Computational Statistics &
// Data Analysis 43(2), 2003, 249-267: one central tail evaluated directly at
// a starting index, the neighbours from the one-term recurrences
// P(A + 1) = P(A) - h^A e^-h / Gamma(A + 1) and
// I_x(A + 1, b) = I_x(A, b) - x^A y^b / (A Beta(A, b)), the terms summed
// outward in both directions from near the largest term (details and the
// stopping bound in noncentral_mixture.hpp). The work grows like the square
// root of the noncentrality (the terms within some standard deviations of
// the Poisson mode). Densities are the mixtures of the central densities
// summed the same way; quantiles are Newton steps on ln(tail) in ln x inside
// a bracket (noncentral_quantile.cpp).
//
// Domains (anything else, and a NaN anywhere, gives NaN):
//   noncentral chi-square: 0 < k < +Inf, 0 <= lambda <= kMaxNoncentralSum;
//   noncentral F: 0 < d1 < +Inf, 0 < d2 <= +Inf, 0 <= lambda <= kMaxNoncentralSum.
// lambda = 0 is the central distribution; d2 = +Inf is the limit
// chi2(d1, lambda)/d1. Points: x <= 0 gives cdf 0, sf 1 (pdf 0 for x < 0);
// x = +Inf gives cdf 1, sf 0, pdf 0. Probabilities p, q outside [0, 1] give
// NaN; ppf(0) = isf(1) = 0 and ppf(1) = isf(0) = +Inf.
//
// memos: the running call's memories of parameter functions
// (parameter_memo.hpp), or null; the result is bit for bit the same.
#ifndef DISTRIBUTIONS_NONCENTRAL_FUNCTIONS_HPP
#define DISTRIBUTIONS_NONCENTRAL_FUNCTIONS_HPP

namespace dist {

struct ParameterMemos;

// Largest noncentrality the sums accept: about 1.4e6 terms at most, a few
// milliseconds per point.
constexpr double kMaxNoncentralSum = 1e10;

// P(X <= x), P(X > x), the density, and the quantiles for X ~ noncentral
// chi-square with k degrees of freedom and noncentrality lambda. The pdf at
// x = 0 is +Inf for k < 2, e^(-lambda/2)/2 for k = 2 and 0 for k > 2.
double noncentralchi2_cdf(double x, double k, double lambda, ParameterMemos *memos);
double noncentralchi2_sf(double x, double k, double lambda, ParameterMemos *memos);
double noncentralchi2_pdf(double x, double k, double lambda, ParameterMemos *memos);
// The x with P(X <= x) = p (ppf) or P(X > x) = q (isf), solved on whichever
// tail is the smaller, to about the accuracy of that tail in x.
double noncentralchi2_ppf(double p, double k, double lambda, ParameterMemos *memos);
double noncentralchi2_isf(double q, double k, double lambda, ParameterMemos *memos);

// The same for F ~ noncentral F with d1 numerator and d2 denominator degrees
// of freedom and noncentrality lambda. The pdf at x = 0 is +Inf for d1 < 2,
// e^(-lambda/2) for d1 = 2 and 0 for d1 > 2.
double noncentralf_cdf(double x, double d1, double d2, double lambda, ParameterMemos *memos);
double noncentralf_sf(double x, double d1, double d2, double lambda, ParameterMemos *memos);
double noncentralf_pdf(double x, double d1, double d2, double lambda, ParameterMemos *memos);
double noncentralf_ppf(double p, double d1, double d2, double lambda, ParameterMemos *memos);
double noncentralf_isf(double q, double d1, double d2, double lambda, ParameterMemos *memos);

} // namespace dist

#endif
