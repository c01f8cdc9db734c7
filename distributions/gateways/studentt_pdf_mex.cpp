// f = studentt_pdf(x, df): Student's t density, element-wise.
#include "elementwise_gateway.hpp"
#include "studentt_functions.hpp"

namespace {
constexpr ewgate::Plugin<2> kPlugin{"studentt_pdf", 2, {0.0, 0.0}, 30.0};
} // namespace

MEXTOOLBOX_ELEMENTWISE_PLUGIN(kPlugin, dist::studentt_pdf)
