#include "incbeta_methods.hpp"
#include "log_gamma.hpp"
#include "numeric_foundations.hpp"

#include <cmath>

namespace dist {

double beta_mean_distance(double a, double b, double x, double y) {
    // a + b = s + es exactly.
    const double s = a + b;
    const double bb = s - a;
    const double es = (a - (s - bb)) + (b - bb);
    if (a > b) {
        // (a + b) y - b, with s y = p + ep exactly.
        const double p = s * y;
        const double ep = std::fma(s, y, -p);
        return ((p - b) + ep) + es * y;
    }
    const double p = s * x;
    const double ep = std::fma(s, x, -p);
    return ((a - p) - ep) - es * x;
}

double beta_prefactor_scaled(int mu, double a, double b, double x, double y) {
    if (x == 0.0 || y == 0.0) return 0.0;
    const double a0 = min_of(a, b);
    if (a0 >= 8.0) {
        // Both parameters large: write x^a y^b around the mean x0 = a/(a + b)
        // as exp(-(a u + b v)) with u, v of the form e - ln(1 + e), small
        // and accurate near the mean, and Beta(a, b) by Stirling's formula.
        double h, x0, y0;
        if (a > b) {
            h = b / a;
            x0 = 1.0 / (1.0 + h);
            y0 = h / (1.0 + h);
        } else {
            h = a / b;
            x0 = h / (1.0 + h);
            y0 = 1.0 / (1.0 + h);
        }
        const double lambda = beta_mean_distance(a, b, x, y);
        double e = -lambda / a;
        const double u = std::fabs(e) <= 0.6 ? x_minus_log_one_plus(e) : e - std::log(x / x0);
        e = lambda / b;
        const double v = std::fabs(e) <= 0.6 ? x_minus_log_one_plus(e) : e - std::log(y / y0);
        const double expo = -(a * u + b * v);
        const double z = exp_sum(mu, expo);
        return 0.398942280401433 * std::sqrt(b * x0) * z * std::exp(-stirling_corr_diff(a, b));
    }

    // Logarithms of x and y, the one near 1 taken from the other's small value.
    double lnx, lny;
    if (x <= 0.375) {
        const double mx = -x;
        lnx = std::log(x);
        lny = log_one_plus(mx);
    } else if (y <= 0.375) {
        const double my = -y;
        lnx = log_one_plus(my);
        lny = std::log(y);
    } else {
        lnx = std::log(x);
        lny = std::log(y);
    }
    double z = a * lnx + b * lny;
    if (a0 >= 1.0) {
        const double e = z - log_beta(a, b);
        return exp_sum(mu, e);
    }

    // a0 < 1: 1/Beta(a, b) from Gamma values near 1 so that the small
    // parameter keeps its accuracy.
    double b0 = max_of(a, b);
    if (b0 >= 8.0) {
        const double u = log_gamma_one_plus(a0) + log_gamma_quotient(a0, b0);
        const double e = z - u;
        return a0 * exp_sum(mu, e);
    }
    if (b0 > 1.0) {
        // Reduce b0 to (1, 2] by Beta(a0, b0) = ((b0 - 1)/(a0 + b0 - 1)) Beta(a0, b0 - 1).
        double u = log_gamma_one_plus(a0);
        const int n = static_cast<int>(b0 - 1.0);
        if (n >= 1) {
            double c = 1.0;
            for (int i = 0; i < n; ++i) {
                b0 = b0 - 1.0;
                c = c * b0 / (a0 + b0);
            }
            u = std::log(c) + u;
        }
        z = z - u;
        b0 = b0 - 1.0;
        const double apb = a0 + b0;
        const double t = apb > 1.0 ? (1.0 + recip_gamma_minus_one(apb - 1.0)) / apb : 1.0 + recip_gamma_minus_one(apb);
        return a0 * exp_sum(mu, z) * (1.0 + recip_gamma_minus_one(b0)) / t;
    }

    // Both parameters at most 1.
    const double r = exp_sum(mu, z);
    if (zero_or_nan(r)) return r;
    const double apb = a + b;
    const double zz = apb > 1.0 ? (1.0 + recip_gamma_minus_one(a + b - 1.0)) / apb : 1.0 + recip_gamma_minus_one(apb);
    const double c = (1.0 + recip_gamma_minus_one(a)) * (1.0 + recip_gamma_minus_one(b)) / zz;
    return r * (a0 * c) / (1.0 + a0 / b0);
}

double beta_prefactor(double a, double b, double x, double y) {
    // exp_sum(0, e) is exp(e) exactly, so the unscaled prefactor is the
    // scaled one with mu = 0.
    return beta_prefactor_scaled(0, a, b, x, y);
}

} // namespace dist
