// x = chisquare_isf(q, df): the chi-square upper quantile, element-wise.
#include "elementwise_gateway.hpp"
#include "gamma_functions.hpp"

namespace {
constexpr ewgate::Plugin<2> kPlugin{"chisquare_isf", 2, {0.0, 0.0}, 800.0};
} // namespace

MEXTOOLBOX_ELEMENTWISE_PLUGIN(kPlugin, dist::chisquare_isf)
