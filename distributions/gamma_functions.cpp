// Distribution functions and densities of the gamma, chi-square and Poisson
// distributions (gamma_functions.hpp) on the tails and densities of
// gamma_density.hpp.
#include "gamma_functions.hpp"

#include "gamma_density.hpp"

#include <cmath>
#include <limits>

namespace dist {

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

bool gamma_parameters_ok(double a, double scale) { return a > 0.0 && a < kInf && scale > 0.0 && scale < kInf; }

bool poisson_mean_ok(double lambda) { return lambda >= 0.0 && lambda < kInf; }

// One tail of Gamma(a, scale) at x: 0 below the support, the limits at the
// ends, the tail of the unit gamma at x/scale between.
double gamma_tail_at(double x, double a, double scale, bool upper, ParameterMemos *memos) {
    if (!gamma_parameters_ok(a, scale) || std::isnan(x)) return kNaN;
    const double z = x / scale;
    if (!(z > 0.0)) return upper ? 1.0 : 0.0;
    if (z == kInf) return upper ? 0.0 : 1.0;
    return gamma_tail_value(a, z, upper, memos);
}

// P(N <= k) = Q(k + 1, lambda) and P(N > k) = P(k + 1, lambda) for a whole
// k >= 0 and lambda > 0, remembered by (k, lambda).
double poisson_lower_tail(double k, double lambda) { return gamma_tail_value(k + 1.0, lambda, true, nullptr); }
double poisson_upper_tail(double k, double lambda) { return gamma_tail_value(k + 1.0, lambda, false, nullptr); }

double poisson_tail_at(double x, double lambda, bool upper, ParameterMemos *memos) {
    if (!poisson_mean_ok(lambda) || std::isnan(x)) return kNaN;
    if (x < 0.0) return upper ? 1.0 : 0.0;
    if (x == kInf || lambda == 0.0) return upper ? 0.0 : 1.0;
    const double k = std::floor(x);
    if (upper) {
        return memos ? remembered(memos->poisson_upper, poisson_upper_tail, k, lambda) : poisson_upper_tail(k, lambda);
    }
    return memos ? remembered(memos->poisson_lower, poisson_lower_tail, k, lambda) : poisson_lower_tail(k, lambda);
}

} // namespace

double gamma_cdf(double x, double a, double scale, ParameterMemos *memos) {
    return gamma_tail_at(x, a, scale, false, memos);
}

double gamma_sf(double x, double a, double scale, ParameterMemos *memos) {
    return gamma_tail_at(x, a, scale, true, memos);
}

double gamma_pdf(double x, double a, double scale, ParameterMemos *memos) {
    if (!gamma_parameters_ok(a, scale) || std::isnan(x)) return kNaN;
    const double z = x / scale;
    if (z < 0.0 || z == kInf) return 0.0;
    if (z == 0.0) {
        if (a < 1.0) return kInf;
        return a == 1.0 ? 1.0 / scale : 0.0;
    }
    return unit_gamma_density(a, z, memos) / scale;
}

double chisquare_cdf(double x, double df, ParameterMemos *memos) { return gamma_cdf(x, 0.5 * df, 2.0, memos); }
double chisquare_sf(double x, double df, ParameterMemos *memos) { return gamma_sf(x, 0.5 * df, 2.0, memos); }
double chisquare_pdf(double x, double df, ParameterMemos *memos) { return gamma_pdf(x, 0.5 * df, 2.0, memos); }

double poisson_cdf(double x, double lambda, ParameterMemos *memos) { return poisson_tail_at(x, lambda, false, memos); }
double poisson_sf(double x, double lambda, ParameterMemos *memos) { return poisson_tail_at(x, lambda, true, memos); }

double poisson_pdf(double x, double lambda, ParameterMemos *memos) {
    if (!poisson_mean_ok(lambda) || std::isnan(x)) return kNaN;
    if (x < 0.0 || x == kInf || x != std::floor(x)) return 0.0;
    if (lambda == 0.0) return x == 0.0 ? 1.0 : 0.0;
    return poisson_mass(x, lambda, memos);
}

} // namespace dist
