// x = noncentralchi2_ppf(p, k, lambda): quantile (the x with P(X <= x) = p) of the noncentral chi-square distribution, element-wise.
#include "elementwise_gateway.hpp"
#include "noncentral_functions.hpp"

namespace {
constexpr ewgate::Plugin<3> kPlugin{"noncentralchi2_ppf", 3, {0.0, 0.0, 0.0}, 3000.0};
} // namespace

MEXTOOLBOX_ELEMENTWISE_PLUGIN(kPlugin, dist::noncentralchi2_ppf)
