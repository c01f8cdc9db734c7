// The error function family: erf, erfc and the scaled exp(x^2) erfc(x), by
// W. J. Cody's rational Chebyshev approximations, "Rational Chebyshev
// approximations for the error function", Mathematics of Computation
// 23(107), 1969, 631-637: three ranges (|x| <= 0.46875, 0.46875 < |x| <= 4,
// |x| > 4), the tables at their highest precision. The normal CDF and its
// inverse (normal_cdf.hpp, normal_quantile.hpp) and the incomplete gamma and
// beta ratios of the distribution library are built on these.
#ifndef SPECIAL_ERROR_FUNCTION_HPP
#define SPECIAL_ERROR_FUNCTION_HPP

#include "constants.hpp"

#include <cmath>

namespace special {

// Cody's coefficients, lowest power first: erf(x) = x P1(x^2)/Q1(x^2) for
// |x| <= 0.46875; erfc(y) = exp(-y^2) P2(y)/Q2(y) for 0.46875 < y <= 4;
// erfc(y) = exp(-y^2)/y (1/sqrt(pi) - z P3(z)/Q3(z)), z = 1/y^2, for y > 4.
// The Q tables leave out the leading 1 of their monic denominators.
extern const double cody_p1[5];
extern const double cody_q1[4];
extern const double cody_p2[9];
extern const double cody_q2[8];
extern const double cody_p3[6];
extern const double cody_q3[5];

// Numerator and denominator of one of Cody's rational forms at z: the
// numerator p[N-1] z^(N-1) + ... + p[0] and the monic denominator
// z^(N-1) + q[N-2] z^(N-2) + ... + q[0], by Horner's rule. T is a double or
// a vector of doubles (then lane by lane, with the same operations); the
// one evaluator of the scalar functions and of their lane versions.
template <class T> struct RationalTerms {
    T num, den;
};
template <int N, class T>
inline __attribute__((always_inline)) RationalTerms<T> cody_terms(const double (&p)[N], const double (&q)[N - 1],
                                                                  T z) {
    T num = T{} + p[N - 1], den = T{} + 1.0;
    for (int k = N - 2; k >= 0; --k) {
        num = num * z + p[k];
        den = den * z + q[k];
    }
    return {num, den};
}

// erf(x), and, when e is not null, in *e the exp(-x*x) that a Newton step on
// erf needs: the two middle ranges form that very exponential (-|x|*|x| is
// -x*x exactly), so it is handed out instead of being computed twice. erf
// is +-1 from |x| = 10 on (it rounds to +-1 from 5.93); NaN counts as
// positive and gives 1.
inline double erf_and_gauss(double x, double *e) {
    const bool neg = x < 0.0;
    const double y = std::fabs(x);
    if (y <= 0.46875) {
        const double z = y * y;
        const auto [num, den] = cody_terms(cody_p1, cody_q1, z);
        if (e) *e = std::exp(-x * x);
        return (num / den) * x;
    }
    if (y <= 4.0) {
        const auto [num, den] = cody_terms(cody_p2, cody_q2, y);
        const double g = std::exp(-y * y);
        if (e) *e = g;
        const double c = g * (num / den);
        return neg ? (c - 0.5) - 0.5 : (0.5 - c) + 0.5;
    }
    if (y < 10.0) {
        const double z = 1.0 / (y * y);
        const auto [num, den] = cody_terms(cody_p3, cody_q3, z);
        const double g = std::exp(-y * y);
        if (e) *e = g;
        const double f = g * (kRecipSqrtPi - z * num / den) / y;
        return neg ? (f - 0.5) - 0.5 : (0.5 - f) + 0.5;
    }
    if (e) *e = std::exp(-x * x);
    return neg ? -1.0 : 1.0;
}

// erf(x).
double erf(double x);

// erfc(x): full relative accuracy in the upper tail down to the smallest
// subnormal (0 from x = 27.3 on), 2 below x = -6. NaN gives NaN.
double erfc(double x);

// exp(x^2) erfc(x) without overflow or underflow for x >= 0; +Inf once
// exp(x^2) overflows for negative x. NaN gives NaN.
double erfcx(double x);

} // namespace special

#endif
