// y = negbinomial_cdf(x, r, p): negative binomial distribution function, element-wise.
#include "elementwise_gateway.hpp"
#include "negbinomial_functions.hpp"

namespace {
constexpr ewgate::Plugin<3> kPlugin{"negbinomial_cdf", 3, {0.0, 0.0, 0.0}, 80.0};
} // namespace

MEXTOOLBOX_ELEMENTWISE_PLUGIN(kPlugin, dist::negbinomial_cdf)
