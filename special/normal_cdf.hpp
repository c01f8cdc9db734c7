// Standard normal cumulative distribution function Phi(x) = erfc(-x/sqrt(2))/2
// by Cody's rational approximations of erf and erfc (error_function.hpp).
#ifndef SPECIAL_NORMAL_CDF_HPP
#define SPECIAL_NORMAL_CDF_HPP

#include "error_function.hpp"

namespace special {

// Phi(x). The lower tail keeps its relative accuracy until it underflows
// (below x = -38.5 it is 0); NaN gives NaN.
double normal_cdf(double x);

// |x|/sqrt(2) from which gausscum's lower tail is exactly 0 (x below about
// -11.74): the cut-off of the gausscum and kerndens plug-ins, whose users
// rely on an exact 0 there.
constexpr double kGausscumCutoff = 8.3;

// Phi(x) as the gausscum and kerndens plug-ins define it: normal_cdf(x),
// except exactly 0 once x/sqrt(2) <= -kGausscumCutoff.
double gausscum(double x);

} // namespace special

#endif
