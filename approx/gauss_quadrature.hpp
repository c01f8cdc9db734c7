// Gaussian quadrature rules: Gauss-Legendre on an interval and Gauss-Hermite
// for the normal distribution, by Newton's method on the three-term
// recurrence from asymptotic starting values, O(n^2) operations per rule.
//
// Legendre: Newton in the angle theta (x = cos theta) from Tricomi's
// approximation of the zeros, the recurrence written in u = 1 - x near the
// ends so that nodes and weights keep full relative accuracy there; weights
// w = 2 (1 - x^2) / (n P_(n-1)(x))^2. See N. Hale and A. Townsend, "Fast and
// accurate computation of Gauss-Legendre and Gauss-Jacobi quadrature nodes
// and weights", SIAM J. Sci. Comput. 35 (2013) A652-A674 (sections 2-3: the
// angle formulation and the starting values), and F. G. Tricomi, "Sugli zeri
// dei polinomi sferici ed ultrasferici", Ann. Mat. Pura Appl. 31 (1950).
//
// Hermite: Newton on the orthonormal recurrence (weight exp(-y^2)) with an
// exact power-of-two rescaling, so that neither the polynomial values far
// out nor the weights in the middle overflow or underflow; starting values
// from the Plancherel-Rotach (WKB) phase condition in the oscillatory region
// and from the Airy zeros next to the turning point; weights by the
// Christoffel-Darboux form w = 1 / (n p_(n-1)(y)^2), corrected to first
// order for the rounding of the node. See A. Townsend,
// T. Trogdon and S. Olver, "Fast computation of Gauss quadrature nodes and
// weights on the whole real line", IMA J. Numer. Anal. 36 (2016) 337-358,
// and G. H. Golub and J. H. Welsch, "Calculation of Gauss quadrature rules",
// Math. Comp. 23 (1969) 221-230 (the recurrence coefficients and the weight
// formula). Airy zeros: Abramowitz and Stegun 10.4.94-10.4.105.
#ifndef APPROX_GAUSS_QUADRATURE_HPP
#define APPROX_GAUSS_QUADRATURE_HPP

#include <cstddef>

namespace approx {

// The largest node count of one rule; the work grows as its square.
constexpr std::size_t kMaxQuadratureNodes = 10000;

// The n-point Gauss-Legendre rule on [a, b]: nodes x[0] < ... < x[n-1] and
// weights w (summing to b - a). Requires 1 <= n <= kMaxQuadratureNodes and
// a < b, both finite. Nodes are symmetric about the midpoint, each computed
// from its distance to the nearer end.
void gauss_legendre(std::size_t n, double a, double b, double *x, double *w);

// The n-point Gauss-Hermite rule of the standard normal distribution
// (weight exp(-z^2/2)/sqrt(2 pi)): nodes z[0] < ... < z[n-1], symmetric
// about 0, and weights w summing to 1 (weights far out underflow to 0
// where they are below the smallest double). Requires
// 1 <= n <= kMaxQuadratureNodes.
void gauss_hermite_normal(std::size_t n, double *z, double *w);

enum class CholeskyStatus { ok, not_positive_definite };

// Lower Cholesky factor L (d-by-d, column-major, upper part zero) of the
// symmetric d-by-d S, reading its lower triangle: S = L L'. A pivot that is
// not positive (or NaN) gives not_positive_definite.
CholeskyStatus cholesky_lower(std::size_t d, const double *S, double *L);

} // namespace approx

#endif
