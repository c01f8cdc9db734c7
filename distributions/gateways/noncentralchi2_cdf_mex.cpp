// p = noncentralchi2_cdf(x, k, lambda): distribution function P(X <= x) of the noncentral chi-square distribution, element-wise.
#include "elementwise_gateway.hpp"
#include "noncentral_functions.hpp"

namespace {
constexpr ewgate::Plugin<3> kPlugin{"noncentralchi2_cdf", 3, {0.0, 0.0, 0.0}, 400.0};
} // namespace

MEXTOOLBOX_ELEMENTWISE_PLUGIN(kPlugin, dist::noncentralchi2_cdf)
