// f = fisherf_ppf(p, d1, d2): quantile function of the F distribution, element-wise.
#include "beta_functions.hpp"
#include "elementwise_gateway.hpp"

namespace {
constexpr ewgate::Plugin<3> kPlugin{"fisherf_ppf", 3, {0.0, 0.0, 0.0}, 400.0};
} // namespace

MEXTOOLBOX_ELEMENTWISE_PLUGIN(kPlugin, dist::fisherf_ppf)
