// f = chisquare_pdf(x, df): the chi-square density, element-wise.
#include "elementwise_gateway.hpp"
#include "gamma_functions.hpp"

namespace {
constexpr ewgate::Plugin<2> kPlugin{"chisquare_pdf", 2, {0.0, 0.0}, 30.0};
} // namespace

MEXTOOLBOX_ELEMENTWISE_PLUGIN(kPlugin, dist::chisquare_pdf)
