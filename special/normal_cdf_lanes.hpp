// The normal CDF of normal_cdf.hpp in the lanes of a vector, for kernels
// that evaluate it for many arguments at once.
#ifndef SPECIAL_NORMAL_CDF_LANES_HPP
#define SPECIAL_NORMAL_CDF_LANES_HPP

#include "lanes.hpp"
#include "normal_cdf.hpp"

namespace special {

// gausscum(x) (with its cut-off) lane by lane, with the same operations in the same order as
// the scalar function in each of its three ranges, and exp(-y*y) from
// exp_nonpositive instead of the library: the first range (|x|/sqrt(2) <=
// 0.46875), which needs no exponential, gives the scalar results bit for
// bit; the other two differ from them only by the exponential's few units
// in the last place. Every lane evaluates all three ranges and keeps its
// own; nothing branches on the data.
template <int W> LANE_INLINE typename simd::Lanes<W>::D normal_cdf_lanes(const typename simd::Lanes<W>::D &x) {
    typedef typename simd::Lanes<W>::D D;
    typedef typename simd::Lanes<W>::L L;
    const L lower = x < 0.0;
    const D y = lower ? x * -kRecipSqrt2 : x * kRecipSqrt2;

    // erf(y) directly.
    const D z1 = y * y;
    const RationalTerms<D> r1 = cody_terms(cody_p1, cody_q1, z1);
    const D e = y * (r1.num / r1.den);
    const D v1 = lower ? 0.5 * (1.0 - e) : 0.5 * (e + 1.0);

    // erfc(y) = exp(-y^2) R(y) and its asymptotic form.
    const D g = simd::exp_nonpositive<W>(-y * y);
    const RationalTerms<D> r2 = cody_terms(cody_p2, cody_q2, y);
    const D t2 = g * (r2.num / r2.den);
    const D z3 = 1.0 / (y * y);
    const RationalTerms<D> r3 = cody_terms(cody_p3, cody_q3, z3);
    const D t3 = g * (kRecipSqrtPi - z3 * r3.num / r3.den) / y;
    const D v2 = lower ? 0.5 * t2 : 1.0 - 0.5 * t2;
    const D v3 = lower ? 0.5 * t3 : 1.0 - 0.5 * t3;

    D v = y <= 4.0 ? v2 : v3;
    v = y <= 0.46875 ? v1 : v;
    v = x * kRecipSqrt2 <= -kGausscumCutoff ? 0.0 : v;
    return x != x ? x : v;
}

} // namespace special

#endif
