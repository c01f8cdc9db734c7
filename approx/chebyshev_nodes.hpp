// Chebyshev points of an interval: the zeros or the extrema of T_n mapped
// linearly from [-1, 1] onto [a, b] (J. C. Mason and D. C. Handscomb,
// "Chebyshev Polynomials", Chapman & Hall/CRC 2003, sections 2.2 and 6.1).
#ifndef APPROX_CHEBYSHEV_NODES_HPP
#define APPROX_CHEBYSHEV_NODES_HPP

#include <cstddef>

namespace approx {

enum class ChebyshevPoints {
    zeros,  // the n zeros of T_n: cos((2k + 1) pi / (2n)), the collocation nodes
    extrema // the n extrema of T_(n-1) on [-1, 1]: cos(k pi / (n - 1)), ends included
};

// Writes n >= 1 points in ascending order to x: t_k on [-1, 1] as
// sin(pi (2k - n + 1) / (2n)) (zeros) or sin(pi (2k - n + 1) / (2(n - 1)))
// (extrema), k = 0 .. n-1, mapped to (a + b)/2 + (b - a)/2 t_k. The sine
// form makes the points exactly symmetric, with 0 exactly at the middle of
// an odd count. Extrema put a and b exactly at the ends; one extremum is the
// midpoint. Points are kept within [a, b] (a <= b).
void chebyshev_points(std::size_t n, ChebyshevPoints kind, double a, double b, double *x);

} // namespace approx

#endif
