// f = poisson_pdf(x, lambda): P(N = x) for N ~ Poisson(lambda), element-wise.
#include "elementwise_gateway.hpp"
#include "gamma_functions.hpp"

namespace {
constexpr ewgate::Plugin<2> kPlugin{"poisson_pdf", 2, {0.0, 0.0}, 20.0};
} // namespace

MEXTOOLBOX_ELEMENTWISE_PLUGIN(kPlugin, dist::poisson_pdf)
