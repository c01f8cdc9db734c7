#include "standard_normal.hpp"

#include "error_function.hpp"

#include <cmath>
#include <limits>

namespace dist {

namespace {

const double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// The central region |p - 1/2| <= 0.425 of AS 241, and its variable
// r = 0.425^2 - (p - 1/2)^2.
constexpr double kCentralHalfWidth = 0.425;
constexpr double kCentralSquare = 0.180625;
// The two tail regions meet at r = sqrt(-ln(tail)) = 5 (tail about 1.4e-11).
constexpr double kTailSplit = 5.0;
constexpr double kNearShift = 1.6;
// Above this z^2, exp(-z^2/2) comes close to the subnormal range.
constexpr double kSplitSquare = 1400.0;
// From this z on the upper tail takes the scaled form.
constexpr double kScaledTailFrom = 2.0;
// Beyond this |z| the density is below half the smallest subnormal.
constexpr double kPdfZero = 40.0;

// Coefficients of AS 241 (PPND16), lowest power first; the denominators
// start with their constant 1.
constexpr double kCentralNum[8] = {3.3871328727963666080e0, 1.3314166789178437745e+2, 1.9715909503065514427e+3,
                                   1.3731693765509461125e+4, 4.5921953931549871457e+4, 6.7265770927008700853e+4,
                                   3.3430575583588128105e+4, 2.5090809287301226727e+3};
constexpr double kCentralDen[8] = {1.0, 4.2313330701600911252e+1, 6.8718700749205790830e+2,
                                   5.3941960214247511077e+3, 2.1213794301586595867e+4, 3.9307895800092710610e+4,
                                   2.8729085735721942674e+4, 5.2264952788528545610e+3};
constexpr double kNearNum[8] = {1.42343711074968357734e0, 4.63033784615654529590e0, 5.76949722146069140550e0,
                                3.64784832476320460504e0, 1.27045825245236838258e0, 2.41780725177450611770e-1,
                                2.27238449892691845833e-2, 7.74545014278341407640e-4};
constexpr double kNearDen[8] = {1.0, 2.05319162663775882187e0, 1.67638483018380384940e0,
                                6.89767334985100004550e-1, 1.48103976427480074590e-1, 1.51986665636164571966e-2,
                                5.47593808499534494600e-4, 1.05075007164441684324e-9};
constexpr double kFarNum[8] = {6.65790464350110377720e0, 5.46378491116411436990e0, 1.78482653991729133580e0,
                               2.96560571828504891230e-1, 2.65321895265761230930e-2, 1.24266094738807843860e-3,
                               2.71155556874348757815e-5, 2.01033439929228813265e-7};
constexpr double kFarDen[8] = {1.0, 5.99832206555887937690e-1, 1.36929880922735805310e-1,
                               1.48753612908506148525e-2, 7.86869131145613259100e-4, 1.84631831751005468180e-5,
                               1.42151175831644588870e-7, 2.04426310338993978564e-15};

double rational(const double (&num)[8], const double (&den)[8], double r) {
    double n = num[7], d = den[7];
    for (int k = 6; k >= 0; --k) {
        n = n * r + num[k];
        d = d * r + den[k];
    }
    return n / d;
}

// The z > 0 with 1 - Phi(z) = tail, 0 < tail < 0.075: AS 241's tail
// regions, then a Newton step on ln(1 - Phi(z)) = ln(tail). With
// 1 - Phi(z) = exp(-z^2/2) erfcx(z/sqrt 2)/2 the logarithm neither
// underflows nor cancels, and its derivative is -sqrt(2/pi)/erfcx(z/sqrt 2).
double tail_quantile(double tail) {
    const double r = std::sqrt(-std::log(tail));
    const double z = r <= kTailSplit ? rational(kNearNum, kNearDen, r - kNearShift)
                                     : rational(kFarNum, kFarDen, r - kTailSplit);
    const double scaled = special::erfcx(z * special::kRecipSqrt2);
    // ln(1 - Phi(z)) - ln(tail), the square's rounding error taken exactly.
    const double zz = z * z;
    const double zz_err = std::fma(z, z, -zz);
    const double g = ((std::log(0.5 * scaled) - std::log(tail)) - 0.5 * zz) - 0.5 * zz_err;
    const double slope = -2.0 * special::kRecipSqrtPi * special::kRecipSqrt2 / scaled;
    return z - g / slope;
}

// z with Phi(z) - 1/2 = d, |d| <= 0.425.
double central_quantile(double d) { return d * rational(kCentralNum, kCentralDen, kCentralSquare - d * d); }

} // namespace

double standard_normal_pdf(double z, double factor) {
    // exp(-(zz + err)/2) = exp(-zz/2) (1 - err/2), err the exact rounding
    // error of zz = z*z (|err| <= ulp(zz)/2, so the second order is far
    // below the rounding of the result).
    if (!(std::fabs(z) < kPdfZero)) return std::isnan(z) ? z : 0.0;
    const double zz = z * z;
    const double err = std::fma(z, z, -zz);
    const double scale = (special::kRecipSqrt2Pi * factor) * (1.0 - 0.5 * err);
    if (zz < kSplitSquare) return scale * std::exp(-0.5 * zz);
    // exp(-zz/2) would be subnormal before the factor: two halves, each
    // applied to a normal number, the last product rounding once.
    const double half = std::exp(-0.25 * zz);
    return (scale * half) * half;
}

double standard_normal_sf(double z) {
    // From here on erfc(z/sqrt 2) would carry the rounding of z/sqrt 2
    // magnified by z^2.
    if (!(z > kScaledTailFrom)) return 0.5 * special::erfc(z * special::kRecipSqrt2);
    if (z > kPdfZero) return 0.0;
    const double zz = z * z;
    const double err = std::fma(z, z, -zz);
    const double e = std::exp(-0.5 * zz);
    return (0.5 * special::erfcx(z * special::kRecipSqrt2)) * e * (1.0 - 0.5 * err);
}

double standard_normal_upper_quantile(double q) {
    if (!(q >= 0.0 && q <= 1.0)) return kNaN; // outside [0, 1], or NaN
    // Each region from the probability it keeps exactly: q itself in the
    // upper tail, 1 - q (exact from 0.5 on) in the lower one.
    if (q == 0.0) return kInf;
    if (q == 1.0) return -kInf;
    const double d = 0.5 - q;
    if (std::fabs(d) <= kCentralHalfWidth) return central_quantile(d);
    return q < 0.5 ? tail_quantile(q) : -tail_quantile(1.0 - q);
}

double standard_normal_lower_quantile(double p) { return -standard_normal_upper_quantile(p); }

} // namespace dist
