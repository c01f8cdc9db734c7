// q = chisquare_sf(x, df): P(X > x) for X chi-square with df degrees of freedom, element-wise.
#include "elementwise_gateway.hpp"
#include "gamma_functions.hpp"

namespace {
constexpr ewgate::Plugin<2> kPlugin{"chisquare_sf", 2, {0.0, 0.0}, 60.0};
} // namespace

MEXTOOLBOX_ELEMENTWISE_PLUGIN(kPlugin, dist::chisquare_sf)
