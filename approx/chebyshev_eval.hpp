// Evaluation of tensor-product Chebyshev expansions by Clenshaw's recurrence.
#ifndef APPROX_CHEBYSHEV_EVAL_HPP
#define APPROX_CHEBYSHEV_EVAL_HPP

#include <cstddef>

namespace approx {

// Doubles of scratch that chebyshev_eval needs for N-by-p coefficients whose
// first dimension has n0 terms.
std::size_t chebyshev_eval_work_size(std::size_t N, std::size_t p, std::size_t n0);

// Evaluates p expansions in d variables at m points.
//   c: N-by-p coefficients, N = n[0]*...*n[d-1]; row r enumerates the
//      multi-index (i1, ..., id), 0 <= ik < n[k], with i1 varying fastest.
//   x: m-by-d points, one per row; a, b: the d lower and upper box bounds.
//   n: d counts, each >= 1, whose product is N.
//   y: m-by-p output, y(j, q) = expansion q at point j.
//   work: chebyshev_eval_work_size(N, p, n[0]) doubles (d >= 1) or N*p
//   (d = 0); counts: d entries. Both are scratch owned by the caller, so one
//   allocation serves every point.
// Points are evaluated several at a time in vector lanes, each lane doing
// one point's operations in the one-point order, so every result is bit for
// bit the one-point evaluation's.
void chebyshev_eval(const double *c, std::size_t N, std::size_t p, const double *x, std::size_t m,
                    std::size_t d, const std::size_t *n, const double *a, const double *b, double *y,
                    double *work, std::size_t *counts);

// The same with the lane count forced: 1 evaluates one point at a time (the
// reference), 2, 4 or 8 use that many lanes when the processor has them
// (else the widest it has). For tests and benchmarks.
void chebyshev_eval_lanes(int lanes, const double *c, std::size_t N, std::size_t p, const double *x,
                          std::size_t m, std::size_t d, const std::size_t *n, const double *a,
                          const double *b, double *y, double *work, std::size_t *counts);

// chebyshev_eval_lanes for the points first .. last-1 of the m only (rows
// first .. last-1 of y; the others are not written). work and counts are
// this call's own: concurrent calls on other rows need scratch of theirs.
void chebyshev_eval_rows(int lanes, const double *c, std::size_t N, std::size_t p, const double *x, std::size_t m,
                         std::size_t d, const std::size_t *n, const double *a, const double *b, double *y,
                         double *work, std::size_t *counts, std::size_t first, std::size_t last);

} // namespace approx

#endif
