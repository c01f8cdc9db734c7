// Tensor-product grids of one-dimensional point sets, in the order of the
// tensor Chebyshev coefficients (chebyshev_eval): first dimension fastest.
#ifndef APPROX_TENSOR_GRID_HPP
#define APPROX_TENSOR_GRID_HPP

#include <cstddef>

namespace approx {

// The most points a grid plug-in makes (2^24, 128 MiB per coordinate).
constexpr std::size_t kMaxGridPoints = std::size_t(1) << 24;

// N = n[0] * ... * n[d-1] grid points as the rows of the N-by-d column-major
// X: row i = i_1 + n[0] (i_2 + n[1] (i_3 + ...)) holds
// (points[0][i_1], ..., points[d-1][i_d]). The caller checks that N fits.
void tensor_grid(std::size_t d, const std::size_t *n, const double *const *points, double *X);

// The products of one-dimensional weights in the same order:
// W[i] = weights[0][i_1] * ... * weights[d-1][i_d], multiplied from the first
// dimension up.
void tensor_weights(std::size_t d, const std::size_t *n, const double *const *weights, double *W);

} // namespace approx

#endif
