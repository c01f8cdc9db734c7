// d = fisherf_pdf(f, d1, d2): density of the F distribution, element-wise.
#include "beta_functions.hpp"
#include "elementwise_gateway.hpp"

namespace {
constexpr ewgate::Plugin<3> kPlugin{"fisherf_pdf", 3, {0.0, 0.0, 0.0}, 40.0};
} // namespace

MEXTOOLBOX_ELEMENTWISE_PLUGIN(kPlugin, dist::fisherf_pdf)
