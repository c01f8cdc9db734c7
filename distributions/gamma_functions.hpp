// Distribution function, survival function, density (mass), quantile and
// upper quantile of the gamma, chi-square and Poisson distributions, one
// scalar function per plug-in, all of the form
//     double NAME(double x, double param..., ParameterMemos *memos)
// where memos holds the running slice's memories of parameter functions
// (parameter_memo.hpp) or is null; the result is bit for bit the same
// either way.
//
// Domains. gamma: shape a with 0 < a < Inf, scale with 0 < scale < Inf.
// chisquare: degrees of freedom df with 0 < df < Inf (the gamma with shape
// df/2 and scale 2). poisson: mean lambda with 0 <= lambda < Inf; lambda = 0
// is the point mass at 0. A parameter outside its domain, or any NaN
// argument, gives NaN; so does a probability outside [0, 1], and a shape
// above about 6.65e28 with x within rounding of it, where the incomplete
// gamma ratio has no accurate method.
//
// Points. x = -Inf and +Inf give the limits (cdf 0 and 1, sf 1 and 0, density
// 0). The gamma density at x = 0 is +Inf for a < 1, 1/scale for a = 1 and 0
// for a > 1. The Poisson functions take the count floor(x): cdf and sf are
// step functions, the mass is 0 at a non-integer x.
//
// Quantiles. ppf(p) is the smallest x with cdf(x) >= p and isf(q) the
// smallest x with sf(x) <= q; p = 0 and q = 1 give the lower end of the
// support (0), p = 1 and q = 0 the upper end (+Inf; 0 for Poisson mean 0).
// The continuous quantiles solve P(a, z) = p or Q(a, z) = q on whichever
// tail the probability names, so tail probabilities down to the smallest
// subnormal keep their relative accuracy in x. The Poisson quantiles are
// whole numbers decided by the library's own tails: a probability of at
// most 1/2 is compared with the tail it names (so poisson_ppf(poisson_cdf(k))
// gives back k wherever that cdf is at most 1/2, and likewise isf with sf),
// a larger one as its exact complement with the other tail.
//
// Accuracy: cdf and sf each to near full relative precision in its own tail
// (the incomplete gamma ratio of incomplete_gamma.hpp; tails below 1e-290 in
// log space down to the subnormal range); densities to a few units in the
// last place at moderate arguments and within about |ln f| ulps where the
// density is extreme; quantiles within the condition of the problem, about
// 1e-14 relative for shapes above 1 (docs/accuracy.md).
#ifndef DISTRIBUTIONS_GAMMA_FUNCTIONS_HPP
#define DISTRIBUTIONS_GAMMA_FUNCTIONS_HPP

#include "parameter_memo.hpp"

namespace dist {

// X ~ Gamma(shape a, scale): P(X <= x), P(X > x), the density, and the
// quantiles. x/scale is formed once; quantiles are the unit-scale ones times
// scale.
double gamma_cdf(double x, double a, double scale, ParameterMemos *memos);
double gamma_sf(double x, double a, double scale, ParameterMemos *memos);
double gamma_pdf(double x, double a, double scale, ParameterMemos *memos);
double gamma_ppf(double p, double a, double scale, ParameterMemos *memos);
double gamma_isf(double q, double a, double scale, ParameterMemos *memos);

// X ~ chi-square with df degrees of freedom: the gamma functions with shape
// df/2 and scale 2 (the halving and doubling are exact).
double chisquare_cdf(double x, double df, ParameterMemos *memos);
double chisquare_sf(double x, double df, ParameterMemos *memos);
double chisquare_pdf(double x, double df, ParameterMemos *memos);
double chisquare_ppf(double p, double df, ParameterMemos *memos);
double chisquare_isf(double q, double df, ParameterMemos *memos);

// N ~ Poisson(lambda): P(N <= floor(x)), P(N > floor(x)), P(N = x) (0 when x
// is not a whole number), and the whole-number quantiles.
double poisson_cdf(double x, double lambda, ParameterMemos *memos);
double poisson_sf(double x, double lambda, ParameterMemos *memos);
double poisson_pdf(double x, double lambda, ParameterMemos *memos);
double poisson_ppf(double p, double lambda, ParameterMemos *memos);
double poisson_isf(double q, double lambda, ParameterMemos *memos);

} // namespace dist

#endif
