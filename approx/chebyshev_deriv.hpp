// Partial derivatives of tensor-product Chebyshev expansions, coefficient by
// coefficient: along one dimension the derivative of sum_j g_j T_j(w) is
// sum_j g'_j T_j(w) with g'_(len-1) = 0, g'_(j-1) = g'_(j+1) + 2 j g_j
// (j = len-1 .. 1) and g'_0 halved, times dw/dx = 2/(b - a). (J. C. Mason and
// D. C. Handscomb, "Chebyshev Polynomials", Chapman & Hall/CRC 2003,
// section 2.4.5; L. Fox and I. B. Parker, "Chebyshev Polynomials in
// Numerical Analysis", Oxford 1968, chapter 3.)
#ifndef APPROX_CHEBYSHEV_DERIV_HPP
#define APPROX_CHEBYSHEV_DERIV_HPP

#include <cstddef>

namespace approx {

// The coefficients D (N-by-p, column-major, the layout of chebyshev_eval) of
// the order-th partial derivative along dimension dim (0-based, < d) of the
// p expansions in c (N-by-p, N = n[0] * ... * n[d-1], first dimension
// fastest) over the box [a, b] (a, b and n with at least dim + 1 entries). The derivative has the same counts n: its
// top coefficient along dim is 0, and an order of n[dim] or more leaves
// only zeros. order 0 copies c. scratch: n[dim] doubles. D may be c.
void chebyshev_deriv(const double *c, std::size_t N, std::size_t p, const std::size_t *n,
                     const double *a, const double *b, std::size_t dim, std::size_t order, double *D,
                     double *scratch);

} // namespace approx

#endif
