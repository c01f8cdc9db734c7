// Densities shared by the beta and F functions and their quantiles
// (beta_functions.hpp describes the methods).
#ifndef DISTRIBUTIONS_BETA_DENSITY_HPP
#define DISTRIBUTIONS_BETA_DENSITY_HPP

namespace dist {

struct ParameterMemos;

// ln(x^a y^b / Beta(a, b)) for finite a, b > 0, 0 < x < 1 and y = 1 - x,
// formed without underflow however small the prefactor is.
double log_beta_prefactor(double a, double b, double x, double y, ParameterMemos *memos);

// x^a y^b / Beta(a, b) divided by divisor > 0 (x y for the beta density,
// f for the F density), through the logarithm where the prefactor alone
// would underflow or lose digits as a subnormal.
double beta_prefactor_over(double a, double b, double x, double y, double divisor, ParameterMemos *memos);

// ln(z^(h-1) e^-z / Gamma(h)), the log density of Gamma(h), for finite
// h > 0 and z > 0 (Stirling's form with z/h - 1 - ln(z/h) from h = 8 on).
double log_gamma_density(double z, double h);

// The chi-square density with k > 0 (finite) degrees of freedom at w > 0
// (finite).
double chisquare_density(double w, double k);

} // namespace dist

#endif
