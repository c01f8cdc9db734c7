// Digamma function psi(x) = d/dx log Gamma(x) for positive arguments: the
// one digamma of the toolbox (the incomplete beta ratio uses it too). The
// argument is shifted to x + n >= 10 by the recurrence psi(x + 1) = psi(x) +
// 1/x and psi(x + n) is taken from the asymptotic series
// ln x - 1/(2x) - sum B_2k/(2k x^2k), k = 1..7 (Bernoulli numbers B_2k;
// M. Abramowitz and I. A. Stegun, Handbook of Mathematical Functions, 1964,
// 6.3.5 and 6.3.18). Poles and negative arguments give NaN; a caller that
// needs another value there handles it itself.
#ifndef SPECIAL_DIGAMMA_HPP
#define SPECIAL_DIGAMMA_HPP

#include <cstddef>

namespace special {

// psi(x) for x > 0; x <= 0 gives NaN, NaN gives NaN, +Inf gives +Inf.
double digamma(double x);

// y[i] = digamma(x[i]) for i < count, bit for bit, several arguments at a
// time. y may be x.
void digamma_array(const double *x, double *y, std::size_t count);

} // namespace special

#endif
