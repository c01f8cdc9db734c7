// The normal distribution with mean mu and standard deviation sigma,
// element by element, in the form of the element-wise plug-ins: every
// function takes the running slice's memories of parameter functions
// (unused here) and gives NaN for a NaN argument or a parameter outside its
// domain (sigma > 0; mu finite).
#ifndef DISTRIBUTIONS_NORMAL_FUNCTIONS_HPP
#define DISTRIBUTIONS_NORMAL_FUNCTIONS_HPP

#include "parameter_memo.hpp"

namespace dist {

// P(X <= x) = Phi((x - mu)/sigma), with relative accuracy in the lower tail
// until it underflows; x = -Inf gives 0, x = +Inf gives 1.
double normal_cdf(double x, double mu, double sigma, ParameterMemos *memos);

} // namespace dist

#endif
