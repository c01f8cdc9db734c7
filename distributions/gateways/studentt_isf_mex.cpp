// x = studentt_isf(q, df): Student's t upper quantile, element-wise.
#include "elementwise_gateway.hpp"
#include "studentt_functions.hpp"

namespace {
constexpr ewgate::Plugin<2> kPlugin{"studentt_isf", 2, {0.0, 0.0}, 500.0};
} // namespace

MEXTOOLBOX_ELEMENTWISE_PLUGIN(kPlugin, dist::studentt_isf)
