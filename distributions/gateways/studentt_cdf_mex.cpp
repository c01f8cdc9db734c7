// p = studentt_cdf(x, df): Student's t distribution function, element-wise.
#include "elementwise_gateway.hpp"
#include "studentt_functions.hpp"

namespace {
constexpr ewgate::Plugin<2> kPlugin{"studentt_cdf", 2, {0.0, 0.0}, 60.0};
} // namespace

MEXTOOLBOX_ELEMENTWISE_PLUGIN(kPlugin, dist::studentt_cdf)
