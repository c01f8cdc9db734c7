// p = poisson_cdf(x, lambda): P(N <= floor(x)) for N ~ Poisson(lambda), element-wise.
#include "elementwise_gateway.hpp"
#include "gamma_functions.hpp"

namespace {
constexpr ewgate::Plugin<2> kPlugin{"poisson_cdf", 2, {0.0, 0.0}, 60.0};
} // namespace

MEXTOOLBOX_ELEMENTWISE_PLUGIN(kPlugin, dist::poisson_cdf)
