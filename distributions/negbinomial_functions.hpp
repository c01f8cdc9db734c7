// The negative binomial distribution: the number of failures before the
// r-th success in independent trials that each succeed with probability p.
// Distribution function, survival function, probability mass, quantile and
// upper quantile, one point at a time (the kernels of the negbinomial_*
// plug-ins).
//
// Domain: r > 0 finite, 0 < p <= 1; p = 1 puts all mass at 0. Anything
// else (NaN included) gives NaN, as does a NaN argument. cdf and sf at x
// use floor(x) (cdf 0 and sf 1 below 0; cdf 1 and sf 0 at +Inf); the mass
// is that of whole x and 0 at any other x. ppf(p) is the smallest whole
// k >= 0 with P(X <= k) >= p, isf(q) the smallest with P(X > k) <= q;
// p or q outside [0, 1] gives NaN, ppf(0) = isf(1) = 0 and
// ppf(1) = isf(0) = +Inf (0 when p = 1).
//
// Methods. cdf and sf are the two tails of the incomplete beta ratio,
// P(X <= k) = I_p(r, k + 1) (negbinomial_tails of beta_family.hpp), the
// smaller one computed directly. The mass is C. Loader's saddle-point form,
// "Fast and accurate computation of binomial probabilities" (2000), applied
// to P(X = k) = r/(r + k) b(r; r + k, p), b the binomial mass: the
// deviances bd0 and the Stirling remainders carry the size of the
// parameters so that nothing overflows or cancels. The quantiles start from
// the Cornish-Fisher expansion to the skewness term and move by steps in
// the logarithm of the tail (slope taken from the mass) inside a bracket of
// counts checked on the exact tails, ending at the first count on the right
// side of the probability.
//
// memos: the running call's memories of parameter functions
// (parameter_memo.hpp), or null; results are bit for bit the same.
#ifndef DISTRIBUTIONS_NEGBINOMIAL_FUNCTIONS_HPP
#define DISTRIBUTIONS_NEGBINOMIAL_FUNCTIONS_HPP

namespace dist {

struct ParameterMemos;

// P(X <= x).
double negbinomial_cdf(double x, double r, double p, ParameterMemos *memos);

// P(X > x), computed directly.
double negbinomial_sf(double x, double r, double p, ParameterMemos *memos);

// P(X = x) for whole x >= 0, else 0.
double negbinomial_pdf(double x, double r, double p, ParameterMemos *memos);

// The smallest whole k >= 0 with P(X <= k) >= prob.
double negbinomial_ppf(double prob, double r, double p, ParameterMemos *memos);

// The smallest whole k >= 0 with P(X > k) <= q.
double negbinomial_isf(double q, double r, double p, ParameterMemos *memos);

} // namespace dist

#endif
