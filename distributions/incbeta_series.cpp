// Series for the incomplete beta ratio: the power series in x, the two
// series for a tiny parameter, and the finite sum that shifts a by n.
#include "incbeta_methods.hpp"
#include "digamma.hpp"
#include "incbeta_plan.hpp"
#include "incbeta_series_terms.hpp"
#include "log_gamma.hpp"
#include "numeric_foundations.hpp"
#include "parameter_memo.hpp"

#include <cmath>

namespace dist {

PowerPrefactor power_prefactor_of(double a, double b, ParameterMemos *memos) {
    // r = x^a / (a Beta(a, b)), with 1/Beta formed from Gamma values near 1
    // when the smaller parameter is below 1.
    PowerPrefactor p{};
    p.a = a;
    const double a0 = min_of(a, b);
    if (a0 >= 1.0) {
        p.form = PowerPrefactor::Form::log_beta;
        p.u = log_beta_of(memos, a, b);
        return p;
    }
    double b0 = max_of(a, b);
    if (b0 >= 8.0) {
        p.form = PowerPrefactor::Form::gamma_quotient;
        p.u = log_gamma_one_plus_of(memos, a0) + log_gamma_quotient_of(memos, a0, b0);
        p.q1 = a0 / a;
    } else if (b0 > 1.0) {
        p.form = PowerPrefactor::Form::reduced_b;
        const ReducedShape reduced = reduced_shape(a0, b0, memos);
        p.u = reduced.u;
        p.t = reduced.t;
        p.q1 = a0 / a;
        p.q2 = reduced.q2;
    } else {
        p.form = PowerPrefactor::Form::both_small;
        p.q1 = (1.0 + recip_gamma_minus_one(a)) * (1.0 + recip_gamma_minus_one(b)) / recip_gamma_of_sum(a, b);
        p.q2 = b / (a + b);
    }
    return p;
}

double incbeta_power_prefactor(double a, double b, double x, ParameterMemos *memos) {
    return power_prefactor_at(power_prefactor_of(a, b, memos), x);
}

double incbeta_power_series(double a, double b, double x, double eps, ParameterMemos *memos) {
    if (x == 0.0) return 0.0;
    const double r = incbeta_power_prefactor(a, b, x, memos);
    if (zero_or_nan(r) || a <= incbeta_limits::kPrefactorOnlyShape * eps) return r;

    // I_x(a, b) = r (1 + a sum_{n>=1} (1-b)_n x^n / (n! (a + n))).
    const double sum = power_series_sum(x, eps / a, true, [&](std::size_t k, double &factor, double &denom) {
        const double n = static_cast<double>(k + 1);
        factor = 0.5 + (0.5 - b / n);
        denom = a + n;
    });
    return r * (1.0 + a * sum);
}

double incbeta_small_a_series(double a, double b, double x, double eps) {
    // For a -> 0, 1 - I_x(a, b) = -a (ln x + psi(b) + gamma_E + series) + O(a^2).
    const double bx = b * x;
    double t = x - bx;
    double c;
    if (b * eps <= 0.02) {
        c = std::log(x) + special::digamma(b) + special::kEulerGamma + t;
    } else {
        // b large: psi(b) ~ ln b, so ln x + psi(b) is taken as ln(b x).
        c = std::log(bx) + special::kEulerGamma + t;
    }
    const double tol = 5.0 * eps * std::fabs(c);
    double j = 1.0, s = 0.0, aj;
    do {
        j = j + 1.0;
        t = t * (x - bx / j);
        aj = t / j;
        s = s + aj;
    } while (std::fabs(aj) > tol);
    return -a * (c + s);
}

double incbeta_small_b_series(double a, double b, double x, double eps) {
    double r = 1.0;
    if (a > 0.001 * eps) {
        const double t = a * std::log(x);
        if (t < kExpArgMin) return 0.0;
        r = std::exp(t);
    }
    // 1/Beta(a, b) ~ b for a tiny b.
    r = (b / a) * r;
    const double tol = eps / a;
    double an = a + 1.0, t = x;
    double s = t / an, c;
    do {
        an = an + 1.0;
        t = x * t;
        c = t / an;
        s = s + c;
    } while (std::fabs(c) > tol);
    return r * (1.0 + a * s);
}

ShiftSum shift_sum_of(double a, double b, int n, ParameterMemos *memos) {
    ShiftSum p{};
    p.a = a;
    p.b = b;
    p.n = n;
    p.apb = a + b;
    p.ap1 = a + 1.0;
    p.mu = 0;
    p.d0 = 1.0;
    // When the terms grow the first one may underflow: carry the common
    // factor exp(mu) in the prefactor and exp(-mu) in the terms.
    if (n != 1 && a >= 1.0 && p.apb >= 1.1 * p.ap1) {
        p.mu = trunc_to_int(std::fabs(kExpArgMin));
        const int k = trunc_to_int(kExpArgMax);
        if (k < p.mu) p.mu = k;
        p.d0 = std::exp(static_cast<double>(-p.mu));
    }
    p.prefactor = beta_prefactor_of(a, b, memos);
    return p;
}

int shift_growing_terms(const ShiftSum &p, double x, double y) {
    // Terms ratio ((a + b + l)/(a + 1 + l)) x: they grow up to index k and
    // fall after it.
    int k = 0;
    if (p.b > 1.0) {
        if (y <= 0.0001) {
            k = p.n - 1;
        } else {
            const double rr = (p.b - 1.0) * x / y - p.a;
            if (rr >= 1.0) {
                k = p.n - 1;
                if (rr < p.n - 1) k = static_cast<int>(rr);
            }
        }
    }
    return k;
}

double incbeta_shift_sum(double a, double b, double x, double y, int n, double eps, ParameterMemos *memos) {
    const ShiftSum p = shift_sum_of(a, b, n, memos);
    const double r = beta_prefactor_at(p.prefactor, p.mu, x, y) / a;
    if (n == 1 || zero_or_nan(r)) return r;

    // The growing part is summed without a stopping test.
    const int k = shift_growing_terms(p, x, y);
    const double w = shift_sum_terms(x, static_cast<double>(k), k, p.d0, n, eps, true, [&](int i) {
        const double l = i - 1;
        return (p.apb + l) / (p.ap1 + l);
    });
    return r * w;
}

} // namespace dist
