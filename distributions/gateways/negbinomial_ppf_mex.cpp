// x = negbinomial_ppf(p, r, p): negative binomial quantile, element-wise.
#include "elementwise_gateway.hpp"
#include "negbinomial_functions.hpp"

namespace {
constexpr ewgate::Plugin<3> kPlugin{"negbinomial_ppf", 3, {0.0, 0.0, 0.0}, 600.0};
} // namespace

MEXTOOLBOX_ELEMENTWISE_PLUGIN(kPlugin, dist::negbinomial_ppf)
