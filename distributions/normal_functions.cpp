/*
 * Gives the normal distribution's functions by moving x to the standard scale, z = (x - mu)/sigma,
 * or a standard quantile back by mu + sigma z, and handing the rest to the standard normal
 * routines. Each function checks its parameters first and returns NaN when mu is not finite or
 * sigma is not positive and finite. The memory pointer is ignored.
 */
#include "normal_functions.hpp"

#include "normal_cdf.hpp"
#include "standard_normal.hpp"

#include <cmath>
#include <limits>

namespace dist {

namespace {

bool valid_parameters(double mu, double sigma) { return std::isfinite(mu) && sigma > 0.0 && std::isfinite(sigma); }

} // namespace

double normal_cdf(double x, double mu, double sigma, ParameterMemos *) {
    if (!valid_parameters(mu, sigma)) return std::numeric_limits<double>::quiet_NaN();
    // By symmetry Phi(z) = Q(-z), so the lower tail is read as the upper tail at (mu - x)/sigma; x
    // = mu - 3 sigma becomes standard_normal_sf(3).
    return standard_normal_sf((mu - x) / sigma);
}

double normal_sf(double x, double mu, double sigma, ParameterMemos *) {
    if (!valid_parameters(mu, sigma)) return std::numeric_limits<double>::quiet_NaN();
    return standard_normal_sf((x - mu) / sigma);
}

double normal_pdf(double x, double mu, double sigma, ParameterMemos *) {
    if (!valid_parameters(mu, sigma)) return std::numeric_limits<double>::quiet_NaN();
    return standard_normal_pdf((x - mu) / sigma, 1.0 / sigma);
}

double normal_ppf(double p, double mu, double sigma, ParameterMemos *) {
    if (!valid_parameters(mu, sigma)) return std::numeric_limits<double>::quiet_NaN();
    return mu + sigma * standard_normal_lower_quantile(p);
}

double normal_isf(double q, double mu, double sigma, ParameterMemos *) {
    if (!valid_parameters(mu, sigma)) return std::numeric_limits<double>::quiet_NaN();
    return mu + sigma * standard_normal_upper_quantile(q);
}

} // namespace dist
