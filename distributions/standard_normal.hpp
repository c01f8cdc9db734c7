// The standard normal density, and its quantiles from either tail
// probability. The quantiles by M. J. Wichura,
// "Algorithm AS 241: the percentage points of the normal distribution",
// Applied Statistics 37(3), 1988, 477-484 (PPND16: rational approximations
// of degree 7 in three regions, about 16 significant digits; coefficients
// from that paper). Each function works on the smaller of the two tail
// probabilities, so that a tail probability down to the smallest subnormal
// keeps its relative accuracy; the tail regions get one Newton step on the
// logarithm of the normal tail (error_function.hpp's scaled erfc).
#ifndef DISTRIBUTIONS_STANDARD_NORMAL_HPP
#define DISTRIBUTIONS_STANDARD_NORMAL_HPP

namespace dist {

// factor phi(z) = factor exp(-z^2/2)/sqrt(2 pi), with the rounding error
// of z^2 taken into account and no intermediate underflow, so that the
// result is accurate to a few ulps for every double z (0 beyond |z| = 40);
// NaN gives NaN. factor > 0 (1/sigma for a scaled density).
double standard_normal_pdf(double z, double factor = 1.0);

// P(Z > z). Beyond |z| = 2 (in the smaller tail) as
// erfcx(z/sqrt 2) exp(-z^2/2)/2 with the square's rounding error taken
// into account, so that the tail keeps its relative accuracy, a few ulps,
// until it underflows (z about 38.5); elsewhere erfc(z/sqrt 2)/2. NaN
// gives NaN.
double standard_normal_sf(double z);

// z with Phi(z) = p. 0 gives -Inf, 1 gives +Inf; outside [0, 1] or NaN
// gives NaN.
double standard_normal_lower_quantile(double p);

// z with 1 - Phi(z) = q (the same as -standard_normal_lower_quantile(q),
// which it is, bit for bit). 0 gives +Inf, 1 gives -Inf; outside [0, 1] or
// NaN gives NaN.
double standard_normal_upper_quantile(double q);

} // namespace dist

#endif
