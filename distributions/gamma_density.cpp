#include "gamma_density.hpp"

#include "constants.hpp"
#include "incomplete_gamma.hpp"
#include "log_gamma.hpp"
#include "numeric_foundations.hpp"

#include <cmath>
#include <limits>

namespace dist {

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// From this shape on the densities take Loader's form; below it the direct
// product, whose factors are then accurate library functions.
const double kLoaderFrom = 10.0;

// Tails from the ratio at or above this are used as they are; below it the
// ratio may underflow to 0 or lose digits in the subnormal range.
const double kTinyTail = 1e-290;

// Products pow * exp / Gamma are formed directly only while every factor
// and the result stay normal doubles: exp(-z) is normal up to z = 700.
const double kDirectExpMax = 700.0;
const double kNormalFloor = 1e-290;

// del(k) for k = 1..9 (mpmath, 40 digits, rounded): below the range of the
// Stirling series.
const double kStirlingRemainder[10] = {0.0,
                                       0.08106146679532726,
                                       0.0413406959554093,
                                       0.02767792568499834,
                                       0.020790672103765093,
                                       0.016644691189821193,
                                       0.013876128823070748,
                                       0.01189670994589177,
                                       0.010411265261972096,
                                       0.009255462182712733};

// 0!, 1!, ..., 22!: exact doubles.
struct Factorials {
    double v[23];
    constexpr Factorials() : v() {
        v[0] = 1.0;
        for (int i = 1; i < 23; ++i) v[i] = v[i - 1] * i;
    }
};
constexpr Factorials kFactorials{};

// ln of the normaliser of the gamma density: ln(sqrt(a/(2 pi))) - del(a)
// for a >= kLoaderFrom, -ln Gamma(a) below, so that
// ln(z^a e^-z / Gamma(a)) = norm - bd0(a, z) or norm + a ln z - z.
double gamma_log_norm(double a) {
    if (a >= kLoaderFrom) return 0.5 * std::log(a / special::kTwoPi) - stirling_remainder(a);
    return -log_gamma_positive(a);
}

double gamma_log_norm_of(ParameterMemos *memos, double a) {
    return memos ? remembered(memos->gamma_log_norm, gamma_log_norm, a) : gamma_log_norm(a);
}

double gamma_value(double a) { return std::tgamma(a); }

double gamma_value_of(ParameterMemos *memos, double a) {
    return memos ? remembered(memos->gamma_value, gamma_value, a) : gamma_value(a);
}

// Legendre's continued fraction Q(a, z) / (z^a e^-z / Gamma(a)) =
// 1/(z + 1 - a - 1(1 - a)/(z + 3 - a - 2(2 - a)/(z + 5 - a - ...))) by the
// modified Lentz method (W. J. Lentz, Applied Optics 15, 1976, 668-671;
// I. J. Thompson and A. R. Barnett, J. Comput. Phys. 64, 1986, 490-509),
// which needs no rescaling however large z is. Used for z above a.
double upper_fraction(double a, double z) {
    const double tiny = 1e-300;
    double b = z + 1.0 - a;
    double c = 1.0 / tiny;
    double d = 1.0 / b;
    double h = d;
    for (int i = 1; i < 100000; ++i) {
        const double an = -i * (i - a);
        b += 2.0;
        d = an * d + b;
        if (std::fabs(d) < tiny) d = tiny;
        c = b + an / c;
        if (std::fabs(c) < tiny) c = tiny;
        d = 1.0 / d;
        const double del = d * c;
        h *= del;
        if (std::fabs(del - 1.0) <= kEpsilon) break;
    }
    return h;
}

// P(a, z) / (z^a e^-z / Gamma(a + 1)) = 1 + z/(a+1) + z^2/((a+1)(a+2)) + ...,
// for z below a + 1 where the terms fall geometrically.
double lower_series(double a, double z) {
    double sum = 1.0, t = 1.0;
    for (int n = 1; n < 100000; ++n) {
        t *= z / (a + n);
        sum += t;
        if (t <= 0.5 * kEpsilon * sum) break;
    }
    return sum;
}

} // namespace

double gamma_deviance(double a, double z) {
    const double d = a - z;
    // Near the centre: Loader's series, bd0 = d v + 2a (v^3/3 + v^5/5 + ...).
    if (std::fabs(d) < 0.1 * (a + z)) {
        const double v = d / (a + z);
        const double v2 = v * v;
        double s = d * v;
        double ej = 2.0 * a * v;
        for (int j = 1; j < 1000; ++j) {
            ej *= v2;
            const double s1 = s + ej / (2 * j + 1);
            if (s1 == s) break;
            s = s1;
        }
        return s;
    }
    // Within a factor 2 the difference d is exact: ln(a/z) = -log1p(-d/a).
    if (z >= 0.5 * a && z <= 2.0 * a) return -a * std::log1p(-d / a) - d;
    const double ratio = a / z;
    const double log_ratio = std::isfinite(ratio) && ratio > 0.0 ? std::log(ratio) : std::log(a) - std::log(z);
    return a * log_ratio + z - a;
}

double stirling_remainder(double a) {
    if (a < kLoaderFrom) return kStirlingRemainder[static_cast<int>(a)]; // a whole number from 1
    const double ra = 1.0 / a;
    return poly_eval(kStirling, ra * ra) * ra;
}

double log_gamma_prefactor(double a, double z, ParameterMemos *memos) {
    const double norm = gamma_log_norm_of(memos, a);
    if (a >= kLoaderFrom) return norm - gamma_deviance(a, z);
    return norm + a * std::log(z) - z;
}

double unit_gamma_density(double a, double z, ParameterMemos *memos) {
    if (a < kLoaderFrom) {
        // Direct product while its factors stay normal: a few ulps.
        if (z <= kDirectExpMax) {
            const double pw = std::pow(z, a - 1.0);
            if (pw >= kNormalFloor && pw <= 1e290) {
                const double f = pw * std::exp(-z) / gamma_value_of(memos, a);
                if (f >= kNormalFloor && f <= 1e290) return f;
            }
        }
        return std::exp(gamma_log_norm_of(memos, a) + (a - 1.0) * std::log(z) - z);
    }
    const double lp = gamma_log_norm_of(memos, a) - gamma_deviance(a, z);
    if (lp > -kDirectExpMax) return std::exp(lp) / z;
    return std::exp(lp - std::log(z)); // subnormal or 0: no precision to keep
}

double poisson_mass(double k, double lambda, ParameterMemos *memos) {
    (void)memos; // no parameter function of lambda alone is worth remembering
    if (k == 0.0) return std::exp(-lambda);
    if (k < 23.0 && lambda <= kDirectExpMax) {
        const double pw = std::pow(lambda, k);
        if (pw >= kNormalFloor && pw <= 1e290) {
            const double f = pw * std::exp(-lambda) / kFactorials.v[static_cast<int>(k)];
            if (f >= kNormalFloor) return f;
        }
    }
    const double arg = -stirling_remainder(k) - gamma_deviance(k, lambda);
    if (arg > -kDirectExpMax) return std::exp(arg) / std::sqrt(special::kTwoPi * k);
    return std::exp(arg - 0.5 * std::log(special::kTwoPi * k));
}

namespace {

// ln T for a tail below kTinyTail: x^a e^-x / Gamma(a) in log space times
// the series or the fraction. Only the far side of the mode is this small.
double log_tiny_tail(double a, double z, bool upper, ParameterMemos *memos) {
    if (upper) return log_gamma_prefactor(a, z, memos) + std::log(upper_fraction(a, z));
    return log_gamma_prefactor(a, z, memos) - std::log(a) + std::log(lower_series(a, z));
}

// The ratio's tail, NaN when the ratio fails.
double ratio_tail(double a, double z, bool upper) {
    const IncgammaResult r = incgamma_ratio(a, z);
    if (!r.ok()) return kNaN;
    return upper ? r.q : r.p;
}

bool tiny(double t, double z) { return t < kTinyTail && z > 0.0 && z < kInf; }

} // namespace

double gamma_tail_value(double a, double z, bool upper, ParameterMemos *memos) {
    const double t = ratio_tail(a, z, upper);
    if (!tiny(t, z)) return t; // NaN too
    return std::exp(log_tiny_tail(a, z, upper, memos));
}

GammaTail gamma_tail(double a, double z, bool upper, ParameterMemos *memos) {
    const double t = ratio_tail(a, z, upper);
    if (std::isnan(t)) return GammaTail{kNaN, kNaN, false};
    if (!tiny(t, z)) return GammaTail{t, std::log(t), true};
    const double lt = log_tiny_tail(a, z, upper, memos);
    return GammaTail{std::exp(lt), lt, true};
}

} // namespace dist
