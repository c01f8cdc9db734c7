// p = gamma_cdf(x, a, scale): P(X <= x) for X ~ Gamma(a, scale), element-wise.
#include "elementwise_gateway.hpp"
#include "gamma_functions.hpp"

namespace {
constexpr ewgate::Plugin<3> kPlugin{"gamma_cdf", 2, {0.0, 0.0, 1.0}, 60.0};
} // namespace

MEXTOOLBOX_ELEMENTWISE_PLUGIN(kPlugin, dist::gamma_cdf)
