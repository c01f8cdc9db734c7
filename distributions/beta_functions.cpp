// Distribution functions, survival functions and densities of the beta and
// F distributions (beta_functions.hpp), and the densities the quantiles
// share (beta_density.hpp).
#include "beta_functions.hpp"

#include "beta_density.hpp"
#include "beta_family.hpp"
#include "incbeta_methods.hpp"
#include "incomplete_gamma.hpp"
#include "log_gamma.hpp"
#include "numeric_foundations.hpp"
#include "parameter_memo.hpp"

#include <cmath>
#include <limits>

namespace dist {

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kSmallestNormal = std::numeric_limits<double>::min();

// ln sqrt(2 pi) and sqrt(2 pi).
constexpr double kLnSqrt2Pi = 0.91893853320467274178;
constexpr double kSqrt2Pi = 2.5066282746310005024;

// Shapes from which a gamma density takes Stirling's form (the range of the
// Stirling coefficients of log_gamma.hpp).
constexpr double kStirlingShape = 8.0;

bool beta_shape_ok(double a) { return a > 0.0 && a < kInf; }
bool fisher_dof_ok(double d) { return d > 0.0; } // +Inf allowed, NaN not

// The density at an end of the support where the shape s sits on the
// power t^(s-1) and the other shape is other: +Inf, 1/Beta(1, other), or 0.
double density_at_end(double s, double other) {
    if (s < 1.0) return kInf;
    if (s == 1.0) return other;
    return 0.0;
}

// The tails of F at f >= 0 for valid degrees of freedom.
Tails fisher_tails_at(double f, double d1, double d2, ParameterMemos *memos) {
    if (f == kInf) return Tails{1.0, 0.0};
    return fisher_f_tails(f, d1, d2, memos);
}

} // namespace

double log_beta_prefactor(double a, double b, double x, double y, ParameterMemos *memos) {
    const double pre = beta_prefactor(a, b, x, y, memos);
    if (pre >= kSmallestNormal) return std::log(pre);
    // Below the normal range: scale by exp(mu), mu from a rough logarithm,
    // so that the prefactor comes out near 1 with full precision.
    const double rough = a * std::log(x) + b * std::log(y) - log_beta_of(memos, a, b);
    const double kMaxScale = 2.0e9; // beyond this, exp of the rough value is 0 many times over
    if (!(rough > -kMaxScale)) return rough;
    const int mu = static_cast<int>(-rough);
    const double scaled = beta_prefactor_scaled(mu, a, b, x, y, memos);
    if (!(scaled > 0.0) || scaled == kInf) return rough;
    return std::log(scaled) - mu;
}

double beta_prefactor_over(double a, double b, double x, double y, double divisor, ParameterMemos *memos) {
    const double pre = beta_prefactor(a, b, x, y, memos);
    if (pre >= kSmallestNormal) return pre / divisor;
    return std::exp(log_beta_prefactor(a, b, x, y, memos) - std::log(divisor));
}

double log_gamma_density(double z, double h) {
    if (h >= kStirlingShape) {
        // z^(h-1) e^-z / Gamma(h) = sqrt(h/(2 pi))/z exp(-h (r - 1 - ln r) - del(h)),
        // r = z/h, del the Stirling remainder: no cancellation for large h.
        const double del = poly_eval(kStirling, 1.0 / (h * h)) / h;
        return -h * x_minus_one_minus_log(z / h) - del + 0.5 * std::log(h) - kLnSqrt2Pi - std::log(z);
    }
    return (h - 1.0) * std::log(z) - z - log_gamma_positive(h);
}

double chisquare_density(double w, double k) {
    if (w == kInf) return 0.0;
    // The Gamma(k/2) density at w/2, halved.
    return 0.5 * std::exp(log_gamma_density(0.5 * w, 0.5 * k));
}

double beta_cdf(double x, double a, double b, ParameterMemos *memos) {
    if (std::isnan(x) || !beta_shape_ok(a) || !beta_shape_ok(b)) return kNaN;
    if (x <= 0.0) return 0.0;
    if (x >= 1.0) return 1.0;
    return lower_tail_or_nan(beta_tails(x, 1.0 - x, a, b, memos));
}

double beta_sf(double x, double a, double b, ParameterMemos *memos) {
    if (std::isnan(x) || !beta_shape_ok(a) || !beta_shape_ok(b)) return kNaN;
    if (x <= 0.0) return 1.0;
    if (x >= 1.0) return 0.0;
    return lower_tail_or_nan(swapped(beta_tails(x, 1.0 - x, a, b, memos)));
}

double beta_pdf(double x, double a, double b, ParameterMemos *memos) {
    if (std::isnan(x) || !beta_shape_ok(a) || !beta_shape_ok(b)) return kNaN;
    if (x < 0.0 || x > 1.0) return 0.0;
    if (x == 0.0) return density_at_end(a, b);
    if (x == 1.0) return density_at_end(b, a);
    const double y = 1.0 - x;
    if (min_of(a, b) < kStirlingShape) {
        // The power of the nearer end by pow, the other factor and 1/Beta
        // as one exponential of moderate size.
        const bool near_zero = x <= 0.5;
        const double t = near_zero ? x : y;
        const double st = near_zero ? a : b, so = near_zero ? b : a;
        const double power = std::pow(t, st - 1.0);
        const double v = power * std::exp((so - 1.0) * std::log1p(-t) - log_beta_of(memos, a, b));
        if (power >= kSmallestNormal && power < kInf && v >= kSmallestNormal && v < kInf) return v;
    }
    return beta_prefactor_over(a, b, x, y, x * y, memos);
}

double fisherf_cdf(double f, double d1, double d2, ParameterMemos *memos) {
    if (std::isnan(f) || !fisher_dof_ok(d1) || !fisher_dof_ok(d2)) return kNaN;
    if (f <= 0.0) return 0.0;
    return lower_tail_or_nan(fisher_tails_at(f, d1, d2, memos));
}

double fisherf_sf(double f, double d1, double d2, ParameterMemos *memos) {
    if (std::isnan(f) || !fisher_dof_ok(d1) || !fisher_dof_ok(d2)) return kNaN;
    if (f <= 0.0) return 1.0;
    return lower_tail_or_nan(swapped(fisher_tails_at(f, d1, d2, memos)));
}

double fisherf_pdf(double f, double d1, double d2, ParameterMemos *memos) {
    if (std::isnan(f) || !fisher_dof_ok(d1) || !fisher_dof_ok(d2)) return kNaN;
    if (f < 0.0 || f == kInf) return 0.0;
    if (d1 == kInf && d2 == kInf) return f == 1.0 ? kInf : 0.0; // all mass at 1
    if (f == 0.0) {
        // f^(d1/2 - 1) near 0: the density's end value with shape d1/2, whose
        // value at d1 = 2 is 1 whatever d2 is.
        if (d1 == 2.0) return 1.0;
        return density_at_end(0.5 * d1, 1.0);
    }
    if (d2 == kInf) {
        // F = chi2(d1)/d1.
        return d1 * chisquare_density(d1 * f, d1);
    }
    if (d1 == kInf) {
        // F = d2/W with W ~ chi2(d2): density of W at w = d2/f times w/f.
        const double w = d2 / f;
        return chisquare_density(w, d2) * w / f;
    }
    // With u = d1 f/(d2 + d1 f) ~ Beta(d1/2, d2/2), the F density is the
    // beta prefactor u^(d1/2) (1 - u)^(d2/2) / Beta(d1/2, d2/2) over f.
    const double a = 0.5 * d1, b = 0.5 * d2;
    const double denom = d2 + d1 * f;
    if (min_of(a, b) >= kStirlingShape && denom < kInf) {
        // The deviance form with the relative deviations of u and 1 - u from
        // their means taken from f itself, d2 (f - 1)/(d2 + d1 f) and
        // d1 (1 - f)/(d2 + d1 f): f - 1 is exact near the mean, where the
        // density is steep for many degrees of freedom and u would carry
        // the roundings of its own formation. The prefactor is
        // sqrt(a b / (2 pi n)) exp(-a D(du) - b D(dv) - del), n = a + b,
        // D(t) = t - ln(1 + t), del the Stirling remainders' difference.
        const double du = d2 * (f - 1.0) / denom, dv = d1 * (1.0 - f) / denom;
        const double e = -a * x_minus_log_one_plus(du) - b * x_minus_log_one_plus(dv) - stirling_corr_diff_of(memos, a, b);
        const double n = a + b;
        const double scale = std::sqrt(a / n) * std::sqrt(b) / kSqrt2Pi;
        return scale * std::exp(e) / f;
    }
    const BetaArgument arg = fisher_f_beta_argument(f, d1, d2);
    return beta_prefactor_over(0.5 * d1, 0.5 * d2, arg.y, arg.x, f, memos);
}

} // namespace dist
