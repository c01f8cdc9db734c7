// q = negbinomial_sf(x, r, p): negative binomial upper tail P(X > x), element-wise.
#include "elementwise_gateway.hpp"
#include "negbinomial_functions.hpp"

namespace {
constexpr ewgate::Plugin<3> kPlugin{"negbinomial_sf", 3, {0.0, 0.0, 0.0}, 80.0};
} // namespace

MEXTOOLBOX_ELEMENTWISE_PLUGIN(kPlugin, dist::negbinomial_sf)
