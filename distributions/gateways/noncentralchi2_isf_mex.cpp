// x = noncentralchi2_isf(q, k, lambda): inverse survival function (the x with P(X > x) = q) of the noncentral chi-square distribution, element-wise.
#include "elementwise_gateway.hpp"
#include "noncentral_functions.hpp"

namespace {
constexpr ewgate::Plugin<3> kPlugin{"noncentralchi2_isf", 3, {0.0, 0.0, 0.0}, 3000.0};
} // namespace

MEXTOOLBOX_ELEMENTWISE_PLUGIN(kPlugin, dist::noncentralchi2_isf)
