#include "negbinomial_functions.hpp"

#include "beta_family.hpp"
#include "log_gamma.hpp"
#include "parameter_memo.hpp"
#include "standard_normal.hpp"

#include "constants.hpp"

#include <cmath>
#include <limits>

namespace dist {

namespace {

const double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// From here on the Stirling remainder comes from kStirling (the range of
// DiDonato and Morris's fit); below, from the recurrence up to it.
constexpr double kStirlingFrom = 8.0;
// bd0 takes its series where |x - m| < kBd0Series (x + m) (Loader).
constexpr double kBd0Series = 0.1;
// Counts from here on are no longer all whole doubles apart: the search
// stops refining there.
constexpr double kLargestCount = 9007199254740992.0; // 2^53
constexpr int kMaxEvaluations = 400;

bool valid(double r, double p) { return r > 0.0 && r < kInf && p > 0.0 && p <= 1.0; }

// Loader's stirlerr: ln Gamma(x + 1) - (x + 1/2) ln x + x - ln sqrt(2 pi),
// the remainder of Stirling's formula, x > 0.
double stirling_remainder(double x) {
    double shift = 0.0;
    // del(x) = del(x + 1) + (x + 1/2) ln(1 + 1/x) - 1.
    while (x < kStirlingFrom) {
        shift += (x + 0.5) * std::log1p(1.0 / x) - 1.0;
        x += 1.0;
    }
    const double t = 1.0 / (x * x);
    const double *c = kStirling;
    return shift + (((((c[5] * t + c[4]) * t + c[3]) * t + c[2]) * t + c[1]) * t + c[0]) / x;
}

// Loader's deviance bd0(x, m) = x ln(x/m) + m - x, x >= 0, m > 0, by its
// series in v = (x - m)/(x + m) where the closed form cancels.
double deviance(double x, double m) {
    const double d = x - m;
    if (std::fabs(d) < kBd0Series * (x + m)) {
        const double v = d / (x + m);
        const double v2 = v * v;
        double s = d * v;
        double ej = 2.0 * x * v;
        for (int j = 1; j < 1000; ++j) {
            ej *= v2;
            const double s1 = s + ej / (2 * j + 1);
            if (s1 == s) return s1;
            s = s1;
        }
        return s;
    }
    return x * std::log(x / m) + m - x;
}

// P(X = k), k whole >= 1, p < 1: r/(r + k) times the binomial mass of r
// successes in n = r + k trials, in Loader's saddle-point form
// exp(stirlerr(n) - stirlerr(r) - stirlerr(k) - bd0(r, np) - bd0(k, nq))
// sqrt(n/(2 pi r k)), the factor r/n folded into the square root.
double mass(double k, double r, double p, double q) {
    const double n = r + k;
    const double lc = stirling_remainder(n) - stirling_remainder(r) - stirling_remainder(k) - deviance(r, n * p) -
                      deviance(k, n * q);
    return std::exp(lc) * std::sqrt((r / n) / (special::kTwoPi * k));
}

double mass_at(double k, double r, double p, double q) {
    if (k == 0.0) return std::pow(p, r);
    if (q == 0.0) return 0.0;
    return mass(k, r, p, q);
}

// Both tails at the count floor(x).
Tails tails_at(double x, double r, double p, ParameterMemos *memos) {
    if (x < 0.0) return Tails{0.0, 1.0};
    if (x == kInf || p == 1.0) return Tails{1.0, 0.0};
    return negbinomial_tails(std::floor(x), r, p, 1.0 - p, memos);
}

// The smallest whole k >= 0 with P(X <= k) >= lower (use_upper false) or
// with P(X > k) <= upper (use_upper true), 0 < lower, upper < 1 and
// lower + upper = 1 up to the rounding of the one not given exactly.
double quantile(double lower, double upper, bool use_upper, double r, double p, ParameterMemos *memos) {
    const double q = 1.0 - p;
    // Cornish-Fisher: mean + sd (z + skewness (z^2 - 1)/6).
    const double z = use_upper ? standard_normal_upper_quantile(upper) : standard_normal_lower_quantile(lower);
    const double mean = r * q / p;
    const double sd = std::sqrt(r * q) / p;
    const double skew = (2.0 - p) / std::sqrt(r * q);
    double k = std::floor(mean + sd * (z + skew * (z * z - 1.0) / 6.0));
    if (!(k >= 0.0)) k = 0.0;
    if (k > kLargestCount) k = kLargestCount;
    const double log_target = std::log(use_upper ? upper : lower);
    double bad = -1.0, good = kInf; // the largest count known short, the smallest known enough
    for (int i = 0; i < kMaxEvaluations; ++i) {
        const Tails t = negbinomial_tails(k, r, p, q, memos);
        if (!t.ok()) return kNaN;
        const bool enough = use_upper ? t.upper <= upper : t.lower >= lower;
        if (enough) good = k; else bad = k;
        if (good == bad + 1.0 || good == 0.0 || bad >= kLargestCount) break;
        // A step in the logarithm of the tail, its slope per count from the
        // mass at the edge of the tail.
        double step;
        if (use_upper) {
            const double h = mass_at(k + 1.0, r, p, q) / t.upper;
            step = (std::log(t.upper) - log_target) / -std::log1p(-std::fmin(h, 0.5));
        } else {
            const double h = mass_at(k, r, p, q) / t.lower;
            step = (log_target - std::log(t.lower)) / -std::log1p(-std::fmin(h, 0.5));
        }
        double next = std::floor(k + step + 0.5);
        if (!(next > bad && next < good)) {
            // Outside the bracket (or no step): halve it, or widen it upward.
            next = good == kInf ? 2.0 * k + 1.0 : std::floor(0.5 * (bad + good));
        }
        if (next == k) next = enough ? k - 1.0 : k + 1.0;
        if (next > kLargestCount) next = std::fmax(kLargestCount, bad + 1.0);
        k = next;
    }
    return good;
}

} // namespace

double negbinomial_cdf(double x, double r, double p, ParameterMemos *memos) {
    if (!valid(r, p) || std::isnan(x)) return kNaN;
    const double k = std::floor(x);
    auto lower = [memos](double count, double rr, double pp) {
        return lower_tail_or_nan(tails_at(count, rr, pp, memos));
    };
    // Counts recur along an array: each distinct one is evaluated once.
    return memos ? remembered(memos->negbinomial_lower, lower, k, r, p) : lower(k, r, p);
}

double negbinomial_sf(double x, double r, double p, ParameterMemos *memos) {
    if (!valid(r, p) || std::isnan(x)) return kNaN;
    const double k = std::floor(x);
    auto upper = [memos](double count, double rr, double pp) {
        return lower_tail_or_nan(swapped(tails_at(count, rr, pp, memos)));
    };
    return memos ? remembered(memos->negbinomial_upper, upper, k, r, p) : upper(k, r, p);
}

double negbinomial_pdf(double x, double r, double p, ParameterMemos *) {
    if (!valid(r, p) || std::isnan(x)) return kNaN;
    if (x < 0.0 || x == kInf || x != std::floor(x)) return 0.0;
    return mass_at(x, r, p, 1.0 - p);
}

double negbinomial_ppf(double prob, double r, double p, ParameterMemos *memos) {
    if (!valid(r, p) || !(prob >= 0.0 && prob <= 1.0)) return kNaN;
    if (prob == 0.0 || p == 1.0) return 0.0;
    if (prob == 1.0) return kInf;
    // Compared on the tail that holds the probability exactly: prob itself
    // below 1/2, 1 - prob (exact from 1/2 on) above.
    const bool use_upper = prob >= 0.5;
    return quantile(prob, 1.0 - prob, use_upper, r, p, memos);
}

double negbinomial_isf(double q, double r, double p, ParameterMemos *memos) {
    if (!valid(r, p) || !(q >= 0.0 && q <= 1.0)) return kNaN;
    if (q == 1.0 || p == 1.0) return 0.0;
    if (q == 0.0) return kInf;
    const bool use_upper = q <= 0.5;
    return quantile(1.0 - q, q, use_upper, r, p, memos);
}

} // namespace dist
