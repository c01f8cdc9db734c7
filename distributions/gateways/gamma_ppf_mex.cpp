// x = gamma_ppf(p, a, scale): the Gamma(a, scale) quantile, element-wise.
#include "elementwise_gateway.hpp"
#include "gamma_functions.hpp"

namespace {
constexpr ewgate::Plugin<3> kPlugin{"gamma_ppf", 2, {0.0, 0.0, 1.0}, 800.0};
} // namespace

MEXTOOLBOX_ELEMENTWISE_PLUGIN(kPlugin, dist::gamma_ppf)
