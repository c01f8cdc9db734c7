#include "option_value.hpp"

#include "normal_cdf.hpp"

#include <cmath>
#include <limits>

namespace special {

namespace {
constexpr double kRelTol = 1.490116119384766e-08; // sqrt(eps): Newton tolerance relative to K
constexpr int kMaxSteps = 1000;

// A price is never negative: a difference that rounds below zero (a put far
// out of the money) and -0 become +0; NaN passes through.
double not_negative(double v) { return v <= 0.0 ? 0.0 : v; }

// Phi(d) for the option formulas, with 1 for a d that is NaN: d1 is 0/0
// when the discounted S and K are equal with no volatility left to expiry
// (s = 0), or when both are 0, and the price is then the in-the-money value
// Sd - Kd, which both probabilities taken as 1 give.
double phi_or_one(double d) { return std::isnan(d) ? 1.0 : normal_cdf(d); }

// A NaN anywhere among the parameters, or a negative time to expiry, has no
// price.
bool no_price(double sigma, double S, double K, double r, double delta, double T) {
    return std::isnan(sigma) || std::isnan(S) || std::isnan(K) || std::isnan(r) || std::isnan(delta) ||
           std::isnan(T) || T < 0.0;
}

// The deterministic limit sigma = 0 of the American value: the asset grows
// as S e^((r - delta) t), and exercise at t in [0, T] pays the discounted
// intrinsic value g(t) = F (S e^(-delta t) - K e^(-r t)). g' vanishes where
// delta S e^(-delta t) = r K e^(-r t): at one t at most, unless it vanishes
// everywhere and g is constant. So the largest g over [0, T] is at 0, at T
// or at that t.
double deterministic_american(bool put, double S, double K, double r, double delta, double T) {
    const double F = put ? -1.0 : 1.0;
    const auto payoff = [&](double t) { return F * (std::exp(-delta * t) * S - std::exp(-r * t) * K); };
    const double at_expiry = payoff(T);
    double best = payoff(0.0);
    // A NaN at expiry (an infinite T without rate or yield) is NaN in the
    // European value too.
    if (std::isnan(at_expiry)) return at_expiry;
    if (at_expiry > best) best = at_expiry;
    const double t_stationary = std::log((r * K) / (delta * S)) / (r - delta);
    if (t_stationary > 0.0 && t_stationary < T) {
        const double inside = payoff(t_stationary);
        if (inside > best) best = inside;
    }
    return best;
}

// The critical price of the deterministic limit: the asset price from which
// exercising at once is worth at least exercise at any t in (0, T]. For a
// call that is S >= K with S (1 - e^(-delta t)) >= K (1 - e^(-r t)) for every
// t; with delta > 0 the ratio h(t) = (1 - e^(-r t))/(1 - e^(-delta t)) is
// monotone in t, from r/delta at 0 to h(T), so S* = K max(1, r/delta, h(T)).
// For a put the inequalities turn: S* = K min(1, r/delta, h(T)), not below 0.
// Without a dividend yield a call is exercised early only when r <= 0 (S* =
// K, else +Inf) and a put whenever r >= 0 (S* = K, else 0); with a negative
// yield the early-exercise region of a call is bounded above and a put's
// need not reach K, and S* is NaN.
double deterministic_critical_price(bool put, double K, double r, double delta, double T) {
    if (delta == 0.0) {
        if (put) return r >= 0.0 ? K : 0.0;
        return r <= 0.0 ? K : std::numeric_limits<double>::infinity();
    }
    if (delta < 0.0) return std::numeric_limits<double>::quiet_NaN();
    const double at_zero = r / delta;
    const double at_expiry = std::expm1(-r * T) / std::expm1(-delta * T);
    if (put) return std::fmax(0.0, K * std::fmin(1.0, std::fmin(at_zero, at_expiry)));
    return K * std::fmax(1.0, std::fmax(at_zero, at_expiry));
}
} // namespace

double euoption(bool put, double sigma, double S, double K, double r, double delta, double T) {
    if (no_price(sigma, S, K, r, delta, T)) return std::numeric_limits<double>::quiet_NaN();
    const double s = std::sqrt(T) * sigma;
    const double Sd = std::exp(-delta * T) * S;
    const double Kd = std::exp(-r * T) * K;
    const double d1 = std::log(Sd / Kd) / s + 0.5 * s;
    const double call = Sd * phi_or_one(d1) - Kd * phi_or_one(d1 - s);
    // Put-call parity.
    return not_negative(put ? (call - Sd) + Kd : call);
}

double amoption(bool put, double sigma, double S, double K, double r, double delta, double T, double *ve,
                double *sstar, int *steps) {
    if (steps) *steps = 0;
    if (no_price(sigma, S, K, r, delta, T) || sigma < 0.0 || sigma > 100000000.0) {
        const double nan = std::numeric_limits<double>::quiet_NaN();
        *ve = nan;
        *sstar = nan;
        return nan;
    }
    if (T == 0.0) {
        // At expiry the option is worth its intrinsic value and is exercised
        // exactly when in the money: S* = K. (The approximation itself has
        // no value here: s = 0 and 1 - er = 0 make every step 0/0.)
        const double VE = euoption(put, sigma, S, K, r, delta, T);
        *ve = VE;
        *sstar = K;
        if (!put && S >= K) return S - K;
        if (put && K >= S) return K - S;
        return VE;
    }
    if (sigma == 0.0) {
        // No volatility: the path is certain and the value the best discounted
        // payoff over the exercise times [0, T].
        *ve = euoption(put, sigma, S, K, r, delta, T);
        *sstar = deterministic_critical_price(put, K, r, delta, T);
        return not_negative(deterministic_american(put, S, K, r, delta, T));
    }
    const double tol = K * kRelTol;
    const double F = put ? -1.0 : 1.0;

    const double er = std::exp(-r * T);
    const double ed = std::exp(-delta * T);
    const double s = sigma * F * std::sqrt(T); // negative for a put

    // q is the root of q^2 - (1 - w2) q - (2r/sigma^2)/(1 - er) = 0 of the
    // sign of F: the exponent of the early-exercise premium S^q.
    const double rd = r - delta;
    const double sig2 = sigma * sigma;
    const double w2 = (rd + rd) / sig2;
    const double u = 1.0 - w2;
    // (2r/sigma^2)/(1 - er) tends to 2/(sigma^2 T) as r T -> 0; where er
    // rounds to 1 (r = 0 in particular) the limit replaces the 0/0.
    const double one_minus_er = 1.0 - er;
    const double m_over_k = one_minus_er != 0.0 ? ((r + r) / sig2) / one_minus_er : 2.0 / (sig2 * T);
    const double C = std::sqrt(u * u + m_over_k * 4.0);
    const double q = (C * F + u) * 0.5;
    const double G = K / (-1.0 / q + 1.0); // the perpetual option's critical price

    const double dadd = T * rd / s + 0.5 * s;
    const double c1 = er / kSqrt2Pi / s * G;
    const double c2 = ed / kSqrt2Pi / s;

    // Newton's method for S*, solving x (1 - ed Phi(d1(x))) = G (1 - er Phi(d2(x)))
    // from the perpetual critical price G.
    double x_new = G;
    double W = w2;
    int count = 0;
    if (!(std::fabs(G) <= tol)) {
        double x = G;
        for (;;) {
            const double d1 = std::log(x / K) / s + dadd;
            const double d2 = d1 - s;
            W = 1.0 - phi_or_one(d1) * ed;
            const double P2 = phi_or_one(d2);
            const double e2 = std::exp(d2 * (-0.5) * d2);
            const double e1 = std::exp(d1 * (-0.5) * d1);
            x_new = x - (x * W - (1.0 - er * P2) * G) / (c1 / x * e2 + W - e1 * c2);
            // A put whose critical price lies at or near 0 (r = 0, where
            // early exercise never pays) can be thrown below 0, where log(x)
            // is undefined; halve the iterate instead, which approaches the
            // root at 0 from the feasible side.
            if (x_new <= 0.0) x_new = 0.5 * x;
            ++count;
            if (std::fabs(x_new - x) <= tol || count > kMaxSteps - 1) break;
            x = x_new;
        }
    }
    const double Sstar = x_new;
    if (steps) *steps = count;

    const double VE = euoption(put, sigma, S, K, r, delta, T);
    *ve = VE;

    double value;
    if (!put && S >= Sstar) {
        value = S - K;
    } else if (put && Sstar >= S) {
        value = K - S;
    } else {
        // Early-exercise premium A S^q with A = F W S*^(1-q)/q; a call without
        // dividends is never exercised early (A = 0). Close to expiry |q| is
        // large (it grows as 1/(sigma sqrt(T))) and S^q overflows or S*^(1-q)
        // underflows, while the premium itself is small; it is then formed
        // as (F W S*/q) (S/S*)^q, whose power stays in range.
        if (!put && delta == 0.0) {
            value = VE;
        } else {
            const double ps = std::pow(Sstar, 1.0 - q);
            const double pq = std::pow(S, q);
            if (std::isnormal(ps) && std::isfinite(pq)) {
                const double A = F * W * ps / q;
                value = pq * A + VE;
            } else {
                value = F * W * Sstar / q * std::pow(S / Sstar, q) + VE;
            }
        }
    }
    *sstar = Sstar;
    return not_negative(value);
}

} // namespace special
