#include "incbeta_methods.hpp"
#include "log_gamma.hpp"
#include "numeric_foundations.hpp"
#include "parameter_memo.hpp"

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

double recip_gamma_of_sum(double a, double b) {
    const double apb = a + b;
    return apb > 1.0 ? (1.0 + recip_gamma_minus_one(apb - 1.0)) / apb : 1.0 + recip_gamma_minus_one(apb);
}

ReducedShape reduced_shape(double a0, double b0, ParameterMemos *memos) {
    // Reduce b0 to (1, 2] by Beta(a0, b0) = ((b0 - 1)/(a0 + b0 - 1)) Beta(a0, b0 - 1).
    ReducedShape r;
    double u = log_gamma_one_plus_of(memos, a0);
    const int n = static_cast<int>(b0 - 1.0);
    if (n >= 1) {
        double c = 1.0;
        for (int i = 0; i < n; ++i) {
            b0 = b0 - 1.0;
            c = c * b0 / (a0 + b0);
        }
        u = std::log(c) + u;
    }
    r.u = u;
    b0 = b0 - 1.0;
    r.t = recip_gamma_of_sum(a0, b0);
    r.q2 = 1.0 + recip_gamma_minus_one(b0);
    return r;
}

BetaPrefactor beta_prefactor_of(double a, double b, ParameterMemos *memos) {
    BetaPrefactor p{};
    p.a = a;
    p.b = b;
    const double a0 = min_of(a, b);
    if (a0 >= 8.0) {
        // Both parameters large: x^a y^b is written around the mean
        // x0 = a/(a + b) (see beta_prefactor_at) and Beta(a, b) by Stirling's
        // formula.
        p.form = BetaPrefactor::Form::near_mean;
        double h;
        if (a > b) {
            h = b / a;
            p.x0 = 1.0 / (1.0 + h);
            p.y0 = h / (1.0 + h);
        } else {
            h = a / b;
            p.x0 = h / (1.0 + h);
            p.y0 = 1.0 / (1.0 + h);
        }
        p.q1 = 0.398942280401433 * std::sqrt(b * p.x0);
        p.q2 = std::exp(-stirling_corr_diff_of(memos, a, b));
        return p;
    }
    if (a0 >= 1.0) {
        p.form = BetaPrefactor::Form::log_beta;
        p.u = log_beta_of(memos, a, b);
        return p;
    }
    // a0 < 1: 1/Beta(a, b) from Gamma values near 1 so that the small
    // parameter keeps its accuracy.
    p.q1 = a0;
    double b0 = max_of(a, b);
    if (b0 >= 8.0) {
        p.form = BetaPrefactor::Form::gamma_quotient;
        p.u = log_gamma_one_plus_of(memos, a0) + log_gamma_quotient_of(memos, a0, b0);
        return p;
    }
    if (b0 > 1.0) {
        p.form = BetaPrefactor::Form::reduced_b;
        const ReducedShape reduced = reduced_shape(a0, b0, memos);
        p.u = reduced.u;
        p.t = reduced.t;
        p.q2 = reduced.q2;
        return p;
    }
    // Both parameters at most 1.
    p.form = BetaPrefactor::Form::both_small;
    const double c = (1.0 + recip_gamma_minus_one(a)) * (1.0 + recip_gamma_minus_one(b)) / recip_gamma_of_sum(a, b);
    p.q1 = a0 * c;
    p.q2 = 1.0 + a0 / b0;
    return p;
}

double beta_prefactor_at(const BetaPrefactor &p, int mu, double x, double y) {
    if (x == 0.0 || y == 0.0) return 0.0;
    const double a = p.a, b = p.b;
    if (p.form == BetaPrefactor::Form::near_mean) {
        // exp(-(a u + b v)) with u, v of the form e - ln(1 + e), small and
        // accurate near the mean.
        const double lambda = beta_mean_distance(a, b, x, y);
        double e = -lambda / a;
        const double u = std::fabs(e) <= 0.6 ? x_minus_log_one_plus(e) : e - std::log(x / p.x0);
        e = lambda / b;
        const double v = std::fabs(e) <= 0.6 ? x_minus_log_one_plus(e) : e - std::log(y / p.y0);
        const double expo = -(a * u + b * v);
        const double z = exp_sum(mu, expo);
        return p.q1 * z * p.q2;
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
    const double z = a * lnx + b * lny;
    switch (p.form) {
    case BetaPrefactor::Form::log_beta: return exp_sum(mu, z - p.u);
    case BetaPrefactor::Form::gamma_quotient: return p.q1 * exp_sum(mu, z - p.u);
    case BetaPrefactor::Form::reduced_b: return p.q1 * exp_sum(mu, z - p.u) * p.q2 / p.t;
    default: break;
    }
    const double r = exp_sum(mu, z);
    if (zero_or_nan(r)) return r;
    return r * p.q1 / p.q2;
}

double beta_prefactor_scaled(int mu, double a, double b, double x, double y, ParameterMemos *memos) {
    if (x == 0.0 || y == 0.0) return 0.0;
    return beta_prefactor_at(beta_prefactor_of(a, b, memos), mu, x, y);
}

double beta_prefactor(double a, double b, double x, double y, ParameterMemos *memos) {
    // exp_sum(0, e) is exp(e) exactly, so the unscaled prefactor is the
    // scaled one with mu = 0.
    return beta_prefactor_scaled(0, a, b, x, y, memos);
}

} // namespace dist
