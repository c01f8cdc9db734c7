#include "error_function.hpp"

#include <cmath>
#include <limits>

namespace special {

const double cody_p1[5] = {3209.3775891384694, 377.485237685302, 113.86415415105016, 3.1611237438705655,
                           0.18577770618460315};
const double cody_q1[4] = {2844.236833439171, 1282.6165260773723, 244.02463793444417, 23.601290952344122};
const double cody_p2[9] = {1230.3393547979972, 2051.0783778260716, 1712.0476126340707,
                           881.952221241769,   298.6351381974001,  66.11919063714163,
                           8.883149794388377,  0.5641884969886701, 2.1531153547440383e-08};
const double cody_q2[8] = {1230.3393548037495, 3439.3676741437216, 4362.619090143247, 3290.7992357334597,
                           1621.3895745666903, 537.1811018620099,  117.6939508913125, 15.744926110709835};
const double cody_p3[6] = {0.0006587491615298378, 0.016083785148742275, 0.12578172611122926,
                           0.36034489994980445,   0.30532663496123236,  0.016315387137302097};
const double cody_q3[5] = {0.0023352049762686918, 0.06051834131244132, 0.5279051029514285,
                           1.8729528499234604, 2.568520192289822};

namespace {

// exp(s*y^2) for s = -1 or +1, with y^2 = hi + lo split exactly (Dekker's
// product of y with itself, y cut into two 26-bit halves by Veltkamp's
// split, whose products are exact), so that the rounding of y*y (up to
// y^2 eps, 7.5e-14 relative at y = 26) never reaches the exponential:
// exp(s (hi + lo)) = exp(s hi) (1 + s lo), |lo| <= ulp(hi)/2. T. J. Dekker,
// "A floating-point technique for extending the available precision",
// Numerische Mathematik 18(3), 1971, 224-242.
double exp_square(double y, double s) {
    const double hi = y * y;
    const double c = 134217729.0 * y; // 2^27 + 1
    const double yh = c - (c - y);
    const double yl = y - yh;
    const double lo = ((yh * yh - hi) + 2.0 * yh * yl) + yl * yl;
    const double e = std::exp(s * hi);
    return e + e * (s * lo);
}

// exp(y^2) erfc(y) for y > 0.46875 (the two outer ranges).
double scaled_tail(double y) {
    if (y <= 4.0) {
        const auto [num, den] = cody_terms(cody_p2, cody_q2, y);
        return num / den;
    }
    // 1/(y*y) is 0 once y*y overflows, and the leading term alone is left.
    const double z = 1.0 / (y * y);
    const auto [num, den] = cody_terms(cody_p3, cody_q3, z);
    return (kRecipSqrtPi - z * num / den) / y;
}

// erf(x) for |x| <= 0.46875.
double erf_central(double x) {
    const auto [num, den] = cody_terms(cody_p1, cody_q1, x * x);
    return x * (num / den);
}

} // namespace

double erf(double x) { return erf_and_gauss(x, nullptr); }

double erfc(double x) {
    if (std::isnan(x)) return x;
    const double y = std::fabs(x);
    if (y <= 0.46875) return 1.0 - erf_central(x);
    // Beyond 27.3 exp(-y^2) is below the smallest subnormal.
    const double upper = y < 27.3 ? exp_square(y, -1.0) * scaled_tail(y) : 0.0;
    return x < 0.0 ? 2.0 - upper : upper;
}

double erfcx(double x) {
    if (std::isnan(x)) return x;
    const double y = std::fabs(x);
    if (y <= 0.46875) return std::exp(x * x) * (1.0 - erf_central(x));
    const double r = scaled_tail(y);
    if (x > 0.0) return r;
    // exp(x^2) overflows from x = -26.64 on.
    if (x < -26.7) return std::numeric_limits<double>::infinity();
    const double e = exp_square(y, 1.0);
    return (e + e) - r;
}

} // namespace special
