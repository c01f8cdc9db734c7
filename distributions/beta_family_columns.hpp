// The beta-family CDFs over a column of points with scalar parameters, the
// form every CDF plug-in call takes. Each result is bit for bit the one of
// the one-point function (beta_tails, student_t_tails, fisher_f_tails): the
// points whose incomplete beta ratio is taken by its power series are
// gathered by parameter order and run several at a time in vector lanes
// (each lane doing the one-point operations in their order, the series
// going on until every lane met its own stopping test); all other points
// take the one-point path.
#ifndef DISTRIBUTIONS_BETA_FAMILY_COLUMNS_HPP
#define DISTRIBUTIONS_BETA_FAMILY_COLUMNS_HPP

#include "incbeta_ratio.hpp"
#include "lanes.hpp"

#include <cstddef>

namespace dist {

// Lane widths: simd::kWidestLanes picks the widest the processor supports;
// 2, 4 or 8 ask for that width (the tests compare every width with the
// one-point functions).
using simd::kWidestLanes;

// out[i] = incbeta_ratio(a, b, x[i], y[i]) for i < m.
void incbeta_ratio_column(double a, double b, const double *x, const double *y, std::size_t m,
                          IncbetaResult *out, int width = kWidestLanes);

// v[i] = lower_tail_or_nan(beta_tails(v[i], 1 - v[i], a, b)), in place.
void beta_lower_column(double *v, std::size_t m, double a, double b, int width = kWidestLanes);

// v[i] = lower_tail_or_nan(student_t_tails(v[i], df)), in place.
void student_t_lower_column(double *v, std::size_t m, double df, int width = kWidestLanes);

// v[i] = lower_tail_or_nan(fisher_f_tails(v[i], dfn, dfd)), in place.
void fisher_f_lower_column(double *v, std::size_t m, double dfn, double dfd, int width = kWidestLanes);

} // namespace dist

#endif
