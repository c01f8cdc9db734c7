// d = beta_pdf(x, a, b): density of the beta distribution, element-wise.
#include "beta_functions.hpp"
#include "elementwise_gateway.hpp"

namespace {
constexpr ewgate::Plugin<3> kPlugin{"beta_pdf", 3, {0.0, 0.0, 0.0}, 40.0};
} // namespace

MEXTOOLBOX_ELEMENTWISE_PLUGIN(kPlugin, dist::beta_pdf)
