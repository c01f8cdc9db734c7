#include "normal_quantile.hpp"

#include "lanes.hpp"
#include "normal_cdf.hpp"

#include <cmath>
#include <cstddef>
#include <limits>

namespace special {

using namespace simd; // the lane layer

namespace {
constexpr double kNewton = -kTwoOverSqrtPi; // erf'(b) = -kNewton exp(-b^2)
constexpr double kTail = 1e-9;
// The factor sqrt(2) that turns the solution for erf (or erfc) into the
// quantile, rounded one ulp below sqrt(2), measured against mpmath as the
// more accurate of the two: b comes out of the two Newton steps biased
// upward by a fraction of an ulp, which the low factor offsets (on 8000
// probabilities in [1e-3, 0.999] a median relative error of 1.0e-16, max
// 3.1e-15, where the nearest double to sqrt(2) gives 1.5e-16 and 3.2e-15);
// in the tail branch it gives a max of 2.9e-16 over the 226 reference
// points below 1e-9 where the nearest double gives 4.4e-16.
constexpr double kQuantileScale = 1.414213562373095;

// Cody's asymptotic factor R(y) = 1/sqrt(pi) - z N(z)/D(z), z = 1/y^2, with
// erfc(y) = exp(-y^2) R(y) / y for y > 4.
double erfc_asymptotic_factor(double y) {
    const double z = 1.0 / (y * y);
    const auto [num, den] = cody_terms(cody_p3, cody_q3, z);
    return kRecipSqrtPi - z * num / den;
}

// The tail branch of the first guess, b = N(t)/D(t), t = sqrt(-log(tail)).
double tail_guess(double t) {
    return (((1.641345311 * t + 3.429567803) * t - 1.624906493) * t - 1.970840454) /
           ((1.6370678 * t + 3.5438892) * t + 1.0);
}

} // namespace

double normal_tail_quantile(double q) {
    // Solve log(erfc(y)) = log(2q) for y = z/sqrt(2) > 4 by Newton's method in
    // the logarithm, which neither underflows nor cancels: with
    // erfc(y) = exp(-y^2) R(y)/y the equation reads -y^2 + log(R(y)/y) = log(2q),
    // and d/dy log(erfc(y)) = -(2/sqrt(pi)) y / R(y) exactly.
    const double target = std::log(q + q);
    double y = tail_guess(std::sqrt(-std::log(q)));
    for (int i = 0; i < 8; ++i) {
        const double r = erfc_asymptotic_factor(y);
        const double g = (std::log(r / y) - y * y) - target;
        const double step = g / (-2.0 * kRecipSqrtPi * y / r);
        y -= step;
        if (std::fabs(step) <= 1e-15 * y) break;
    }
    return y * kQuantileScale;
}

double gaussquant(double p) {
    // Outside [0, 1] there is no quantile. (Tested on p itself: for
    // -2.8e-17 < p < 0 the form 2p - 1 would round to -1 and give -Inf.)
    if (p < 0.0 || p > 1.0) return std::numeric_limits<double>::quiet_NaN();
    // In the far tails 2p - 1 keeps too few digits of the tail probability
    // (every p at or below 2.8e-17 becomes -1, and p = 1e-12 keeps six
    // digits); there the quantile is computed from the tail probability,
    // which for p >= 0.5 is 1 - p exactly.
    if (p > 0.0 && p < kTail) return -normal_tail_quantile(p);
    if (p >= 0.5 && p < 1.0 && 1.0 - p < kTail) return normal_tail_quantile(1.0 - p);

    const double x = (p + p) - 1.0;
    const double a = std::fabs(x);
    if (a >= 1.0) {
        if (a > 1.0) return std::numeric_limits<double>::quiet_NaN();
        return x > 0.0 ? std::numeric_limits<double>::infinity() : -std::numeric_limits<double>::infinity();
    }

    double b;
    if (x > 0.7) {
        b = tail_guess(std::sqrt(-std::log((1.0 - x) * 0.5)));
    } else if (x < -0.7) {
        b = -tail_guess(std::sqrt(-std::log((1.0 + x) * 0.5)));
    } else {
        // Central branch; NaN lands here and stays NaN.
        const double z = x * x;
        b = x * (((-0.140543331 * z + 0.914624893) * z - 1.645349621) * z + 0.886226899) /
            ((((0.012229801 * z - 0.329097515) * z + 1.442710462) * z - 2.118377725) * z + 1.0);
    }
    // Two Newton steps on erf(b) = x; erf'(b) = (2/sqrt(pi)) exp(-b^2).
    for (int i = 0; i < 2; ++i) {
        double e;
        const double f = erf_and_gauss(b, &e);
        b = b + (f - x) / (e * kNewton);
    }
    return b * kQuantileScale;
}

namespace {

// gaussquant of W probabilities at once in the lanes of a vector, with the
// scalar function's arithmetic in every lane: both branches of the first
// guess and the three ranges of erf are evaluated and each lane keeps its
// own, so no branch depends on the data. The logarithms, square roots and
// exponentials are the library's, lane by lane (erf's exp(-y*y) is the
// Newton step's exp(-b*b)). Lanes outside the common case (a probability
// outside (0, 1), within 1e-9 of either end, or NaN) take the scalar
// function.
template <int W> LANE_INLINE void gaussquant_lanes(const double *in, double *out, size_t len) {
    typedef typename Lanes<W>::D D;
    typedef typename Lanes<W>::L L;
    const D p = load<D>(in, len);
    // Comparison results pass through opaque before they are combined or
    // read lane by lane, so that they stay vector masks.
    const L common = (opaque<L>(p >= kTail) & opaque<L>(p <= 0.5)) | (opaque<L>(p > 0.5) & opaque<L>(1.0 - p >= kTail));
    const D x = (p + p) - 1.0;

    const L hi = opaque<L>(x > 0.7), lo = opaque<L>(x < -0.7);
    D t = D{} + 0.0;
    for (int k = 0; k < W; ++k)
        if (hi[k] || lo[k]) t[k] = std::sqrt(-std::log(hi[k] ? (1.0 - x[k]) * 0.5 : (1.0 + x[k]) * 0.5));
    const D tail = (((1.641345311 * t + 3.429567803) * t - 1.624906493) * t - 1.970840454) /
                   ((1.6370678 * t + 3.5438892) * t + 1.0);
    const D z = x * x;
    const D centre = x * (((-0.140543331 * z + 0.914624893) * z - 1.645349621) * z + 0.886226899) /
                     ((((0.012229801 * z - 0.329097515) * z + 1.442710462) * z - 2.118377725) * z + 1.0);
    D b = hi ? tail : (lo ? -tail : centre);

    for (int step = 0; step < 2; ++step) {
        const L neg = opaque<L>(b < 0.0);
        const D y = neg ? -b : b;
        D e = b;
        for (int k = 0; k < W; ++k) e[k] = std::exp(-b[k] * b[k]);
        // erf(b) in each of its ranges.
        const D z1 = y * y;
        const RationalTerms<D> r1 = cody_terms(cody_p1, cody_q1, z1);
        const D f1 = (r1.num / r1.den) * b;
        const RationalTerms<D> r2 = cody_terms(cody_p2, cody_q2, y);
        const D c = e * (r2.num / r2.den);
        const D f2 = neg ? (c - 0.5) - 0.5 : (0.5 - c) + 0.5;
        const D z3 = 1.0 / (y * y);
        const RationalTerms<D> r3 = cody_terms(cody_p3, cody_q3, z3);
        const D g = e * (kRecipSqrtPi - z3 * r3.num / r3.den) / y;
        const D f3 = neg ? (g - 0.5) - 0.5 : (0.5 - g) + 0.5;
        D f = neg ? D{} - 1.0 : D{} + 1.0;
        f = y < 10.0 ? f3 : f;
        f = y <= 4.0 ? f2 : f;
        f = y <= 0.46875 ? f1 : f;
        b = b + (f - x) / (e * kNewton);
    }
    D q = b * kQuantileScale;
    for (int k = 0; k < W; ++k)
        if (!common[k]) q[k] = gaussquant(p[k]);
    store(out, q, len);
}

template <int W> LANE_INLINE void gaussquant_all(const double *p, double *x, size_t count) {
    for_lanes<W>(count, [&](size_t k, size_t len) LANE_INLINE_LAMBDA { gaussquant_lanes<W>(p + k, x + k, len); });
}

LANES_VERSIONS(void, gaussquant_lanes, (const double *p, double *x, size_t count), gaussquant_all, (p, x, count))

} // namespace

void gaussquant_array(const double *p, double *x, size_t count) {
    lane_version(kWidestLanes, gaussquant_lanes2, gaussquant_lanes4, gaussquant_lanes8)(p, x, count);
}

} // namespace special
