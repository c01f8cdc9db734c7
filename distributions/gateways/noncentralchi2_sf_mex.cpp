// q = noncentralchi2_sf(x, k, lambda): survival function P(X > x) of the noncentral chi-square distribution, element-wise.
#include "elementwise_gateway.hpp"
#include "noncentral_functions.hpp"

namespace {
constexpr ewgate::Plugin<3> kPlugin{"noncentralchi2_sf", 3, {0.0, 0.0, 0.0}, 400.0};
} // namespace

MEXTOOLBOX_ELEMENTWISE_PLUGIN(kPlugin, dist::noncentralchi2_sf)
