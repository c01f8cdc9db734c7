// Building blocks of the gamma and Poisson functions (gamma_functions.hpp):
// the gamma density and the Poisson mass without overflow or cancellation
// for large parameters, and the two tails of the unit gamma distribution in
// log space, which stay accurate below the underflow threshold.
//
// Large-parameter densities use the saddle-point form of C. Loader, "Fast
// and accurate computation of binomial probabilities" (2000): with the
// deviance bd0(a, z) = a ln(a/z) + z - a, formed without cancellation, and
// the Stirling remainder del(a) = ln Gamma(a) - (a - 1/2) ln a + a - ln(2 pi)/2,
//     z^a e^-z / Gamma(a) = sqrt(a / (2 pi)) exp(-del(a) - bd0(a, z)),
//     lambda^k e^-lambda / k! = exp(-del(k) - bd0(k, lambda)) / sqrt(2 pi k).
// del(a) from a = 10 is the Stirling series of log_gamma.hpp; del(k) below
// is tabulated (mpmath, 40 digits).
#ifndef DISTRIBUTIONS_GAMMA_DENSITY_HPP
#define DISTRIBUTIONS_GAMMA_DENSITY_HPP

#include "parameter_memo.hpp"

namespace dist {

// bd0(a, z) = a ln(a/z) + z - a >= 0 for a > 0, z > 0, to a few ulps:
// Loader's series in v = (a - z)/(a + z) near a = z, log1p of the exact
// difference within a factor 2, the plain form beyond.
double gamma_deviance(double a, double z);

// del(a) = ln Gamma(a) - (a - 1/2) ln a + a - ln(2 pi)/2 for a >= 10, or a
// whole number from 1.
double stirling_remainder(double a);

// ln(z^a e^-z / Gamma(a)) for a > 0, z > 0: the log of z times the unit
// gamma density.
double log_gamma_prefactor(double a, double z, ParameterMemos *memos);

// z^(a-1) e^-z / Gamma(a) for a > 0, z > 0 (finite).
double unit_gamma_density(double a, double z, ParameterMemos *memos);

// lambda^k e^-lambda / k! for a whole k >= 0 and lambda > 0.
double poisson_mass(double k, double lambda, ParameterMemos *memos);

// One tail of the unit gamma distribution at z > 0: P(a, z) (upper false)
// or Q(a, z) (upper true), with its natural log. Tails below 1e-290,
// which the ratio underflows, come from a series (P) or Legendre's
// continued fraction (Q) times the prefactor in log space. ok is false
// when the ratio fails (a above about 6.65e28 with z near a).
struct GammaTail {
    double value;
    double log_value;
    bool ok;
};
GammaTail gamma_tail(double a, double z, bool upper, ParameterMemos *memos);

// gamma_tail(a, z, upper, memos).value without the log (NaN on failure).
double gamma_tail_value(double a, double z, bool upper, ParameterMemos *memos);

} // namespace dist

#endif
