// Standard normal cumulative distribution function Phi(x) = erfc(-x/sqrt(2))/2
// by Cody's rational approximations of erf and erfc (error_function.hpp).
#ifndef SPECIAL_NORMAL_CDF_HPP
#define SPECIAL_NORMAL_CDF_HPP

#include "error_function.hpp"

namespace special {

// Phi(x). The lower tail keeps its relative accuracy until it underflows
// (below x = -38.5 it is 0); NaN gives NaN.
double gausscum(double x);

} // namespace special

#endif
