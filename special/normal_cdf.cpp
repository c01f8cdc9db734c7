#include "normal_cdf.hpp"

#include <cmath>

namespace special {

double gausscum(double x) { return x * kRecipSqrt2 <= -kGausscumCutoff ? 0.0 : normal_cdf(x); }

double normal_cdf(double x) {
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
    // From y = 6 the upper tail 1 - erfc(y)/2 rounds to 1 (erfc(6)/2 is
    // 1.1e-17, below half an ulp of 1), and from y = 27.5 exp(-y^2) is 0:
    // the values the formula below gives, without its work.
    if (!lower && y >= 6.0) return 1.0;
    if (y >= 27.5) return 0.0;
    // Asymptotic form erfc(y) = exp(-y^2)/y * (1/sqrt(pi) - z R(z)), z = 1/y^2,
    // down to the underflow of exp(-y^2).
    const double z = 1.0 / (y * y);
    const auto [num, den] = cody_terms(cody_p3, cody_q3, z);
    const double t = std::exp(-y * y) * (kRecipSqrtPi - z * num / den) / y;
    return lower ? 0.5 * t : 1.0 - 0.5 * t;
}

} // namespace special
