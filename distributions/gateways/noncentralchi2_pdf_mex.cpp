// d = noncentralchi2_pdf(x, k, lambda): density of the noncentral chi-square distribution, element-wise.
#include "elementwise_gateway.hpp"
#include "noncentral_functions.hpp"

namespace {
constexpr ewgate::Plugin<3> kPlugin{"noncentralchi2_pdf", 3, {0.0, 0.0, 0.0}, 300.0};
} // namespace

MEXTOOLBOX_ELEMENTWISE_PLUGIN(kPlugin, dist::noncentralchi2_pdf)
