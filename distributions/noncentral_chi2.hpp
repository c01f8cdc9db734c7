// Noncentral chi-square tails as a Poisson mixture of central chi-square
// distribution functions,
//   P(X <= x) = sum over j >= 0 of e^-L L^j / j! * P(chi2(df + 2j) <= x),
// L = pnonc/2, summed outward from the term of largest Poisson weight with
// the central values obtained from their neighbours by recurrence. Each
// direction stops once a bound on the terms it leaves out, from the
// log-concavity of the terms, is below the tolerance.
#ifndef DISTRIBUTIONS_NONCENTRAL_CHI2_HPP
#define DISTRIBUTIONS_NONCENTRAL_CHI2_HPP

#include "tails.hpp"

namespace dist {

// Largest noncentrality for which the sum is formed; above it (and for
// +Inf) both tails are NaN. The number of terms grows like the square root
// of the noncentrality.
constexpr double kMaxNoncentrality = 1e13;

// P(X <= x) and its complement, to a relative tolerance of about 1e-5 of the
// lower tail (absolute 1e-20 when it is below that). x <= 0 or NaN gives
// (0, 1), x = +Inf gives (1, 0); pnonc <= 1e-10 (or NaN) gives the central
// chi-square tails. A failure of the central chi-square gives failed tails.
Tails noncentral_chi2_tails(double x, double df, double pnonc);

} // namespace dist

#endif
