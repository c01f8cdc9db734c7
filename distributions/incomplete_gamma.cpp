#include "incomplete_gamma.hpp"

#include "constants.hpp"
#include "error_function.hpp"
#include "log_gamma.hpp"
#include "numeric_foundations.hpp"

#include <cmath>
#include <limits>

namespace dist {

namespace {

using special::kLn10;
using special::kRecipSqrt2Pi;
using special::kSqrtPi;
const double kThird = 0.333333333333333;
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// Accuracy target and method boundaries of the 14-digit level: the shape
// from which Temme's expansion and the Stirling prefactor take over, the
// half-width in s = 1 - x/a (times sqrt(a)) of the band around x = a, and the
// point from which the asymptotic expansion replaces the continued fraction.
const double kAcc = 5e-15;
const double kBigShape = 20.0;
const double kBandHalfWidth = 0.00025;
const double kAsymptoticFrom = 31.0;

// The tolerances of the small-shape evaluations on this side.
const SmallShapeRule kGammaRule{3.0 * kAcc, kAcc};

// Loops converge for every admissible input in a few hundred steps at most;
// the cap only guarantees an end, and reaching it is a failure.
const int kMaxIterations = 100000;

// Coefficients of Temme's expansion, lowest power of z first: row Gi holds
// the polynomial in z of the i-th correction term without its constant,
// kGc[i] the constants (the constant of term 0 is -1/3).
const double kG0[13] = {0.0833333333333333,  -0.0148148148148148,  0.00115740740740741, 0.000352733686067019,
                        -0.000178755144032922, 3.91926317852244e-05, -2.18544851067999e-06,
                        -1.85406221071516e-06, 8.29671134095309e-07, -1.76659527368261e-07,
                        6.7078535434015e-09,  1.02618097842403e-08,  -4.38203601845335e-09};
const double kG1[12] = {-0.00347222222222222, 0.00264550264550265,  -0.00099022633744856, 0.000205761316872428,
                        -4.01877572016461e-07, -1.809855033449e-05,  7.64916091608111e-06, -1.61209008945634e-06,
                        4.64712780280743e-09,  1.37863344691572e-07, -5.7525456035177e-08, 1.19516285997781e-08};
const double kG2[10] = {-0.00268132716049383, 0.000771604938271605, 2.0093878600823e-06, -0.000107366532263652,
                        5.29234488291201e-05,  -1.27606351886187e-05, 3.42357873409614e-08, 1.37219573090629e-06,
                        -6.29899213838006e-07, 1.42806142060642e-07};
const double kG3[8] = {0.000229472093621399, -0.000469189494395256, 0.000267720632062839, -7.56180167188398e-05,
                       -2.3965051138673e-07, 1.10826541153473e-05,  -5.6749528269916e-06, 1.42309007324359e-06};
const double kG4[6] = {0.000784039221720067, -0.00029907248030319,  -1.46384525788434e-06,
                       6.64149821546512e-05, -3.96836504717943e-05, 1.13757269706784e-05};
const double kG5[4] = {-6.97281375836586e-05, 0.000277275324495939, -0.000199325705161888, 6.79778047793721e-05};
const double kG6[2] = {-0.000592166437353694, 0.000270878209671804};
const double kGc[8] = {-kThird,
                       -0.00185185185185185, 0.00413359788359788,  0.000649434156378601, -0.000861888290916712,
                       -0.000336798553366358, 0.000531307936463992, 0.000344367606892378};

// Correction term i of Temme's expansion with its row cut after z^terms.
double temme_term(const double *g, int terms, double c, double z) { return poly_eval(g, terms, z) * z + c; }

IncgammaResult exact(double p, double q, IncgammaMethod method) {
    IncgammaResult r;
    r.p = p;
    r.q = q;
    r.method = method;
    return r;
}

// One tail formed directly, the other as its complement.
IncgammaResult from_p(double p, IncgammaMethod method) { return exact(p, 0.5 + (0.5 - p), method); }
IncgammaResult from_q(double q, IncgammaMethod method) { return exact(0.5 + (0.5 - q), q, method); }

IncgammaResult failed(IncgammaStatus status) {
    IncgammaResult r;
    r.p = kNaN;
    r.q = kNaN;
    r.status = status;
    r.method = IncgammaMethod::failure;
    return r;
}

// All mass on one side of x: (0, 1) when x <= a, else (1, 0).
IncgammaResult zero_rule(double a, double x, IncgammaMethod method) {
    return x <= a ? exact(0.0, 1.0, method) : exact(1.0, 0.0, method);
}

// A tail finished within the cap, or the cap reached.
IncgammaResult capped(IncgammaResult r, int steps) {
    return steps < kMaxIterations ? r : failed(IncgammaStatus::iteration_limit);
}

// P/r = (1/a)*(1 + x/(a+1) + x^2/((a+1)(a+2)) + ...). The leading terms are
// kept and added last, smallest first.
IncgammaResult taylor_series(double a, double x, double r, IncgammaMethod method) {
    double leading[21]; // entries 1..20
    double apn = a + 1.0;
    double t = x / apn;
    leading[1] = t;
    int n;
    for (n = 2; n <= 20; ++n) {
        apn = apn + 1.0;
        t = t * (x / apn);
        if (t <= 0.001) break;
        leading[n] = t;
    }
    if (n > 20) n = 20;
    double sum = t;
    const double tol = 0.5 * kAcc;
    int steps = 0;
    do {
        apn = apn + 1.0;
        t = t * (x / apn);
        sum = sum + t;
    } while (t > tol && ++steps < kMaxIterations);
    for (int k = n - 1; k >= 1; --k) sum = sum + leading[k];
    return capped(from_p((r / a) * (1.0 + sum), method), steps);
}

// Q/r = (1/x)*(1 + (a-1)/x + (a-1)(a-2)/x^2 + ...) for large x.
IncgammaResult asymptotic_expansion(double a, double x, double r, IncgammaMethod method) {
    double leading[21]; // entries 1..20
    double amn = a - 1.0;
    double t = amn / x;
    leading[1] = t;
    int n;
    for (n = 2; n <= 20; ++n) {
        amn = amn - 1.0;
        t = t * (amn / x);
        if (std::fabs(t) <= 0.001) break;
        leading[n] = t;
    }
    if (n > 20) n = 20;
    double sum = t;
    int steps = 0;
    for (; std::fabs(t) > kAcc && steps < kMaxIterations; ++steps) {
        amn = amn - 1.0;
        t = t * (amn / x);
        sum = sum + t;
    }
    for (int k = n - 1; k >= 1; --k) sum = sum + leading[k];
    return capped(from_q((r / x) * (1.0 + sum), method), steps);
}

// Q for integer or half-integer a as the finite Poisson-type sum, started
// from exp(-x) or from erfc(sqrt(x)).
IncgammaResult finite_sum(double a, double x, int terms) {
    double sum, t, c;
    int n;
    IncgammaMethod method;
    if (a == static_cast<double>(terms)) {
        sum = std::exp(-x);
        t = sum;
        n = 1;
        c = 0.0;
        method = IncgammaMethod::finite_sum_integer;
    } else {
        const double rtx = std::sqrt(x);
        sum = special::erfc(rtx);
        t = std::exp(-x) / (kSqrtPi * rtx);
        n = 0;
        c = -0.5;
        method = IncgammaMethod::finite_sum_half_integer;
    }
    while (n != terms) {
        n = n + 1;
        c = c + 1.0;
        t = x * t / c;
        sum = sum + t;
    }
    return from_q(sum, method);
}

// Both tails from Temme's leading term c*w and correction t: the smaller
// tail (P below the centre, Q above) directly, the other as its complement.
IncgammaResult temme_tails(double l, double c, double w, double t, double rta, IncgammaMethod method) {
    if (l < 1.0) return from_p(c * (w - kRecipSqrt2Pi * t / rta), method);
    return from_q(c * (w + kRecipSqrt2Pi * t / rta), method);
}

// The correction series of Temme's expansion to full accuracy with the
// shortest coefficient rows, used where z is small.
double temme_short_rows(double z, double u) {
    const double cs[8] = {temme_term(kG0, 7, kGc[0], z), temme_term(kG1, 6, kGc[1], z),
                          temme_term(kG2, 5, kGc[2], z), temme_term(kG3, 4, kGc[3], z),
                          temme_term(kG4, 2, kGc[4], z), temme_term(kG5, 2, kGc[5], z),
                          temme_term(kG6, 1, kGc[6], z), kGc[7]};
    return poly_eval(cs, u);
}

// Temme's expansion away from the transition: erfc of sqrt(y) plus a
// correction series in 1/a whose coefficients are polynomials in z.
IncgammaResult temme_general(double a, double l, double s, double z, double y, double rta) {
    if (std::fabs(s) <= 2.0 * kEpsilon && a * kEpsilon * kEpsilon > 0.00328) return failed(IncgammaStatus::no_accuracy);
    const double c = std::exp(-y);
    const double w = 0.5 * special::erfcx(std::sqrt(y));
    const double u = 1.0 / a;
    z = std::sqrt(z + z);
    if (l < 1.0) z = -z;
    if (std::fabs(s) <= 0.001) return temme_tails(l, c, w, temme_short_rows(z, u), rta, IncgammaMethod::temme_short_rows);
    const double cs[8] = {temme_term(kG0, 13, kGc[0], z), temme_term(kG1, 12, kGc[1], z),
                          temme_term(kG2, 10, kGc[2], z), temme_term(kG3, 8, kGc[3], z),
                          temme_term(kG4, 6, kGc[4], z),  temme_term(kG5, 4, kGc[5], z),
                          temme_term(kG6, 2, kGc[6], z),  kGc[7]};
    return temme_tails(l, c, w, poly_eval(cs, u), rta, IncgammaMethod::temme_full_rows);
}

// Temme's expansion at x close to a, where y is small and erfc(sqrt(y)) is
// replaced by its leading Taylor terms.
IncgammaResult temme_near_one(double a, double l, double z, double y, double rta) {
    if (a * kEpsilon * kEpsilon > 0.00328) return failed(IncgammaStatus::no_accuracy);
    const double c = 0.5 + (0.5 - y);
    const double w = (0.5 - std::sqrt(y) * (0.5 + (0.5 - y * 0.3333333333333333)) / kSqrtPi) / c;
    const double u = 1.0 / a;
    z = std::sqrt(z + z);
    if (l < 1.0) z = -z;
    return temme_tails(l, c, w, temme_short_rows(z, u), rta, IncgammaMethod::temme_near_one);
}

// x - 1 - ln(x) near x = 1 from the shifted remainder series, with the
// centred value s = 1 - x/a passed for the middle band.
double centred_log_remainder(double l, double s) {
    return (l >= 0.82 && l <= 1.18) ? log1p_remainder_series(-s, 0.0) : x_minus_one_minus_log(l);
}

} // namespace

IncgammaResult incgamma_half(double x) {
    const double rtx = std::sqrt(x);
    if (x < 0.25) return from_p(special::erf(rtx), IncgammaMethod::erf_half);
    return from_q(special::erfc(rtx), IncgammaMethod::erfc_half);
}

IncgammaResult incgamma_small_x(double a, double x, const SmallShapeRule &rule) {
    double an = 3.0, c = x, sum = x / (a + 3.0);
    const double tol = rule.series_tol / (a + 1.0);
    double t;
    int steps = 0;
    do {
        an = an + 1.0;
        c = -(c * (x / an));
        t = c / (a + an);
        sum = sum + t;
    } while (std::fabs(t) > tol && ++steps < kMaxIterations);
    const double j = a * x * ((sum / 6.0 - 0.5 / (a + 2.0)) * x + 1.0 / (a + 1.0));
    const double z = a * std::log(x);
    const double h = recip_gamma_minus_one(a);
    const double g = 1.0 + h;

    const bool p_directly = x < 0.25 ? !(z > -0.13394) : a >= x / 2.59;
    if (p_directly) return capped(from_p(std::exp(z) * g * (0.5 + (0.5 - j)), IncgammaMethod::small_x_series), steps);
    // P is close to 1: Q from exp(z) - 1 and 1/Gamma(a+1) - 1 keeps its
    // relative accuracy.
    const double l = exp_minus_one(z);
    const double w = (l + 0.5) + 0.5;
    const double q = (w * j - l) * g - h;
    if (q < 0.0) return capped(exact(1.0, 0.0, IncgammaMethod::small_x_series_q), steps);
    return capped(from_q(q, IncgammaMethod::small_x_series_q), steps);
}

IncgammaResult incgamma_cont_frac(double a, double x, double r, double tol) {
    // Convergents A/B of the fraction, two steps at a time.
    double a_odd = 1.0, a_even = 1.0, b_odd = x, b_even = x + (1.0 - a), c = 1.0;
    double f_odd, f_even;
    int steps = 0;
    do {
        a_odd = x * a_even + c * a_odd;
        b_odd = x * b_even + c * b_odd;
        f_odd = a_odd / b_odd;
        c = c + 1.0;
        const double cma = c - a;
        a_even = a_odd + cma * a_even;
        b_even = b_odd + cma * b_even;
        f_even = a_even / b_even;
    } while (std::fabs(f_even - f_odd) >= tol * f_even && ++steps < kMaxIterations);
    return capped(from_q(r * f_even, IncgammaMethod::cont_frac), steps);
}

IncgammaResult incgamma_ratio(double a, double x) {
    if (!(a >= 0.0) || !(x >= 0.0)) return failed(IncgammaStatus::domain_error); // NaN fails here too
    if (a == 0.0 && x == 0.0) return failed(IncgammaStatus::domain_error);
    // Only an exact zero decides the result here: a product a*x that merely
    // underflows (a = 1e-37, x = 1e-300) still has a well-defined P.
    if (a == 0.0 || x == 0.0) return zero_rule(a, x, IncgammaMethod::zero_rule);

    double r; // prefactor x^a e^-x / Gamma(a), or its large-a form
    bool stirling = false;

    if (a < 1.0) {
        if (a == 0.5) return incgamma_half(x);
        if (x < 1.1) return incgamma_small_x(a, x, kGammaRule);
        const double u = a * std::exp(a * std::log(x) - x);
        if (!(u != 0.0) || std::isnan(u)) { // the prefactor underflowed (or x = +Inf)
            return exact(1.0, 0.0, IncgammaMethod::underflow);
        }
        r = u * (1.0 + recip_gamma_minus_one(a));
        IncgammaResult cf = incgamma_cont_frac(a, x, r, kAcc);
        if (cf.ok()) cf.method = IncgammaMethod::small_a_cont_frac;
        return cf;
    }

    if (a < kBigShape) {
        if (a <= x && x < kAsymptoticFrom) {
            const double twice = a + a;
            const int m = trunc_to_int(twice);
            if (static_cast<double>(m) == twice) return finite_sum(a, x, m / 2);
        }
        r = std::exp(a * std::log(x) - x) / gamma_function(a);
    } else {
        const double l = x / a;
        if (l == 0.0) return exact(0.0, 1.0, IncgammaMethod::underflow);
        // s = 1 - x/a and z = l - 1 - log(l) are formed from a - x, exact
        // near the centre, not from the rounded ratio: there P and Q move by
        // about sqrt(a) times the relative change of s, so one rounding of
        // x/a alone would cost sqrt(a) ulps (3e-10 at a = 1e10).
        const double s = (a - x) / a;
        const double z = centred_log_remainder(l, s);
        if (z >= 700.0 / a) {
            // The tail beyond x is below the underflow threshold; a failure
            // only when x is within rounding of a, where that cannot be.
            if (std::fabs(s) <= 2.0 * kEpsilon) return failed(IncgammaStatus::no_accuracy);
            return zero_rule(a, x, IncgammaMethod::underflow);
        }
        const double y = a * z;
        const double rta = std::sqrt(a);
        if (std::fabs(s) <= kBandHalfWidth / rta) return temme_near_one(a, l, z, y, rta);
        if (std::fabs(s) <= 0.4) return temme_general(a, l, s, z, y, rta);
        // Stirling's series for x^a e^-x / Gamma(a) with the correction in 1/a.
        const double t = std::pow(1.0 / a, 2.0);
        const double t1 = (((0.75 * t - 1.0) * t + 3.5) * t - 105.0) / (a * 1260.0) - y;
        r = kRecipSqrt2Pi * rta * std::exp(t1);
        stirling = true;
    }

    if (!(r != 0.0) || std::isnan(r)) return zero_rule(a, x, IncgammaMethod::underflow); // or x = +Inf
    if (x <= max_of(a, kLn10)) {
        return taylor_series(a, x, r, stirling ? IncgammaMethod::stirling_taylor : IncgammaMethod::taylor_series);
    }
    if (x < kAsymptoticFrom) {
        IncgammaResult cf = incgamma_cont_frac(a, x, r, kAcc);
        if (cf.ok() && stirling) cf.method = IncgammaMethod::stirling_cont_frac;
        return cf;
    }
    return asymptotic_expansion(a, x, r, stirling ? IncgammaMethod::stirling_asymptotic : IncgammaMethod::asymptotic);
}

double gamma_function(double a) {
    if (a >= 1000.0) return 0.0;
    if (a >= 15.0) {
        const double t = 1.0 / (a * a);
        const double g = special::kLnSqrt2PiMinusHalf + poly_eval(kStirling, t) / a + (a - 0.5) * (std::log(a) - 1.0);
        if (g > 0.99999 * kExpArgMax) return 0.0;
        return std::exp(g);
    }
    // Reduce to Gamma(1 + v), v in [0, 1), by the recurrence.
    static const double pp[] = {1.0,               0.553413866010467,  0.279648642639792,   0.0730981088720487,
                                0.020449366759492, 0.0026193926004269, 0.000539637273585445};
    static const double qq[] = {1.0,               1.13062953091122,    -0.056790276197494,   -0.17045896931336,
                                0.022521113103534, 0.00470059485860584, -0.000832979206704073};
    const int m = trunc_to_int(a) - 1;
    double t = 1.0, v = a;
    for (int i = 0; i < m; ++i) {
        v = v - 1.0;
        t = v * t;
    }
    v = v - 1.0;
    return t * poly_eval(pp, v) / poly_eval(qq, v);
}

double x_minus_one_minus_log(double x) {
    if (x < 0.61 || x > 1.57) return ((x - 0.5) - 0.5) - std::log(x);
    // Near 1: the remainder series after shifting the argument to one of
    // three centres (0.7, 1 and 4/3, where the function is 0.0566749439387324,
    // 0 and 0.0456512608815524). The shifts are rounded as on the beta side's
    // x - ln(1 + x) but in this variable's own terms, so the two wrappers stay.
    double u, w1;
    if (x < 0.82) {
        u = (x - 0.7) * 1.4285714285714286;
        w1 = 0.0566749439387324 - 0.3 * u;
    } else if (x > 1.18) {
        u = 0.75 * x - 1.0;
        w1 = 0.0456512608815524 + u * 0.3333333333333333;
    } else {
        u = (x - 0.5) - 0.5;
        w1 = 0.0;
    }
    return log1p_remainder_series(u, w1);
}

} // namespace dist
