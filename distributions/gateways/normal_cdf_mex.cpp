// p = normal_cdf(x, mu, sigma): normal distribution function, element-wise.
#include "elementwise_gateway.hpp"
#include "normal_functions.hpp"

namespace {
constexpr ewgate::Plugin<3> kPlugin{"normal_cdf", 1, {0.0, 0.0, 1.0}, 8.0};
} // namespace

MEXTOOLBOX_ELEMENTWISE_PLUGIN(kPlugin, dist::normal_cdf)
