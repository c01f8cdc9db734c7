// Logarithms of Gamma and Beta values, and the small-argument functions the
// incomplete beta ratio needs to keep its accuracy where the obvious formula
// cancels: ln(1 + a), x - ln(1 + x), exp(mu + x) without intermediate
// overflow, ln Gamma near 1 and 2, ratios of Gamma values, the difference of
// Stirling remainders and ln Beta. log_gamma_positive is the library's one
// ln Gamma, and kStirling its one set of Stirling coefficients (also behind
// gamma_function of incomplete_gamma.hpp); the digamma function is the
// special functions' (special/digamma.hpp).
//
// del(x) below is the remainder of Stirling's formula,
// ln Gamma(x) = (x - 0.5) ln x - x + 0.5 ln(2 pi) + del(x).
// None of these functions checks its domain; the ranges given are those the
// callers guarantee. The rational approximations and Stirling coefficients
// are those of DiDonato and Morris (ACM TOMS 18(3), 1992, 360-373) for the
// incomplete beta ratio.
#ifndef DISTRIBUTIONS_LOG_GAMMA_HPP
#define DISTRIBUTIONS_LOG_GAMMA_HPP

namespace dist {

// Coefficients of the Stirling remainder, del(x) = S(1/x^2)/x with S the
// polynomial of these coefficients, lowest power first: DiDonato and
// Morris's fit for x >= 8, close to the Bernoulli terms 1/12, -1/360,
// 1/1260, -1/1680, 1/1188, -691/360360 of the asymptotic series.
inline constexpr double kStirling[6] = {0.0833333333333333,   -0.00277777777760991, 0.00079365066682539,
                                        -0.00059520293135187, 0.000837308034031215, -0.00165322962780713};

// ln(1 + a), a > -1.
double log_one_plus(double a);

// x - ln(1 + x), x > -1.
double x_minus_log_one_plus(double x);

// exp(mu + x) for an integer mu, formed so that exp(x) cannot overflow or
// underflow on its own when mu compensates it.
double exp_sum(int mu, double x);

// ln Gamma(1 + a), -0.2 <= a <= 1.25.
double log_gamma_one_plus(double a);

// ln Gamma(a), a > 0: rational approximations near 1 and 2, the recurrence
// up to 10, and Stirling's series from 10 on.
double log_gamma_positive(double a);

// ln Gamma(a + b), 1 <= a <= 2 and 1 <= b <= 2.
double log_gamma_sum(double a, double b);

// ln(Gamma(b) / Gamma(a + b)), a > 0 and b >= 8.
double log_gamma_quotient(double a, double b);

// del(a) + del(b) - del(a + b), a >= 8 and b >= 8.
double stirling_corr_diff(double a0, double b0);

// ln Beta(a, b), a > 0 and b > 0; symmetric bit for bit.
double log_beta(double a0, double b0);

} // namespace dist

#endif
