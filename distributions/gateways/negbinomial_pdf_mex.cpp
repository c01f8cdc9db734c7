// f = negbinomial_pdf(x, r, p): negative binomial probability mass, element-wise.
#include "elementwise_gateway.hpp"
#include "negbinomial_functions.hpp"

namespace {
constexpr ewgate::Plugin<3> kPlugin{"negbinomial_pdf", 3, {0.0, 0.0, 0.0}, 40.0};
} // namespace

MEXTOOLBOX_ELEMENTWISE_PLUGIN(kPlugin, dist::negbinomial_pdf)
