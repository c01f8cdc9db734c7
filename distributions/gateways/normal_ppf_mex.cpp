// x = normal_ppf(p, mu, sigma): normal quantile, element-wise.
#include "elementwise_gateway.hpp"
#include "normal_functions.hpp"

namespace {
constexpr ewgate::Plugin<3> kPlugin{"normal_ppf", 1, {0.0, 0.0, 1.0}, 15.0};
} // namespace

MEXTOOLBOX_ELEMENTWISE_PLUGIN(kPlugin, dist::normal_ppf)
