// d = noncentralf_pdf(x, d1, d2, lambda): density of the noncentral F distribution, element-wise.
#include "elementwise_gateway.hpp"
#include "noncentral_functions.hpp"

namespace {
constexpr ewgate::Plugin<4> kPlugin{"noncentralf_pdf", 4, {0.0, 0.0, 0.0, 0.0}, 300.0};
} // namespace

MEXTOOLBOX_ELEMENTWISE_PLUGIN(kPlugin, dist::noncentralf_pdf)
