// Student's t distribution with df degrees of freedom: distribution
// function, survival function, density, quantile and upper quantile, one
// point at a time (the kernels of the studentt_* plug-ins).
//
// Domain: df > 0, df = +Inf included (the standard normal distribution);
// df NaN, zero or negative gives NaN. Every function gives NaN for a NaN
// argument. Infinite x gives the limits (cdf 0 or 1, sf 1 or 0, pdf 0).
// p or q outside [0, 1] gives NaN; ppf(0) = isf(1) = -Inf and
// ppf(1) = isf(0) = +Inf.
//
// Methods. cdf and sf are the two tails of the incomplete beta ratio
// (student_t_tails of beta_family.hpp; the point enters as
// x = df/(df + t^2), formed without overflow for |t| above 1e150).
// For df = +Inf the normal tails of standard_normal.hpp. The density is
// evaluated as C(df) (1 + t^2/df)^(-(df+1)/2) with the
// constant in log space (from df = 16 on by the Stirling remainders, so that
// it tends to 1/sqrt(2 pi) without cancellation). The quantiles start from
// G. W. Hill, "Algorithm 396: Student's t-quantiles", Communications of the
// ACM 13(10), 1970, 617-619 (for df >= 1), or from the leading term of the
// power series of the tail, I_x(a, b) ~ x^a/(a B(a, b)) (for df < 1), and
// are refined by Halley steps on the logarithm of the smaller tail (or of
// the central mass P(0 < T < t) near the median) against ln t, the form in
// which the tail is close to a straight line for small df and to a parabola
// for large df. df = 1 and df = 2 are taken in closed form, and from
// df = 1e7 on the quantile is Fisher's expansion in the normal quantile to
// the term in 1/df^4 (Abramowitz and Stegun 26.7.5).
//
// memos: the running call's memories of parameter functions
// (parameter_memo.hpp), or null; results are bit for bit the same.
#ifndef DISTRIBUTIONS_STUDENTT_FUNCTIONS_HPP
#define DISTRIBUTIONS_STUDENTT_FUNCTIONS_HPP

namespace dist {

struct ParameterMemos;

// P(T <= x).
double studentt_cdf(double x, double df, ParameterMemos *memos);

// P(T > x), computed directly (full relative accuracy in the upper tail).
double studentt_sf(double x, double df, ParameterMemos *memos);

// The density at x.
double studentt_pdf(double x, double df, ParameterMemos *memos);

// The x with P(T <= x) = p.
double studentt_ppf(double p, double df, ParameterMemos *memos);

// The x with P(T > x) = q; studentt_ppf(p) = 0 - studentt_isf(p) bit for
// bit.
double studentt_isf(double q, double df, ParameterMemos *memos);

} // namespace dist

#endif
