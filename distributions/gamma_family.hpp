// Lower and upper tails of the gamma (unit scale), chi-square and Poisson
// distributions through the incomplete gamma ratio, both tails returned so
// that the caller can take the smaller one without cancellation.
#ifndef DISTRIBUTIONS_GAMMA_FAMILY_HPP
#define DISTRIBUTIONS_GAMMA_FAMILY_HPP

#include "tails.hpp"

namespace dist {

// X ~ Gamma(shape a, scale 1): P(X <= x) and P(X > x). x <= 0 or NaN gives
// (0, 1). A failure of the ratio (a negative or NaN shape, or an extreme
// large shape) gives failed tails.
Tails gamma_tails(double x, double a);

// X ~ chi-square with df degrees of freedom: the gamma tails at x/2 with
// shape df/2.
Tails chisquare_tails(double x, double df);

// N ~ Poisson(lambda): P(N <= s) = Q(s + 1, lambda) and P(N > s). The count
// is not rounded: a fractional s interpolates continuously. s below -1 or
// NaN gives failed tails.
Tails poisson_tails(double s, double lambda);

} // namespace dist

#endif
