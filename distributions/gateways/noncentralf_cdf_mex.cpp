// p = noncentralf_cdf(x, d1, d2, lambda): distribution function P(X <= x) of the noncentral F distribution, element-wise.
#include "elementwise_gateway.hpp"
#include "noncentral_functions.hpp"

namespace {
constexpr ewgate::Plugin<4> kPlugin{"noncentralf_cdf", 4, {0.0, 0.0, 0.0, 0.0}, 400.0};
} // namespace

MEXTOOLBOX_ELEMENTWISE_PLUGIN(kPlugin, dist::noncentralf_cdf)
