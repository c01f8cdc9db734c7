// The continued fraction and the two asymptotic expansions of the
// incomplete beta ratio.
#include "error_function.hpp"
#include "incbeta_methods.hpp"
#include "incomplete_gamma.hpp"
#include "log_gamma.hpp"
#include "numeric_foundations.hpp"
#include "parameter_memo.hpp"

#include <cmath>

namespace dist {

namespace {


// P(b, z) and Q(b, z) for 0 < b <= 1 given r = exp(-z) z^b / Gamma(b), with
// the tolerances this expansion was tuned with (eps of the expansion for the
// continued fraction, a tenth of it for the series).
IncgammaResult small_shape_gamma(double b, double z, double r, double eps) {
    if (zero_or_nan(b * z)) {
        IncgammaResult all_on_one_side;
        all_on_one_side.p = z <= b ? 0.0 : 1.0;
        all_on_one_side.q = z <= b ? 1.0 : 0.0;
        return all_on_one_side;
    }
    if (b == 0.5) return incgamma_half(z);
    const SmallShapeRule rule{0.1 * eps, eps};
    if (z < 1.1) return incgamma_small_x(b, z, rule);
    return incgamma_cont_frac(b, z, r, eps);
}


} // namespace

double incbeta_cont_frac(double a, double b, double x, double y, double lambda, double eps, ParameterMemos *memos) {
    const double f = beta_prefactor(a, b, x, y, memos);
    if (zero_or_nan(f)) return f;

    const double c = 1.0 + lambda, c0 = b / a, c1 = 1.0 + 1.0 / a, yp1 = y + 1.0;
    double n = 0.0, p = 1.0, s = a + 1.0;
    // Convergents A_n/B_n (an, bn) and A_{n+1}/B_{n+1} (anp1, bnp1) of the
    // fraction, rescaled each step so that B_{n+1} = 1.
    double an = 0.0, bn = 1.0, anp1 = 1.0, bnp1 = c / c1;
    double r = c1 / c;
    for (;;) {
        n = n + 1.0;
        double t = n / a;
        const double w = n * (b - n) * x;
        double e = a / s;
        const double alpha = p * (p + c0) * e * e * (w * x);
        e = (1.0 + t) / (c1 + t + t);
        const double beta = n + w / s + e * (c + n * yp1);
        p = 1.0 + t;
        s = s + 2.0;

        t = alpha * an + beta * anp1;
        an = anp1;
        anp1 = t;
        t = alpha * bn + beta * bnp1;
        bn = bnp1;
        bnp1 = t;

        const double r0 = r;
        r = anp1 / bnp1;
        if (!(std::fabs(r - r0) > eps * r)) break; // converged, or NaN
        // Rescale so that the convergents stay in range.
        an = an / bnp1;
        bn = bn / bnp1;
        anp1 = r;
        bnp1 = 1.0;
    }
    return f * r;
}

double incbeta_asymptotic(double a, double b, double lambda, double eps, ParameterMemos *memos) {
    const double e0 = 1.12837916709551;  // 2/sqrt(pi)
    const double e1 = 0.353553390593274; // 2^(-3/2)
    const int num = 20;                  // largest order; even
    // Coefficient arrays indexed 1..num+1.
    double A[num + 2], B[num + 2], C[num + 2], D[num + 2];

    double h, r0, r1, w0;
    if (a < b) {
        h = a / b;
        r0 = 1.0 / (1.0 + h);
        r1 = (b - a) / b;
        w0 = 1.0 / std::sqrt(a * (1.0 + h));
    } else {
        h = b / a;
        r0 = 1.0 / (1.0 + h);
        r1 = (b - a) / a;
        w0 = 1.0 / std::sqrt(b * (1.0 + h));
    }
    const double f = a * x_minus_log_one_plus(-lambda / a) + b * x_minus_log_one_plus(lambda / b);
    const double t = std::exp(-f);
    if (zero_or_nan(t)) return 0.0;

    // Expansion in the normal tail of z0 = sqrt(f), with the incomplete
    // gamma-type integrals j0, j1 advanced by their recurrences.
    const double z0 = std::sqrt(f);
    const double z = 0.5 * (z0 / e1);
    const double z2 = f + f;
    A[1] = (2.0 / 3.0) * r1;
    C[1] = -0.5 * A[1];
    D[1] = -C[1];
    double j0 = (0.5 / e0) * special::erfcx(z0);
    double j1 = e1;
    double sum = j0 + D[1] * w0 * j1;

    // hn = h^n and s = 1 + h^2 + ... + h^n; znm1 and zn carry the powers of
    // z2 that advance the integrals j0 and j1; w the powers of w0.
    double s = 1.0, hn = 1.0, w = w0, znm1 = z, zn = z2;
    const double h2 = h * h;
    for (int n = 2; n <= num; n += 2) {
        hn = h2 * hn;
        A[n] = 2.0 * r0 * (1.0 + h * hn) / (n + 2.0);
        const int np1 = n + 1;
        s = s + hn;
        A[np1] = 2.0 * r1 * s / (n + 3.0);

        for (int i = n; i <= np1; ++i) {
            const double r = -0.5 * (i + 1.0);
            B[1] = r * A[1];
            for (int m = 2; m <= i; ++m) {
                double bacc = 0.0;
                for (int j = 1; j <= m - 1; ++j) bacc = bacc + (j * r - (m - j)) * A[j] * B[m - j];
                B[m] = r * A[m] + bacc / m;
            }
            C[i] = B[i] / (i + 1.0);
            double dsum = 0.0;
            for (int j = 1; j <= i - 1; ++j) dsum = dsum + D[i - j] * C[j];
            D[i] = -(dsum + C[i]);
        }

        j0 = e1 * znm1 + (n - 1.0) * j0;
        j1 = e1 * zn + n * j1;
        znm1 = z2 * znm1;
        zn = z2 * zn;
        w = w0 * w;
        const double t0 = D[n] * w * j0;
        w = w0 * w;
        const double t1 = D[np1] * w * j1;
        sum = sum + (t0 + t1);
        if (std::fabs(t0) + std::fabs(t1) <= eps * sum) break;
    }
    const double u = std::exp(-stirling_corr_diff_of(memos, a, b));
    return e0 * t * u * sum;
}

LargeA large_a_of(double a, double b, ParameterMemos *memos) {
    LargeA p{};
    p.a = a;
    p.b = b;
    p.bm1 = (b - 0.5) - 0.5;  // b - 1
    p.nu = a + 0.5 * p.bm1;   // the expansion's large parameter
    p.gamma_factor = b * (1.0 + recip_gamma_minus_one(b));
    p.scale = std::exp(-(log_gamma_quotient_of(memos, b, a) + b * std::log(p.nu)));
    const double rnu = 1.0 / p.nu;
    p.v = 0.25 * (rnu * rnu);
    p.formed = 0;
    p.cn = 1.0;
    p.nn = 0.0;
    return p;
}

namespace {

// Forms the series' next coefficients: c[n] = 1/(2n + 1)! and d[n] from
// the earlier ones (they depend on b only), as far as the points have
// needed them.
void form_next_term(LargeA &p) {
    const int n = ++p.formed;
    const double b = p.b;
    p.nn = p.nn + 2.0;
    p.cn = p.cn / (p.nn * (p.nn + 1.0));
    p.c[n] = p.cn;
    double s = 0.0;
    if (n > 1) {
        double coef = b - n;
        for (int i = 1; i <= n - 1; ++i) {
            s = s + coef * p.c[i] * p.d[n - i];
            coef = coef + b;
        }
    }
    p.d[n] = p.bm1 * p.cn + s / n;
}

} // namespace

LargeAExpansion large_a_at(LargeA &p, double x, double y, double partial, double eps) {
    const LargeAExpansion not_formed{partial, false};
    const double a = p.a, b = p.b, bm1 = p.bm1, nu = p.nu;
    double lnx;
    if (y > 0.375) {
        lnx = std::log(x);
    } else {
        lnx = log_one_plus(-y);
    }
    const double z = -nu * lnx;
    if (zero_or_nan(b * z)) {
        return not_formed;
    }

    // r = exp(-z) z^b / Gamma(b), with exp(-z) written as x^a x^(bm1/2).
    double r = p.gamma_factor * std::exp(b * std::log(z));
    r = r * std::exp(a * lnx) * std::exp(0.5 * bm1 * lnx);
    const double u = r * p.scale;
    if (zero_or_nan(u)) {
        return not_formed;
    }
    const IncgammaResult gamma = small_shape_gamma(b, z, r, eps);
    if (!gamma.ok()) return not_formed;
    const double q = gamma.q;

    // The series in v = 1/(2 nu)^2: j the incomplete gamma integrals, t the
    // powers of (ln x / 2)^2 and d[n] its coefficients; l scales the
    // running value into the series' units for the stopping test.
    const double t2 = 0.25 * lnx * lnx;
    const double l = partial / u;
    double j = q / r, sum = j, t = 1.0, nn = 0.0;
    for (int n = 1; n <= LargeA::kTerms; ++n) {
        const double bp2n = b + nn;
        j = (bp2n * (bp2n + 1.0) * j + (z + bp2n + 1.0) * t) * p.v;
        nn = nn + 2.0;
        t = t * t2;
        if (n > p.formed) form_next_term(p);
        const double dj = p.d[n] * j;
        sum = sum + dj;
        if (sum <= 0.0) {
            return not_formed;
        }
        if (std::fabs(dj) <= eps * (sum + l)) break;
    }
    return {partial + u * sum, true};
}

LargeAExpansion incbeta_large_a_expansion(double a, double b, double x, double y, double partial, double eps,
                                          ParameterMemos *memos) {
    LargeA p = large_a_of(a, b, memos);
    return large_a_at(p, x, y, partial, eps);
}

} // namespace dist
