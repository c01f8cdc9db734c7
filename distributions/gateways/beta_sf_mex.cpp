// q = beta_sf(x, a, b): survival function of the beta distribution, element-wise.
#include "beta_functions.hpp"
#include "elementwise_gateway.hpp"

namespace {
constexpr ewgate::Plugin<3> kPlugin{"beta_sf", 3, {0.0, 0.0, 0.0}, 60.0};
} // namespace

MEXTOOLBOX_ELEMENTWISE_PLUGIN(kPlugin, dist::beta_sf)
