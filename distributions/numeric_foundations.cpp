/*
 * Scalar helpers with no state: rational approximations of exp(x) - 1 and 1/Gamma(a+1) - 1 on
 * reduced ranges, the rational series of u - ln(1 + u), sign transfer, and a truncation to int
 * that guards its range.
 */
#include "numeric_foundations.hpp"

#include <cmath>

namespace dist {

double exp_minus_one(double x) {
    static const double n[] = {1.0, 9.14041914819518e-10, 0.0238082361044469};
    static const double d[] = {1.0, -0.499999999085958, 0.107141568980644, -0.0119041179760821,
                               0.000595130811860248};
    // Only for |x| <= 0.15 is the rational form used, where exp(x) - 1 would cancel; larger |x|
    // goes through std::exp.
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
    // t is 0 only at a = 0 or a = 1, where 1/Gamma(a+1) is exactly 1.
    if (t == 0.0) return 0.0;
    const double w = poly_eval(p, t) / poly_eval(q, t);
    // Example a = 1.2: d = 0.7, t = 0.2, so the result is (0.2/1.2)(w - 1); for a = 0.3, d < 0 and
    // t = a, giving a w.
    return d > 0.0 ? (t / a) * ((w - 0.5) - 0.5) : a * w;
}

double log1p_remainder_series(double u, double w1) {
    static const double n[] = {0.333333333333333, -0.224696413112536, 0.00620886815375787};
    static const double d[] = {1.0, -1.27408923933623, 0.354508718369557};
    // With r = u/(u + 2), ln(1 + u) = ln((1 + r)/(1 - r)), an odd series in r; u = 0.2 gives r
    // about 0.091, so t = r^2 stays small.
    const double r = u / (u + 2.0);
    const double t = r * r;
    const double w = poly_eval(n, t) / poly_eval(d, t);
    return 2.0 * t * (1.0 / (1.0 - r) - r * w) + w1;
}

double sign_transfer(double a, double b) { return b < 0.0 ? -std::fabs(a) : std::fabs(a); }

int trunc_to_int(double x) {
    // NaN fails the comparison, so it gives 0 like any value below 1.
    if (!(x >= 1.0)) return 0;
    // The conversion of a double at or above 2^31 to int is undefined.
    if (x >= 2147483648.0) return std::numeric_limits<int>::max();
    return static_cast<int>(x);
}

} // namespace dist
