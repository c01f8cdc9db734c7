#include "numeric_foundations.hpp"

#include <cmath>

namespace dist {

namespace {

// Rational approximations of erf and erfc shared by both error functions,
// lowest power first.
// |x| <= 0.5: x*(A(t) + 1)/B(t), t = x*x.
const double kErfA[] = {0.128379167095513, 0.0479137145607681, 0.0323076579225834, -0.00133733772997339,
                        7.7105849500132e-05};
const double kErfB[] = {1.0, 0.375795757275549, 0.0538971687740286, 0.00301048631703895};
// 0.5 < |x| <= 4: exp(x*x)*erfc(|x|) = P(|x|)/Q(|x|).
const double kErfP[] = {300.459261020162, 451.918953711873, 339.320816734344, 152.98928504694,
                        43.1622272220567, 7.21175825088309, 0.564195517478974, -1.36864857382717e-07};
const double kErfQ[] = {300.459260956983, 790.950925327898, 931.35409485061,  638.980264465631,
                        277.585444743988, 77.0001529352295, 12.7827273196294, 1.0};
// |x| > 4: asymptotic form in t = 1/x^2 around 1/sqrt(pi).
const double kErfR[] = {0.282094791773523, 4.6580782871847, 21.3688200555087, 26.2370141675169,
                        2.10144126479064};
const double kErfS[] = {1.0, 18.0124575948747, 99.0191814623914, 187.11481179959, 94.153775055546};
const double kRecipSqrtPi = 0.564189583547756;

// erfc(x), or exp(x*x)*erfc(x) when scaled.
double erfc_form(double x, bool scaled) {
    const double ax = std::fabs(x);
    double v;
    if (!(ax > 0.5)) {
        const double t = x * x;
        const double top = poly_eval(kErfA, t) + 1.0;
        const double bot = poly_eval(kErfB, t);
        v = 0.5 + (0.5 - x * (top / bot));
        if (scaled) v = std::exp(t) * v;
        return v;
    }
    if (ax <= 4.0) {
        v = poly_eval(kErfP, ax) / poly_eval(kErfQ, ax);
    } else {
        if (x <= -5.6) return !scaled ? 2.0 : 2.0 * std::exp(x * x);
        // erfc underflows: exp(-x*x) is below the smallest normalised double.
        if (!scaled && (x > 100.0 || x * x > -kExpArgMin)) return 0.0;
        const double r = 1.0 / x;
        const double t = r * r;
        v = (kRecipSqrtPi - t * poly_eval(kErfR, t) / poly_eval(kErfS, t)) / ax;
    }
    if (scaled) {
        if (x < 0.0) v = 2.0 * std::exp(x * x) - v;
        return v;
    }
    v = std::exp(-x * x) * v;
    if (x < 0.0) v = 2.0 - v;
    return v;
}

} // namespace

double error_fn(double x) {
    const double ax = std::fabs(x);
    if (!(ax > 0.5)) { // a NaN argument is returned through this branch
        const double t = x * x;
        const double top = poly_eval(kErfA, t) + 1.0;
        const double bot = poly_eval(kErfB, t);
        return x * (top / bot);
    }
    if (ax <= 4.0) {
        const double top = poly_eval(kErfP, ax);
        const double bot = poly_eval(kErfQ, ax);
        const double v = 0.5 + (0.5 - std::exp(-x * x) * top / bot);
        return x < 0.0 ? -v : v;
    }
    if (ax < 5.8) {
        const double x2 = x * x;
        const double t = 1.0 / x2;
        const double top = poly_eval(kErfR, t);
        const double bot = poly_eval(kErfS, t);
        const double v = (kRecipSqrtPi - top / (x2 * bot)) / ax;
        const double r = 0.5 + (0.5 - std::exp(-x2) * v);
        return x < 0.0 ? -r : r;
    }
    return sign_transfer(1.0, x);
}

double error_fn_compl(double x) { return erfc_form(x, false); }

double error_fn_compl_scaled(double x) { return erfc_form(x, true); }

double exp_minus_one(double x) {
    static const double n[] = {1.0, 9.14041914819518e-10, 0.0238082361044469};
    static const double d[] = {1.0, -0.499999999085958, 0.107141568980644, -0.0119041179760821,
                               0.000595130811860248};
    if (std::fabs(x) <= 0.15) return x * poly_eval(n, x) / poly_eval(d, x);
    const double w = std::exp(x);
    // Subtract the 1 in two halves so that no intermediate loses the
    // leading bits of w.
    if (x > 0.0) return w * (0.5 + (0.5 - 1.0 / w));
    return (w - 0.5) - 0.5;
}

double recip_gamma_minus_one(double a) {
    static const double r[] = {-0.422784335098468,  -0.771330383816272,   -0.244757765222226,
                               0.118378989872749,   0.000930357293360349, -0.0118290993445146,
                               0.00223047661158249, 0.000266505979058923, -0.000132674909766242};
    static const double s[] = {1.0, 0.273076135303957, 0.0559398236957378};
    static const double p[] = {0.577215664901533,  -0.409078193005776,   -0.230975380857675,
                               0.0597275330452234, 0.0076696818164949,   -0.00514889771323592,
                               0.000589597428611429};
    static const double q[] = {1.0, 0.427569613095214, 0.158451672430138, 0.0261132021441447, 0.00423244297896961};

    // Reduce to t in [-0.5, 0.5]: for a > 0.5, t = a - 1 and
    // 1/Gamma(a+1) = (1/Gamma(t+1))/a.
    const double d = a - 0.5;
    const double t = d > 0.0 ? d - 0.5 : a;
    if (t < 0.0) {
        const double w = poly_eval(r, t) / poly_eval(s, t);
        return d > 0.0 ? t * w / a : a * (w + 1.0);
    }
    if (t == 0.0) return 0.0;
    const double w = poly_eval(p, t) / poly_eval(q, t);
    return d > 0.0 ? (t / a) * ((w - 0.5) - 0.5) : a * w;
}

double log_gamma_rational(double x) {
    static const double sn[] = {62.00383800712726,   36.036772530024834,  20.782472531792127,
                                6.338067999387272,   2.1599431284605908,  0.39806713102035707,
                                0.10931159567104395, 0.0092381945590276,  0.0029737866448101653};
    static const double sd[] = {62.00383800712699, 9.822521104713996, -8.906016659497462, 1.0};
    static const double c[] = {0.08333333333333302, -0.002777777776881881, 0.00079365006754279,
                               -0.000594997310889, 0.0008065880899};

    if (x <= 6.0) {
        // Shift into [2, 3] by the recurrence Gamma(x+1) = x*Gamma(x), then
        // a rational approximation in t = xx - 2.
        double prod = 1.0, xx = x;
        if (x > 3.0) {
            while (xx > 3.0) {
                xx = xx - 1.0;
                prod = prod * xx;
            }
        }
        if (x < 2.0) {
            while (xx < 2.0) {
                prod = prod / xx;
                xx = xx + 1.0;
            }
        }
        const double t = xx - 2.0;
        return std::log(prod * poly_eval(sn, t) / poly_eval(sd, t));
    }
    // Stirling's series, after shifting small arguments up to 12 so that
    // five correction terms suffice.
    double offset = 0.9189385332046728; // ln sqrt(2*pi)
    const int shift = trunc_to_int(12.0 - x);
    double xx = x;
    if (shift > 0) {
        double prod = 1.0;
        for (int k = 0; k < shift; ++k) prod = prod * (x + k);
        offset = offset - std::log(prod);
        xx = x + shift;
    }
    const double t = 1.0 / std::pow(xx, 2.0);
    return poly_eval(c, t) / xx + (offset + (xx - 0.5) * std::log(xx) - xx);
}

double log1p_remainder_series(double u, double w1) {
    static const double n[] = {0.333333333333333, -0.224696413112536, 0.00620886815375787};
    static const double d[] = {1.0, -1.27408923933623, 0.354508718369557};
    const double r = u / (u + 2.0);
    const double t = r * r;
    const double w = poly_eval(n, t) / poly_eval(d, t);
    return 2.0 * t * (1.0 / (1.0 - r) - r * w) + w1;
}

double sign_transfer(double a, double b) { return b < 0.0 ? -std::fabs(a) : std::fabs(a); }

int trunc_to_int(double x) {
    if (!(x >= 1.0)) return 0;
    // The conversion of a double at or above 2^31 to int is undefined.
    if (x >= 2147483648.0) return std::numeric_limits<int>::max();
    return static_cast<int>(x);
}

} // namespace dist
