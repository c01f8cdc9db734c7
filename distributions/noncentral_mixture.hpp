// The Poisson-weighted sums behind the noncentral distributions
// (noncentral_functions.hpp): sum_j w_j V(A0 + j), w_j = e^-mu mu^j / j!,
// where V is the lower or the upper tail of a central distribution whose
// shape A steps by one. The central side supplies
//   direct(A)      both tails at shape A, each to full relative accuracy;
//   drop(A)        lower(A) - lower(A + 1) = upper(A + 1) - upper(A) > 0;
//   drop_ratio(A)  drop(A + 1) / drop(A), as ratio_numerator(A) / ratio_denominator(A);
//   lower_ratio_cap()  a bound on lower(A + 1)/lower(A) for every A when the
//                  lower tail is not log-concave in A, else 1 (below).
//
// Summation (Ding 1992; Benton and Krishnamoorthy 2003): the central tail
// is evaluated directly at a starting index s near the largest term, and
// the sum runs upward and downward from there with the tails of the
// neighbouring indices from the drop recurrence and the weights from
// w_(j+1) = w_j mu/(j + 1).
//
// Stopping bound. Where the central tail is log-concave in the shape (the
// gamma side in both tails, the beta side's upper tail, and its lower tail
// for b >= 1: the ratio V(A + 1)/V(A) is 1 -+ drop(A)/V(A), and drop/V is
// monotone in A by the hypergeometric series of V/drop), the terms
// t_j = w_j V_j are log-concave, so the ratio t_(j+1)/t_j falls with j.
// Once a direction has passed the largest term, its last ratio r < 1 bounds
// every later one and the terms it leaves out add at most t r/(1 - r). On
// the beta side's lower tail with b < 1 the tail ratio is at most x (the
// limit of 1 - drop/V), so the later terms fall at least by mu x/(j + 1)
// upward; downward the tail is at most 1 and the weights left below j add at
// most w_j min(j, r/(1 - r)), r = j/mu. Each direction stops when its bound
// is below kNeglect of the sum.
//
// Cancellation. In one direction each tail is formed by subtraction (the
// lower tail upward, the upper tail downward), which loses relative accuracy
// as the tail shrinks. A running bound on the absolute error of that tail is
// kept; when it exceeds kRefreshGrowth times the accuracy of a direct value
// and the error it carries into the sum is no longer negligible, the tail is
// evaluated directly again at that index.
#ifndef DISTRIBUTIONS_NONCENTRAL_MIXTURE_HPP
#define DISTRIBUTIONS_NONCENTRAL_MIXTURE_HPP

#include "log_gamma.hpp"
#include "numeric_foundations.hpp"
#include "parameter_memo.hpp"
#include "incomplete_gamma.hpp"
#include "tails.hpp"

#include <cmath>
#include <limits>

namespace dist {
namespace noncentral_detail {

// Terms left out: below this share of the sum.
constexpr double kNeglect = 1e-17;
// Assumed relative accuracy of a direct central tail.
constexpr double kDirectAccuracy = 2.0 * kEpsilon;
// How far the error of a subtracted tail may grow, relative to a direct
// value, before it is evaluated afresh...
constexpr double kRefreshGrowth = 16.0;
// ...provided the error it brings into the sum is above this share of the sum.
constexpr double kErrorShare = 1e-18;
// Stirling's formula with its remainder applies from this shape on.
constexpr double kStirlingShape = 10.0;
// Steps after which a weight and a drop, carried by recurrence, are formed
// afresh: the rounding of a long recurrence (large noncentralities) stays
// below a few units.
constexpr int kResyncSteps = 64;
constexpr double kSmallestNormal = std::numeric_limits<double>::min();

// A sum of positive terms with the rounding of each addition carried along
// (Neumaier's variant of compensated summation): long sums stay accurate to
// a unit or two.
struct CompensatedSum {
    double sum = 0.0, carry = 0.0;
    void add(double term) {
        const double t = sum + term;
        carry += sum >= term ? (sum - t) + term : (term - t) + sum;
        sum = t;
    }
    double value() const { return sum + carry; }
};

inline double nan_value() { return std::numeric_limits<double>::quiet_NaN(); }

// Remainder of Stirling's formula, ln Gamma(A) - ((A - 1/2) ln A - A + ln sqrt(2 pi)), A >= 8.
inline double stirling_remainder(double A) { return poly_eval(kStirling, 1.0 / (A * A)) / A; }

// h^A e^-h / Gamma(A + 1) for A > -1, h >= 0: the Poisson probability of A
// at mean h for whole A, and the drop of the gamma ratio P(A, h) when A
// rises by one. For large A in the form
// e^(-A (t - 1 - ln t) - del(A)) / sqrt(2 pi A), t = h/A, with the rounding
// of t carried as a first-order correction, so that no large logarithms
// cancel.
inline double power_exp_ratio(double A, double h) {
    if (h == 0.0) return A == 0.0 ? 1.0 : 0.0;
    if (!(A >= kStirlingShape)) {
        // e^(-h/2) twice keeps each factor in range up to h of about 1400;
        // past that the value is far below the smallest double.
        const double e = std::exp(-0.5 * h);
        return e * std::pow(h, A) * e / std::tgamma(A + 1.0);
    }
    const double t = h / A;
    const double rem = std::fma(-t, A, h); // h - t A exactly
    const double expo = A * x_minus_one_minus_log(t) + (1.0 - 1.0 / t) * rem + stirling_remainder(A);
    return std::exp(-expo) / std::sqrt(special::kTwoPi * A);
}

// tgamma(v) through the call's memories (or afresh when memos is null).
inline double tgamma_of(ParameterMemos *memos, double v) {
    auto fn = [](double u) { return std::tgamma(u); };
    return memos ? remembered(memos->tgamma_value, fn, v) : fn(v);
}

// power_exp_ratio(j, mu), the Poisson weight of j, likewise.
inline double poisson_weight_of(ParameterMemos *memos, double j, double mu) {
    auto fn = [](double jj, double m) { return power_exp_ratio(jj, m); };
    return memos ? remembered(memos->poisson_weight, fn, j, mu) : fn(j, mu);
}

// h^(a+j) e^-h / Gamma(a + j + 1) for a whole j >= 0: below the Stirling
// range the power is formed as h^a h^j, since the rounding of a + j, scaled
// by |ln h| (up to about 700), would otherwise reach 1e-13.
inline double power_exp_ratio_shifted(double a, double j, double h, ParameterMemos *memos) {
    const double A = a + j;
    if (h == 0.0 || A >= kStirlingShape) return power_exp_ratio(A, h);
    const double e = std::exp(-0.5 * h);
    return e * std::pow(h, a) * std::pow(h, j) * e / tgamma_of(memos, A + 1.0);
}

// Index j >= 0 (a whole number) near the largest term of w_j V(A0 + j):
// the root of (j + 1)(A0 + j) = c0 + c1 j, where
// (c0 + c1 j)/((j + 1)(A0 + j)) approximates the ratio of neighbouring terms
// in the far tail of V. Only the cost and the range of the start depend on
// it.
inline double largest_term_index(double A0, double c0, double c1) {
    // j^2 + (A0 + 1 - c1) j + (A0 - c0) = 0
    const double B = A0 + 1.0 - c1;
    const double C = A0 - c0;
    const double disc = B * B - 4.0 * C;
    if (!(disc >= 0.0)) return 0.0;
    const double root = B > 0.0 ? -2.0 * C / (B + std::sqrt(disc)) : 0.5 * (std::sqrt(disc) - B);
    if (!(root > 0.0)) return 0.0;
    return std::floor(root);
}

// The tail sum and, when asked for, sum_j w_j (A0 + j) drop(j): the
// mixture of central densities at the same point, in the side's units
// (noncentral_sides.hpp scales it). The density terms are formed from the
// drops the tail recurrence carries anyway, so a quantile's Newton step
// gets its slope from the same pass. They are bounded by tail terms times
// (A0 + j)/h on the gamma side and (A0 + j) on the beta side (a drop is at
// most the tail it joins), so the tail's stopping bound leaves them accurate
// to far better than a Newton slope needs, though not to the last unit: the
// distribution densities keep their own sums.
struct MixtureSums {
    double tail, density;
};

// sum_j w_j V(A0 + j) for the upper (else lower) central tail V, started at
// index start, and with WithDensity the density sum above (else 0). NaN
// tail when a direct central tail fails.
template <bool WithDensity, class Side>
MixtureSums mixture_sums(const Side &side, double mu, bool upper, double start) {
    const Tails c = side.direct(start);
    if (!c.ok()) return MixtureSums{nan_value(), 0.0};
    const double v0 = upper ? c.upper : c.lower;
    const double w0 = poisson_weight_of(side.memos, start, mu);
    const double d0 = side.drop(start);
    CompensatedSum total;
    total.add(w0 * v0);
    const double &sum = total.sum;
    double density = WithDensity ? w0 * d0 * (side.a + start) : 0.0;
    if (!(sum > 0.0)) return MixtureSums{sum, density}; // the largest term underflows: so does the sum
    const double cap = side.lower_ratio_cap();
    const bool log_concave = upper || cap >= 1.0;

    // Upward: j = start + 1, start + 2, ...
    {
        double w = w0, v = v0, d = d0, j = start, prev = sum;
        double err = kDirectAccuracy * v0;
        double scale = 1.0 / sum; // terms measured against a recent sum
        for (int steps = 1;; ++steps) {
            if (upper) {
                v = v + d;
            } else {
                const double before = v;
                v = v - d;
                err = err + kEpsilon * (before + d);
                if (!(v > 0.0) || (err > kRefreshGrowth * kDirectAccuracy * v && w * err > kErrorShare * sum)) {
                    const Tails r = side.direct(j + 1.0);
                    if (!r.ok()) return MixtureSums{nan_value(), 0.0};
                    v = r.lower;
                    err = kDirectAccuracy * v;
                }
            }
            // drop_ratio(j) = num/den and mu/(j + 1) with one division.
            const double num = side.ratio_numerator(j), den = side.ratio_denominator(j);
            const double inv = 1.0 / (den * (j + 1.0));
            d = d * (num * (j + 1.0) * inv);
            w = w * (mu * den * inv);
            j = j + 1.0;
            // A drop below the normal range has lost its digits (or started
            // from an underflow): formed afresh.
            if (d < kSmallestNormal) d = side.drop(j);
            if (steps % kResyncSteps == 0) {
                w = power_exp_ratio(j, mu);
                d = side.drop(j);
                scale = 1.0 / sum;
            }
            const double term = w * v;
            total.add(term);
            if (WithDensity) density += w * d * (side.a + j);
            if (!(term > 0.0)) break; // a zero tail or weight: so are the later ones
            // With r = term/prev the rest is at most term r/(1 - r) =
            // term^2/(prev - term), compared in units of a recent sum
            // (scale) so that neither a division nor an underflow enters.
            if (log_concave) {
                const double tn = term * scale;
                if (term < prev && tn * tn <= kNeglect * (sum * scale) * ((prev - term) * scale)) break;
            } else {
                const double q = mu * cap; // later ratios at most q/(j + 1)
                if (j + 1.0 > q && term * q <= kNeglect * sum * (j + 1.0 - q)) break;
            }
            prev = term;
        }
    }

    // Downward: j = start - 1, ..., 0.
    {
        double w = w0, v = v0, d = d0, j = start, prev = w0 * v0;
        double err = kDirectAccuracy * v0;
        double scale = 1.0 / sum;
        for (int steps = 1; j > 0.0; ++steps) {
            const double num = side.ratio_numerator(j - 1.0), den = side.ratio_denominator(j - 1.0);
            const double inv = 1.0 / (num * mu);
            d = d * (den * mu * inv);
            if (d < kSmallestNormal) d = side.drop(j - 1.0);
            if (upper) {
                const double before = v;
                v = v - d;
                err = err + kEpsilon * (before + d);
                if (!(v > 0.0) || (err > kRefreshGrowth * kDirectAccuracy * v && w * err > kErrorShare * sum)) {
                    const Tails r = side.direct(j - 1.0);
                    if (!r.ok()) return MixtureSums{nan_value(), 0.0};
                    v = r.upper;
                    err = kDirectAccuracy * v;
                }
            } else {
                v = v + d;
            }
            w = w * (j * num * inv);
            j = j - 1.0;
            if (steps % kResyncSteps == 0) {
                w = power_exp_ratio(j, mu);
                d = side.drop(j);
                scale = 1.0 / sum;
            }
            const double term = w * v;
            total.add(term);
            if (WithDensity) density += w * d * (side.a + j);
            if (!(term > 0.0)) break;
            // At most j terms are left: the smaller of the bound as upward and
            // term j.
            const double limit = kNeglect * sum;
            if (log_concave) {
                const double tn = term * scale;
                if (term < prev && (tn * tn <= kNeglect * (sum * scale) * ((prev - term) * scale) || term * j <= limit))
                    break;
            } else if (j < mu) {
                // Tails at most 1, weights below j falling at least by j/mu.
                if (w * j <= limit * (mu - j) || w * j <= limit) break;
            }
            prev = term;
        }
    }
    return MixtureSums{total.value(), density};
}

template <class Side>
double mixture_tail(const Side &side, double mu, bool upper, double start) {
    return mixture_sums<false>(side, mu, upper, start).tail;
}

// sum_j t_j for positive log-concave terms given by term(j) and the ratio
// t_(j+1)/t_j = ratio(j), summed outward from start: the mixtures of
// central densities.
template <class Term, class Ratio>
double mixture_density(double start, Term term, Ratio ratio) {
    const double first = term(start);
    CompensatedSum total;
    total.add(first);
    const double &sum = total.sum;
    if (!(sum > 0.0)) return sum;
    {
        double t = first, j = start;
        for (int steps = 1;; ++steps) {
            const double r = ratio(j);
            t = t * r;
            j = j + 1.0;
            if (steps % kResyncSteps == 0) t = term(j);
            total.add(t);
            if (!(t > 0.0)) break;
            if (r < 1.0 && t * (r / (1.0 - r)) <= kNeglect * sum) break;
        }
    }
    {
        double t = first, j = start;
        for (int steps = 1; j > 0.0; ++steps) {
            const double r = 1.0 / ratio(j - 1.0); // t_(j-1)/t_j
            t = t * r;
            j = j - 1.0;
            if (steps % kResyncSteps == 0) t = term(j);
            total.add(t);
            if (!(t > 0.0)) break;
            if (r < 1.0) {
                double factor = r / (1.0 - r);
                if (factor > j) factor = j;
                if (t * factor <= kNeglect * sum) break;
            }
        }
    }
    return total.value();
}

} // namespace noncentral_detail
} // namespace dist

#endif
