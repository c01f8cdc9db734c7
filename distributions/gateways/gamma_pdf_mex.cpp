// f = gamma_pdf(x, a, scale): the Gamma(a, scale) density, element-wise.
#include "elementwise_gateway.hpp"
#include "gamma_functions.hpp"

namespace {
constexpr ewgate::Plugin<3> kPlugin{"gamma_pdf", 2, {0.0, 0.0, 1.0}, 30.0};
} // namespace

MEXTOOLBOX_ELEMENTWISE_PLUGIN(kPlugin, dist::gamma_pdf)
