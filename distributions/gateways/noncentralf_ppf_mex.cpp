// x = noncentralf_ppf(p, d1, d2, lambda): quantile (the x with P(X <= x) = p) of the noncentral F distribution, element-wise.
#include "elementwise_gateway.hpp"
#include "noncentral_functions.hpp"

namespace {
constexpr ewgate::Plugin<4> kPlugin{"noncentralf_ppf", 4, {0.0, 0.0, 0.0, 0.0}, 3000.0};
} // namespace

MEXTOOLBOX_ELEMENTWISE_PLUGIN(kPlugin, dist::noncentralf_ppf)
