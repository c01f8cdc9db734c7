// Quantiles of the gamma, chi-square and Poisson distributions
// (gamma_functions.hpp).
//
// Inverse incomplete gamma ratio: z with P(a, z) = p or Q(a, z) = q, solved
// on the tail the probability names (the smaller one, or the one the caller
// gave), in log space: g(z) = ln T(z) - ln t with T the tail of
// gamma_density.hpp, whose log stays exact below the underflow threshold.
// Starting values: from shape 10 Temme's asymptotic inversion (N. M. Temme,
// "Asymptotic inversion of incomplete gamma functions", Mathematics of
// Computation 58, 1992, 755-764); below, after A. R. DiDonato and A. H.
// Morris, "Computation of the incomplete gamma function ratios and their
// inverse", ACM TOMS 12(4), 1986, 377-393, section 5: the leading term
// z^a / Gamma(a + 1) of P for small z, the leading term
// z^(a-1) e^-z / Gamma(a) of Q for large z, and otherwise the
// Wilson-Hilferty cube of a normal quantile (E. B. Wilson and M. M.
// Hilferty, PNAS 17, 1931, 684-688). The iteration is Halley's on g
// (Newton's where the correction is large), in ln z for the lower tail and
// near zero (where ln P is close to linear in ln z) and in z far out in the
// upper tail (where ln Q is close to linear in z), kept inside a bracket
// that every evaluation narrows.
//
// Poisson: the smallest whole k with cdf(k) >= p (or sf(k) <= q), decided
// on the library's own tails (the one the probability names when it is at
// most 1/2, else the other against the exact complement), from a
// Cornish-Fisher start (the normal quantile with the skewness term of the
// Poisson cumulants) by a bracket that doubles outward and bisection on
// whole numbers.
#include "gamma_functions.hpp"

#include "gamma_density.hpp"
#include "incomplete_gamma.hpp"
#include "log_gamma.hpp"
#include "numeric_foundations.hpp"

#include <cmath>
#include <limits>

namespace dist {

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// Below this z the leading term of P is exact to rounding: the next term is
// z a/(a + 1) relative.
const double kLeadingTermOnly = 1e-280;

// Halley's steps converge cubically in g = ln(T/t): once |g| is below this,
// the step it gives leaves a mismatch near 1e-21, and the iteration ends
// with that step.
const double kLastMismatch = 1e-7;
const int kMaxSteps = 100;

// From this shape on the start is Temme's asymptotic inversion.
const double kTemmeFrom = 10.0;

// Tails from which the tail value itself (not only its log) has every digit.
const double kNormalTail = 1e-290;

// exp(-kNormalExp) is a normal double.
const double kNormalExp = 700.0;

double log_gamma_of(ParameterMemos *memos, double a) {
    return memos ? remembered(memos->log_gamma, log_gamma_positive, a) : log_gamma_positive(a);
}

// ln Gamma(1 + a), accurate in relative terms for small a too.
double log_gamma_one_plus_a(double a, ParameterMemos *memos) {
    if (a <= 1.25) return log_gamma_one_plus_of(memos, a);
    return log_gamma_of(memos, a) + std::log(a);
}

// The normal quantile to about 4.5e-4 for 0 < t < 1, enough for a start:
// Hastings's rational approximation (M. Abramowitz and I. A. Stegun,
// Handbook of Mathematical Functions, 1964, 26.2.23) of the tail's
// quantile, with the sign of t - 1/2.
double rough_normal_quantile(double t) {
    const double tail = t < 0.5 ? t : 1.0 - t;
    const double r = std::sqrt(-2.0 * std::log(tail));
    const double num = 2.515517 + r * (0.802853 + r * 0.010328);
    const double den = 1.0 + r * (1.432788 + r * (0.189269 + r * 0.001308));
    const double x = r - num / den;
    return t < 0.5 ? -x : x;
}

// 1 + c, Halley's divisor of the Newton step, or 1 (Newton's step) where
// the correction is too large to trust, far from the root.
double halley_denominator(double c) { return (c > -0.5 && c < 1.0) ? 1.0 + c : 1.0; }

// A point strictly inside (lo, hi), halving the bracket in ln z.
double inside(double lo, double hi, double z) {
    if (lo > 0.0 && hi < kInf) return std::sqrt(lo) * std::sqrt(hi);
    if (hi < kInf) return 0.0625 * hi;
    return lo > 0.0 ? 16.0 * lo : 16.0 * z;
}

// lambda > 0 with lambda - 1 - ln(lambda) = eta^2 / 2 on the side of 1 that
// the sign of eta gives: Temme's variable back to x/a, by Newton's method
// from the series near 1 or the asymptotic forms far from it.
double lambda_of_eta(double eta) {
    const double half_sq = 0.5 * eta * eta;
    double l;
    if (std::fabs(eta) < 1.0) {
        l = 1.0 + eta * (1.0 + eta * (1.0 / 3.0 + eta * (1.0 / 36.0 - eta / 270.0)));
    } else if (eta > 0.0) {
        l = 1.0 + half_sq + std::log1p(half_sq);
    } else {
        l = std::exp(-1.0 - half_sq);
    }
    for (int i = 0; i < 6; ++i) {
        const double f = x_minus_one_minus_log(l) - half_sq;
        const double step = f * l / (l - 1.0);
        if (!std::isfinite(step)) break;
        l = std::fmax(l - step, 0.1 * l);
        if (std::fabs(step) <= 1e-12 * l) break;
    }
    return l;
}

// The start of the iteration. From a = 10: Temme's uniform asymptotic
// inversion (N. M. Temme, "Asymptotic inversion of incomplete gamma
// functions", Mathematics of Computation 58, 1992, 755-764) to its first
// correction, eta = eta0 + eps1(eta0)/a with eta0 sqrt(a) the normal
// quantile and eps1(eta) = ln(eta / (lambda - 1)) / eta, x = a lambda(eta).
// Below: DiDonato and Morris's regions, simplified. log_p is ln of the
// lower tail probability (exact or from log1p(-q)).
double start_value(double a, double t, bool upper, double log_p, double lg1a, ParameterMemos *memos) {
    // Normal quantile of the lower tail probability.
    const double w = upper ? -rough_normal_quantile(t) : rough_normal_quantile(t);
    if (a >= kTemmeFrom) {
        const double eta0 = w / std::sqrt(a);
        const double l0 = lambda_of_eta(eta0);
        const double eps1 = std::fabs(eta0) < 1e-3 ? -1.0 / 3.0 + eta0 / 36.0 : std::log(eta0 / (l0 - 1.0)) / eta0;
        return a * lambda_of_eta(eta0 + eps1 / a);
    }
    const double c = 1.0 / (9.0 * a);
    const double base = 1.0 - c + w * std::sqrt(c);
    const double z_wh = base > 0.0 ? a * base * base * base : 0.0;
    if (!upper && a >= 1.0 && base > 0.1) return z_wh;
    const double z_small = std::exp((log_p + lg1a) / a); // P ~ z^a / Gamma(a + 1)
    if (!upper || (a < 1.0 && z_small <= a)) return z_small;
    // Far upper tail: z = L + (a - 1) ln z with L = -ln q - ln Gamma(a),
    // worth its logs only where q is far below the centre's.
    if (a >= 1.0 && -std::log(t) < 0.5 * a + 10.0) return z_wh;
    const double l = -std::log(t) - log_gamma_of(memos, a);
    double z_far = l > 1.0 ? l : 1.0;
    for (int i = 0; i < 4; ++i) z_far = std::fmax(l + (a - 1.0) * std::log(z_far), 0.5 * z_far);
    if (a < 1.0) return z_far;
    return z_far > 1.5 * a + 10.0 ? z_far : z_wh;
}

// z > 0 with P(a, z) = t (upper false) or Q(a, z) = t (upper true), for
// 0 < t < 1 and 0 < a < Inf; 0 where z underflows, NaN when the ratio fails.
double unit_gamma_quantile(double a, double t, bool upper, ParameterMemos *memos) {
    const double log_t = std::log(t);
    // ln of the lower tail probability, for the small-shape starts.
    const double log_p = a >= kTemmeFrom ? 0.0 : (upper ? std::log1p(-t) : log_t);
    const double lg1a = a >= kTemmeFrom ? 0.0 : log_gamma_one_plus_a(a, memos);
    // Only shapes below about 1.16 reach below the leading-term bound.
    if (a < 1.2) {
        const double u_small = (log_p + lg1a) / a;
        if (u_small < std::log(kLeadingTermOnly)) return std::exp(u_small);
    }
    double z = start_value(a, t, upper, log_p, lg1a, memos);
    if (!(z > 0.0) || z == kInf) z = a;
    double lo = 0.0, hi = kInf;
    for (int step = 0; step < kMaxSteps; ++step) {
        // The tail, with its log only where it is needed: far from the
        // target, and below the normal range where only the log is exact.
        GammaTail tail{gamma_tail_value(a, z, upper, memos), 0.0, true};
        if (std::isnan(tail.value)) return kNaN;
        const bool normal = tail.value >= kNormalTail;
        if (!normal) tail = gamma_tail(a, z, upper, memos);
        // Near the root ln(T/t) from the difference, which keeps digits
        // that ln T - ln t loses to the size of the logs.
        const bool near = normal && t >= kNormalTail && tail.value >= 0.5 * t && tail.value <= 2.0 * t;
        const double g = near ? std::log1p((tail.value - t) / t)
                              : (normal ? std::log(tail.value) : tail.log_value) - log_t;
        if (g == 0.0) return z;
        // The tail grows with z below (P) and shrinks above (Q).
        if ((g > 0.0) != upper) {
            hi = z;
        } else {
            lo = z;
        }
        // e = d ln T / d ln z = z f(z) / T; with d ln(z f)/d ln z = a - z it
        // gives g'' too, and Halley's step -(g/g') / (1 - g g'' / (2 g'^2)).
        const double log_zf = log_gamma_prefactor(a, z, memos);
        const double e = (normal && log_zf > -kNormalExp)
                             ? std::exp(log_zf) / tail.value
                             : std::exp(log_zf - (normal ? std::log(tail.value) : tail.log_value));
        double next;
        if (!upper) {
            const double du = -(g / e) / halley_denominator(-g * (a - z - e) / (2.0 * e));
            next = z + z * std::expm1(du);
        } else if (z > a) {
            next = z + (g * z / e) / halley_denominator(g * (a - z + e - 1.0) / (2.0 * e));
        } else {
            const double du = (g / e) / halley_denominator(g * (a - z + e) / (2.0 * e));
            next = z + z * std::expm1(du);
        }
        // The last step needed ends the iteration even at the edge of the
        // bracket, which noise in T may have moved.
        if (std::fabs(g) <= kLastMismatch || next == z) return next;
        if (!(next > lo && next < hi)) next = inside(lo, hi, z);
        z = next;
        if (hi - lo <= 4.0 * kEpsilon * lo) break;
    }
    return z;
}

bool gamma_parameters_ok(double a, double scale) { return a > 0.0 && a < kInf && scale > 0.0 && scale < kInf; }

// The unit-scale quantile at lower tail probability p (upper false) or
// upper tail probability q (upper true), on the smaller tail: 1 - t is
// exact for t >= 1/2.
double unit_quantile_either(double t, double a, bool upper, ParameterMemos *memos) {
    if (t <= 0.5) return unit_gamma_quantile(a, t, upper, memos);
    return unit_gamma_quantile(a, 1.0 - t, !upper, memos);
}

// The Poisson quantile: the smallest whole k >= 0 with reached(k) true,
// for a predicate that is monotone in k, from the start k0.
template <class Reached>
double smallest_count(double k0, Reached reached) {
    double lo, hi; // reached(lo) false (lo = -1 stands for below the support), reached(hi) true
    if (reached(k0)) {
        hi = k0;
        double stride = 1.0;
        lo = k0 - stride;
        while (lo >= 0.0 && reached(lo)) {
            hi = lo;
            stride *= 2.0;
            lo = std::fmax(hi - stride, -1.0);
        }
        if (lo < 0.0) lo = -1.0;
    } else {
        lo = k0;
        double stride = 1.0;
        hi = k0 + stride;
        while (!reached(hi)) {
            lo = hi;
            stride *= 2.0;
            hi = lo + stride;
            if (hi == kInf) return kInf;
        }
    }
    while (hi - lo > 1.0) {
        const double mid = std::floor(lo + 0.5 * (hi - lo));
        if (mid <= lo || mid >= hi) break;
        if (reached(mid)) {
            hi = mid;
        } else {
            lo = mid;
        }
    }
    return hi;
}

// Cornish-Fisher start for the Poisson quantile at the lower tail
// probability with normal quantile w: lambda + w sqrt(lambda) + (w^2 - 1)/6,
// less a half for the continuity of the count.
double poisson_start(double lambda, double w) {
    const double k = lambda + w * std::sqrt(lambda) + (w * w - 1.0) / 6.0 - 0.5;
    return k > 0.0 ? std::floor(k) : 0.0;
}

bool poisson_mean_ok(double lambda) { return lambda >= 0.0 && lambda < kInf; }

// The smallest whole k with P(N <= k) >= p (upper false, t = p) or with
// P(N > k) <= q (upper true, t = q), for 0 < t < 1 and lambda > 0. A
// probability above 1/2 is turned into the other tail's exact complement,
// 1 - t, so the comparison is always with a tail computed directly; below
// the normal range it is made between logs, which keep their digits where
// the tail's value has lost them.
double poisson_quantile(double t, double lambda, bool upper) {
    const double w = upper ? -rough_normal_quantile(t) : rough_normal_quantile(t);
    // compare_sf: reached(k) is P(N > k) <= target, else P(N <= k) >= target.
    const bool compare_sf = (t <= 0.5) == upper;
    const double target = t <= 0.5 ? t : 1.0 - t;
    const double log_target = std::log(target);
    bool failed = false;
    const double k = smallest_count(poisson_start(lambda, w), [&](double c) {
        // P(N <= c) = Q(c + 1, lambda), P(N > c) = P(c + 1, lambda).
        const GammaTail tail = gamma_tail(c + 1.0, lambda, !compare_sf, nullptr);
        if (!tail.ok || std::isnan(tail.value)) failed = true;
        if (failed) return true; // ends the search
        if (target >= kNormalTail) return compare_sf ? tail.value <= target : tail.value >= target;
        return compare_sf ? tail.log_value <= log_target : tail.log_value >= log_target;
    });
    return failed ? kNaN : k;
}

} // namespace

double gamma_ppf(double p, double a, double scale, ParameterMemos *memos) {
    if (!gamma_parameters_ok(a, scale) || !(p >= 0.0 && p <= 1.0)) return kNaN;
    if (p == 0.0) return 0.0;
    if (p == 1.0) return kInf;
    return unit_quantile_either(p, a, false, memos) * scale;
}

double gamma_isf(double q, double a, double scale, ParameterMemos *memos) {
    if (!gamma_parameters_ok(a, scale) || !(q >= 0.0 && q <= 1.0)) return kNaN;
    if (q == 1.0) return 0.0;
    if (q == 0.0) return kInf;
    return unit_quantile_either(q, a, true, memos) * scale;
}

double chisquare_ppf(double p, double df, ParameterMemos *memos) { return gamma_ppf(p, 0.5 * df, 2.0, memos); }
double chisquare_isf(double q, double df, ParameterMemos *memos) { return gamma_isf(q, 0.5 * df, 2.0, memos); }

double poisson_ppf(double p, double lambda, ParameterMemos *memos) {
    (void)memos;
    if (!poisson_mean_ok(lambda) || !(p >= 0.0 && p <= 1.0)) return kNaN;
    if (p == 0.0 || lambda == 0.0) return 0.0;
    if (p == 1.0) return kInf;
    return poisson_quantile(p, lambda, false);
}

double poisson_isf(double q, double lambda, ParameterMemos *memos) {
    (void)memos;
    if (!poisson_mean_ok(lambda) || !(q >= 0.0 && q <= 1.0)) return kNaN;
    if (q == 1.0 || lambda == 0.0) return 0.0;
    if (q == 0.0) return kInf;
    return poisson_quantile(q, lambda, true);
}

} // namespace dist
