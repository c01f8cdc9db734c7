// Quantiles of the noncentral chi-square and F distributions: Newton steps
// on ln(tail) in ln x, the tail being whichever of P(X <= x) = p and
// P(X > x) = q is the smaller, kept inside a bracket that every evaluation
// narrows; a step that would leave the bracket (or a tail that underflows)
// is replaced by a bisection of the bracket in ln x, or, before the bracket
// is closed, by a doubling step outward. Newton's step in the logarithms
// takes the power-law tails (ln tail nearly linear in ln x) in one or two
// steps and converges quadratically near the root.
//
// Starting values: Patnaik's two-moment chi-square approximation of the
// noncentral chi-square, c chi2(nu) with c = (k + 2 lambda)/(k + lambda),
// nu = (k + lambda)^2/(k + 2 lambda) (P. B. Patnaik, "The non-central chi2-
// and F-distributions and their applications", Biometrika 36, 1949,
// 202-232), with the chi-square quantile of Wilson and Hilferty (1931); for
// a small lower tail the leading term e^-mu (x/2)^(k/2)/Gamma(k/2 + 1) of the
// sum solved for x. The F quantile starts from the chi-square one over d1.
#include "noncentral_functions.hpp"

#include "noncentral_sides.hpp"
#include "normal_quantile.hpp"

#include <cmath>

namespace dist {

namespace {

using noncentral_detail::chi2_parameters_ok;
using noncentral_detail::chi2_tail_density;
using noncentral_detail::f_parameters_ok;
using noncentral_detail::f_tail_density;
using noncentral_detail::TailDensity;
using noncentral_detail::kInfinity;
using noncentral_detail::nan_value;

constexpr int kMaxSteps = 400;
constexpr double kLargest = std::numeric_limits<double>::max();
// A Newton step of at most this relative size ends the search: the
// convergence is quadratic, so the step's own error, of the order of its
// square times the curvature of ln(tail) in ln x over its slope (about 1/2
// in a far upper tail), is near rounding.
constexpr double kConverged = 1e-8;
// Relative width at which a bracket counts as closed.
constexpr double kBracketClosed = 4.0 * kEpsilon;

// The x > 0 with tail(x) = target, 0 < target <= 1/2; tail is the upper
// tail (falling in x) when upper, else the lower. both(x) gives the tail and
// the density (the derivative's magnitude) at x. NaN when the tail
// evaluation fails.
template <class Both>
double solve_tail(Both both, double target, bool upper, double guess) {
    const double log_target = std::log(target);
    double lo = 0.0, hi = kInfinity; // bracket in x
    double x = guess > 0.0 && guess < kInfinity ? guess : 1.0;
    double outward = 1.0; // ln x step while the bracket is open on one side
    for (int step = 0; step < kMaxSteps; ++step) {
        const TailDensity at = both(x);
        const double v = at.tail;
        if (std::isnan(v)) return nan_value();
        if (v == target) return x;
        // Lower tail: too large a value means x lies above the root.
        if ((v > target) != upper) hi = x; else lo = x;
        double next = nan_value();
        double move = nan_value();
        if (v > 0.0) {
            const double slope = (upper ? -1.0 : 1.0) * x * at.density / v; // d ln(tail)/d ln x
            move = -(std::log(v) - log_target) / slope;
            if (std::isfinite(move)) {
                next = x * std::exp(move);
                if (!(next > lo && next < hi)) next = nan_value();
            }
        }
        if (std::isnan(next)) {
            if (lo > 0.0 && hi < kInfinity) {
                // Bisection, in ln x when the bracket spans more than a factor 2.
                next = hi > 2.0 * lo ? std::sqrt(lo) * std::sqrt(hi) : lo + 0.5 * (hi - lo);
            } else if (hi < kInfinity) {
                next = x * std::exp(-outward);
                if (lo == 0.0 && !(next > 0.0)) return 0.0; // below the smallest double
                outward *= 2.0;
            } else {
                // Beyond the largest double the quantile rounds to +Inf.
                if (x == kLargest) return kInfinity;
                next = x * std::exp(outward);
                outward *= 2.0;
                if (!(next < kLargest)) next = kLargest;
            }
            move = nan_value();
        }
        if (std::fabs(move) <= kConverged) return next;
        if (hi < kInfinity && hi - lo <= kBracketClosed * hi) return lo + 0.5 * (hi - lo);
        if (next == x) return x;
        x = next;
    }
    return x;
}

// Patnaik's approximation of the quantile: the lower tail equal to target
// (upper false) or the upper one.
double chi2_guess(double target, double k, double lambda, bool upper) {
    const double c = (k + 2.0 * lambda) / (k + lambda);
    const double nu = (k + lambda) * (k + lambda) / (k + 2.0 * lambda);
    const double z0 = special::gaussquant(target); // below the median: negative
    const double z = upper ? -z0 : z0;
    const double s = 2.0 / (9.0 * nu);
    const double base = 1.0 - s + z * std::sqrt(s);
    if (base > 0.1) return c * nu * base * base * base;
    // Small lower tail: e^-mu h^a / Gamma(a + 1) = target, h = x/2, a = k/2.
    const double a = 0.5 * k;
    const double log_h = (std::log(target) + 0.5 * lambda + std::lgamma(a + 1.0)) / a;
    const double x = 2.0 * std::exp(log_h);
    return x > 0.0 ? x : 1e-300;
}

double chi2_quantile(double target, double k, double lambda, bool upper, ParameterMemos *memos) {
    auto both = [k, lambda, upper, memos](double x) { return chi2_tail_density(x, k, lambda, upper, memos); };
    return solve_tail(both, target, upper, chi2_guess(target, k, lambda, upper));
}

double f_quantile(double target, double d1, double d2, double lambda, bool upper, ParameterMemos *memos) {
    auto both = [d1, d2, lambda, upper, memos](double x) { return f_tail_density(x, d1, d2, lambda, upper, memos); };
    return solve_tail(both, target, upper, chi2_guess(target, d1, lambda, upper) / d1);
}

// The probability argument's own cases: NaN outside [0, 1]; the ends of the
// support at 0 and 1. Returns true with the result in *out when settled.
bool probability_settled(double p, bool from_upper, double *out) {
    if (!(p >= 0.0 && p <= 1.0)) {
        *out = nan_value();
        return true;
    }
    if (p == 0.0) {
        *out = from_upper ? kInfinity : 0.0;
        return true;
    }
    if (p == 1.0) {
        *out = from_upper ? 0.0 : kInfinity;
        return true;
    }
    return false;
}

} // namespace

double noncentralchi2_ppf(double p, double k, double lambda, ParameterMemos *memos) {
    if (!chi2_parameters_ok(k, lambda)) return nan_value();
    double r;
    if (probability_settled(p, false, &r)) return r;
    return p <= 0.5 ? chi2_quantile(p, k, lambda, false, memos) : chi2_quantile(1.0 - p, k, lambda, true, memos);
}

double noncentralchi2_isf(double q, double k, double lambda, ParameterMemos *memos) {
    if (!chi2_parameters_ok(k, lambda)) return nan_value();
    double r;
    if (probability_settled(q, true, &r)) return r;
    return q <= 0.5 ? chi2_quantile(q, k, lambda, true, memos) : chi2_quantile(1.0 - q, k, lambda, false, memos);
}

double noncentralf_ppf(double p, double d1, double d2, double lambda, ParameterMemos *memos) {
    if (!f_parameters_ok(d1, d2, lambda)) return nan_value();
    double r;
    if (probability_settled(p, false, &r)) return r;
    return p <= 0.5 ? f_quantile(p, d1, d2, lambda, false, memos) : f_quantile(1.0 - p, d1, d2, lambda, true, memos);
}

double noncentralf_isf(double q, double d1, double d2, double lambda, ParameterMemos *memos) {
    if (!f_parameters_ok(d1, d2, lambda)) return nan_value();
    double r;
    if (probability_settled(q, true, &r)) return r;
    return q <= 0.5 ? f_quantile(q, d1, d2, lambda, true, memos) : f_quantile(1.0 - q, d1, d2, lambda, false, memos);
}

} // namespace dist
