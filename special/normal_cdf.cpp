#include "normal_cdf.hpp"

#include <cmath>

namespace special {

const double normal_cdf_p1[5] = {3209.3775891384694, 377.485237685302, 113.86415415105016, 3.1611237438705655,
                                 0.18577770618460315};
const double normal_cdf_q1[4] = {2844.236833439171, 1282.6165260773723, 244.02463793444417, 23.601290952344122};
const double normal_cdf_p2[9] = {1230.3393547979972, 2051.0783778260716, 1712.0476126340707,
                                 881.952221241769,   298.6351381974001,  66.11919063714163,
                                 8.883149794388377,  0.5641884969886701, 2.1531153547440383e-08};
const double normal_cdf_q2[8] = {1230.3393548037495, 3439.3676741437216, 4362.619090143247, 3290.7992357334597,
                                 1621.3895745666903, 537.1811018620099,  117.6939508913125, 15.744926110709835};
const double normal_cdf_p3[6] = {0.0006587491615298378, 0.016083785148742275, 0.12578172611122926,
                                 0.36034489994980445,   0.30532663496123236,  0.016315387137302097};
const double normal_cdf_q3[5] = {0.0023352049762686918, 0.06051834131244132, 0.5279051029514285,
                                 1.8729528499234604, 2.568520192289822};

namespace {
constexpr double kRecipSqrtPi = 0.5641895835477563; // 1/sqrt(pi)
}

double normal_cdf(double x, const NormalCdfConstants &c) {
    if (c.nan_gives_nan && std::isnan(x)) return x;

    // y = |x|/sqrt(2); -0 and (when not caught above) NaN count as upper.
    const bool lower = x < 0.0;
    const double y = lower ? x * (-c.scale) : x * c.scale;

    if (y <= 0.46875) {
        // erf(y) directly: no cancellation near the centre.
        const double z = y * y;
        const auto [num, den] = cody_terms(normal_cdf_p1, normal_cdf_q1, z);
        const double e = y * (num / den);
        return lower ? 0.5 * (1.0 - e) : 0.5 * (e + 1.0);
    }
    if (y <= c.bound2) {
        // erfc(y) = exp(-y^2) * R(y): the lower tail keeps full relative accuracy.
        const auto [num, den] = cody_terms(normal_cdf_p2, normal_cdf_q2, y);
        const double t = std::exp(-y * y) * (num / den);
        return lower ? 0.5 * t : 1.0 - 0.5 * t;
    }
    if (y < c.cutoff) {
        // Asymptotic form erfc(y) = exp(-y^2)/y * (1/sqrt(pi) - z R(z)), z = 1/y^2.
        const double z = 1.0 / (y * y);
        const auto [num, den] = cody_terms(normal_cdf_p3, normal_cdf_q3, z);
        const double t = std::exp(-y * y) * (kRecipSqrtPi - z * num / den) / y;
        return lower ? 0.5 * t : 1.0 - 0.5 * t;
    }
    return lower ? 0.0 : 1.0;
}

} // namespace special
