// x = beta_isf(q, a, b): inverse survival function of the beta distribution, element-wise.
#include "beta_functions.hpp"
#include "elementwise_gateway.hpp"

namespace {
constexpr ewgate::Plugin<3> kPlugin{"beta_isf", 3, {0.0, 0.0, 0.0}, 400.0};
} // namespace

MEXTOOLBOX_ELEMENTWISE_PLUGIN(kPlugin, dist::beta_isf)
