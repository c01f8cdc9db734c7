#include "log_gamma.hpp"

#include "numeric_foundations.hpp"

#include "constants.hpp"

#include <cmath>

namespace dist {


namespace {

// Weighted Stirling series W for the difference del(b) - del(a + b): x is
// b/(a + b), t = (1/b)^2. The sums s_k = (1 - x^k)/(1 - x) come from the
// expansion of 1/(a + b)^k in powers of x.
double stirling_weighted(double x, double t) {
    const double x2 = x * x;
    const double s3 = 1.0 + (x + x2);
    const double s5 = 1.0 + (x + x2 * s3);
    const double s7 = 1.0 + (x + x2 * s5);
    const double s9 = 1.0 + (x + x2 * s7);
    const double s11 = 1.0 + (x + x2 * s9);
    const double *c = kStirling;
    return ((((c[5] * s11 * t + c[4] * s9) * t + c[3] * s7) * t + c[2] * s5) * t + c[1] * s3) * t + c[0];
}

} // namespace

double log_one_plus(double a) {
    const double p1 = -1.29418923021993, p2 = 0.405303492862024, p3 = -0.0178874546012214;
    const double q1 = -1.62752256355323, q2 = 0.747811014037616, q3 = -0.0845104217945565;
    if (std::fabs(a) > 0.375) return std::log(1.0 + a);
    // ln(1 + a) = 2 atanh(t) with t = a/(a + 2): an odd series in t that
    // keeps full relative accuracy near a = 0.
    const double t = a / (a + 2.0);
    const double t2 = t * t;
    const double w = (((p3 * t2 + p2) * t2 + p1) * t2 + 1.0) / (((q3 * t2 + q2) * t2 + q1) * t2 + 1.0);
    return 2.0 * t * w;
}

double x_minus_log_one_plus(double x) {
    if (x < -0.39 || x > 0.57) return x - std::log(1.0 + x);
    // Near 0 the difference cancels; shift the argument to h (with the known
    // value w1 of the function at the shift point, -0.3 or 1/3) and use the
    // remainder series. The shifts are rounded in this variable's terms,
    // unlike those of x_minus_one_minus_log, so the two wrappers stay.
    double h, w1;
    if (x < -0.18) {
        h = (x + 0.3) / 0.7;
        w1 = 0.0566749439387324 - 0.3 * h;
    } else if (x > 0.18) {
        h = 0.75 * x - 0.25;
        w1 = 0.0456512608815524 + h / 3.0;
    } else {
        h = x;
        w1 = 0.0;
    }
    return log1p_remainder_series(h, w1);
}

double exp_sum(int mu, double x) {
    // The sum is exponentiated only when mu compensates x; otherwise exp(x)
    // is at most as extreme as exp(mu + x) and the product is safe.
    const double m = static_cast<double>(mu);
    if (x > 0.0) {
        if (mu > 0) return std::exp(m) * std::exp(x);
        const double w = m + x;
        if (w < 0.0) return std::exp(m) * std::exp(x);
        return std::exp(w);
    }
    if (mu < 0) return std::exp(m) * std::exp(x);
    const double w = m + x;
    if (w > 0.0) return std::exp(m) * std::exp(x);
    return std::exp(w);
}

static double log_gamma_one_plus_computed(double a) {
    static const double p[7] = {0.577215664901533,  0.844203922187225,   -0.168860593646662,   -0.780427615533591,
                                -0.402055799310489, -0.0673562214325671, -0.00271935708322958};
    static const double q[7] = {1.0,               2.88743195473681,   3.12755088914843,    1.56875193295039,
                                0.361951990101499, 0.0325038868253937, 0.000667465618796164};
    static const double r[6] = {0.422784335098467, 0.848044614534529, 0.565221050691933,
                                0.156513060486551, 0.017050248402265, 0.000497958207639485};
    static const double s[6] = {1.0, 1.24313399877507, 0.548042109832463, 0.10155218743983, 0.00713309612391,
                                0.000116165475989616};
    if (a < 0.6) {
        // ln Gamma(1 + a) = -a (gamma_E + ...) around a = 0.
        const double w = poly_eval(p, a) / poly_eval(q, a);
        return -a * w;
    }
    // Around a = 1: ln Gamma(2 + x) = x (1 - gamma_E + ...), x = a - 1.
    const double x = (a - 0.5) - 0.5;
    const double w = poly_eval(r, x) / poly_eval(s, x);
    return x * w;
}

double log_gamma_one_plus(double a) {
    return log_gamma_one_plus_computed(a);
}

double log_gamma_positive(double a) {
    if (a <= 0.8) {
        const double lg = log_gamma_one_plus(a);
        return lg - std::log(a);
    }
    if (a <= 2.25) {
        const double t = (a - 0.5) - 0.5;
        return log_gamma_one_plus(t);
    }
    if (a < 10.0) {
        // Reduce to (1.25, 2.25] by Gamma(a) = (a - 1) Gamma(a - 1).
        const int n = static_cast<int>(a - 1.25);
        double t = a, w = 1.0;
        for (int i = 0; i < n; ++i) {
            t = t - 1.0;
            w = w * t;
        }
        const double tm1 = t - 1.0;
        return log_gamma_one_plus(tm1) + std::log(w);
    }
    const double ra = 1.0 / a;
    const double t = ra * ra;
    const double w = poly_eval(kStirling, t) / a;
    return special::kLnSqrt2PiMinusHalf + w + (a - 0.5) * (std::log(a) - 1.0);
}

double log_gamma_sum(double a, double b) {
    const double x = a + b - 2.0;
    if (x <= 0.25) {
        const double t = 1.0 + x;
        return log_gamma_one_plus(t);
    }
    if (x <= 1.25) return log_gamma_one_plus(x) + log_one_plus(x);
    const double t = x - 1.0;
    return log_gamma_one_plus(t) + std::log(x * (1.0 + x));
}

static double log_gamma_quotient_computed(double a, double b) {
    double h, c, x, d;
    if (a > b) {
        h = b / a;
        c = 1.0 / (1.0 + h);
        x = h / (1.0 + h);
        d = a + (b - 0.5);
    } else {
        h = a / b;
        c = h / (1.0 + h);
        x = 1.0 / (1.0 + h);
        d = b + (a - 0.5);
    }
    // del(b) - del(a + b) from the weighted Stirling series.
    const double rb = 1.0 / b;
    const double w = stirling_weighted(x, rb * rb) * c / b;
    const double ab = a / b;
    const double u = d * log_one_plus(ab);
    const double v = a * (std::log(b) - 1.0);
    // The two large terms nearly cancel: subtract the larger one last.
    if (u > v) return (w - v) - u;
    return (w - u) - v;
}

double log_gamma_quotient(double a, double b) {
    return log_gamma_quotient_computed(a, b);
}

static double stirling_corr_diff_computed(double a0, double b0) {
    const double a = min_of(a0, b0);
    const double b = max_of(a0, b0);
    const double h = a / b;
    const double c = h / (1.0 + h);
    const double x = 1.0 / (1.0 + h);
    const double rb = 1.0 / b;
    const double w = stirling_weighted(x, rb * rb) * c / b;
    const double ra = 1.0 / a;
    return poly_eval(kStirling, ra * ra) / a + w;
}

double stirling_corr_diff(double a0, double b0) {
    return stirling_corr_diff_computed(a0, b0);
}

namespace {

// ln Beta(a, b) for 1 < a <= 2 (after any reduction of a, whose logarithm
// is carried in w) and 2 < b < 8: reduce b to (1, 2] by
// Beta(a, b) = ((b - 1)/(a + b - 1)) Beta(a, b - 1).
double log_beta_reduce_b(double a, double b, double w) {
    const int n = static_cast<int>(b - 1.0);
    double z = 1.0;
    for (int i = 0; i < n; ++i) {
        b = b - 1.0;
        z = z * b / (a + b);
    }
    return w + std::log(z) + (log_gamma_positive(a) + (log_gamma_positive(b) - log_gamma_sum(a, b)));
}

} // namespace

static double log_beta_computed(double a0, double b0) {
    double a = min_of(a0, b0);
    double b = max_of(a0, b0);
    if (a >= 8.0) {
        // Both large: Stirling's formula, with the large terms u and v
        // subtracted last, the larger one at the very end.
        const double w = stirling_corr_diff(a, b);
        const double h = a / b;
        const double c = h / (1.0 + h);
        const double u = -(a - 0.5) * std::log(c);
        const double v = b * log_one_plus(h);
        const double base = (-0.5 * std::log(b) + special::kLnSqrt2Pi) + w;
        if (u > v) return (base - v) - u;
        return (base - u) - v;
    }
    if (a < 1.0) {
        if (b < 8.0) {
            const double apb = a + b;
            return log_gamma_positive(a) + (log_gamma_positive(b) - log_gamma_positive(apb));
        }
        return log_gamma_positive(a) + log_gamma_quotient(a, b);
    }
    if (a <= 2.0) {
        if (b <= 2.0) return log_gamma_positive(a) + log_gamma_positive(b) - log_gamma_sum(a, b);
        if (b >= 8.0) return log_gamma_positive(a) + log_gamma_quotient(a, b);
        return log_beta_reduce_b(a, b, 0.0);
    }
    // 2 < a < 8: reduce a to (1, 2] by Beta(a, b) = ((a - 1)/(a + b - 1)) Beta(a - 1, b).
    const int n = static_cast<int>(a - 1.0);
    double w = 1.0;
    if (b > 1000.0) {
        // With b this large, a + b - 1 is formed as b (1 + (a - 1)/b) and the
        // powers of b are taken out as n ln b.
        for (int i = 0; i < n; ++i) {
            a = a - 1.0;
            w = w * a / (1.0 + a / b);
        }
        return (std::log(w) - n * std::log(b)) + (log_gamma_positive(a) + log_gamma_quotient(a, b));
    }
    for (int i = 0; i < n; ++i) {
        a = a - 1.0;
        const double h = a / b;
        w = w * h / (1.0 + h);
    }
    w = std::log(w);
    if (b >= 8.0) return w + log_gamma_positive(a) + log_gamma_quotient(a, b);
    return log_beta_reduce_b(a, b, w);
}

double log_beta(double a0, double b0) {
    return log_beta_computed(a0, b0);
}

} // namespace dist
