#include "normal_cdf.hpp"

#include <cmath>

namespace special {

double gausscum(double x) {
    if (std::isnan(x)) return x;

    // y = |x|/sqrt(2); -0 counts as upper.
    const bool lower = x < 0.0;
    const double y = lower ? x * -kRecipSqrt2 : x * kRecipSqrt2;

    if (y <= 0.46875) {
        // erf(y) directly: no cancellation near the centre.
        const double z = y * y;
        const auto [num, den] = cody_terms(cody_p1, cody_q1, z);
        const double e = y * (num / den);
        return lower ? 0.5 * (1.0 - e) : 0.5 * (e + 1.0);
    }
    if (y <= 4.0) {
        // erfc(y) = exp(-y^2) * R(y): the lower tail keeps full relative accuracy.
        const auto [num, den] = cody_terms(cody_p2, cody_q2, y);
        const double t = std::exp(-y * y) * (num / den);
        return lower ? 0.5 * t : 1.0 - 0.5 * t;
    }
    // Asymptotic form erfc(y) = exp(-y^2)/y * (1/sqrt(pi) - z R(z)), z = 1/y^2,
    // down to the underflow of exp(-y^2) (and z = 0 once y*y overflows).
    const double z = 1.0 / (y * y);
    const auto [num, den] = cody_terms(cody_p3, cody_q3, z);
    const double t = std::exp(-y * y) * (kRecipSqrtPi - z * num / den) / y;
    return lower ? 0.5 * t : 1.0 - 0.5 * t;
}

} // namespace special
