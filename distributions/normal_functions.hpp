// The normal distribution with mean mu and standard deviation sigma,
// element by element, in the form of the element-wise plug-ins: every
// function takes the running slice's memories of parameter functions
// (unused here) and gives NaN for a NaN argument or a parameter outside its
// domain (mu finite; 0 < sigma < Inf). p or q outside [0, 1] gives NaN;
// ppf(0) = isf(1) = -Inf, ppf(1) = isf(0) = +Inf.
//
// The quantiles are mu + sigma z with z from M. J. Wichura's AS 241
// (standard_normal.hpp) on the tail probability the caller gives, so that
// isf(q) keeps its relative accuracy for q down to the smallest subnormal.
#ifndef DISTRIBUTIONS_NORMAL_FUNCTIONS_HPP
#define DISTRIBUTIONS_NORMAL_FUNCTIONS_HPP

#include "parameter_memo.hpp"

namespace dist {

// P(X <= x) = Phi((x - mu)/sigma), with relative accuracy in the lower tail
// until it underflows; x = -Inf gives 0, x = +Inf gives 1.
double normal_cdf(double x, double mu, double sigma, ParameterMemos *memos);

// P(X > x), computed directly: relative accuracy in the upper tail until it
// underflows.
double normal_sf(double x, double mu, double sigma, ParameterMemos *memos);

// The density at x; 0 at infinite x.
double normal_pdf(double x, double mu, double sigma, ParameterMemos *memos);

// The x with P(X <= x) = p.
double normal_ppf(double p, double mu, double sigma, ParameterMemos *memos);

// The x with P(X > x) = q.
double normal_isf(double q, double mu, double sigma, ParameterMemos *memos);

} // namespace dist

#endif
