// q = fisherf_sf(f, d1, d2): survival function of the F distribution, element-wise.
#include "beta_functions.hpp"
#include "elementwise_gateway.hpp"

namespace {
constexpr ewgate::Plugin<3> kPlugin{"fisherf_sf", 3, {0.0, 0.0, 0.0}, 60.0};
} // namespace

MEXTOOLBOX_ELEMENTWISE_PLUGIN(kPlugin, dist::fisherf_sf)
