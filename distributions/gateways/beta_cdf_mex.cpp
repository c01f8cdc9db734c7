// p = beta_cdf(x, a, b): distribution function of the beta distribution, element-wise.
#include "beta_functions.hpp"
#include "elementwise_gateway.hpp"

namespace {
constexpr ewgate::Plugin<3> kPlugin{"beta_cdf", 3, {0.0, 0.0, 0.0}, 60.0};
} // namespace

MEXTOOLBOX_ELEMENTWISE_PLUGIN(kPlugin, dist::beta_cdf)
