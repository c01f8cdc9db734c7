#include "normal_functions.hpp"

#include "normal_cdf.hpp"

#include <cmath>
#include <limits>

namespace dist {

namespace {

bool valid_parameters(double mu, double sigma) { return std::isfinite(mu) && sigma > 0.0 && std::isfinite(sigma); }

} // namespace

double normal_cdf(double x, double mu, double sigma, ParameterMemos *) {
    if (!valid_parameters(mu, sigma)) return std::numeric_limits<double>::quiet_NaN();
    return special::normal_cdf((x - mu) / sigma);
}

} // namespace dist
