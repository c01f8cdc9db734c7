// k = poisson_isf(q, lambda): the Poisson upper quantile (a whole number), element-wise.
#include "elementwise_gateway.hpp"
#include "gamma_functions.hpp"

namespace {
constexpr ewgate::Plugin<2> kPlugin{"poisson_isf", 2, {0.0, 0.0}, 500.0};
} // namespace

MEXTOOLBOX_ELEMENTWISE_PLUGIN(kPlugin, dist::poisson_isf)
