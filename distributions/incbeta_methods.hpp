// The evaluation methods among which incbeta_ratio chooses, and the
// prefactor x^a y^b / Beta(a, b) that several of them rest on. Each computes
// one tail of the regularised incomplete beta ratio
// I_x(a, b) = (1/Beta(a, b)) int_0^x t^(a-1) (1 - t)^(b-1) dt
// in the region where the driver uses it; y = 1 - x is always passed
// separately so that a tail near x = 1 keeps full relative accuracy.
//
// Loops end when a term falls to the tolerance; a NaN term ends them at
// once. A NaN prefactor is returned as it is, like a zero one.
//
// The functions that form parts depending on the parameters only take the
// memories of the running call (parameter_memo.hpp), or null to compute
// them afresh; either way the results are the same bit for bit.
#ifndef DISTRIBUTIONS_INCBETA_METHODS_HPP
#define DISTRIBUTIONS_INCBETA_METHODS_HPP

#include <cmath>

namespace dist {

struct ParameterMemos;

// A zero or NaN value: a prefactor or term that ends a method at once.
inline bool zero_or_nan(double v) { return v == 0.0 || std::isnan(v); }

// lambda = (a + b) y - b when a > b, else a - (a + b) x: the distance of x
// below the mean a/(a + b), scaled by a + b. For large a and b it is a
// small difference of large numbers whose rounding would be magnified by
// the steepness of I_x near the mean, so the sum and the product are formed
// with their rounding errors and the result is correct to about one unit
// in its last place.
double beta_mean_distance(double a, double b, double x, double y);

// x^a y^b / Beta(a, b).
double beta_prefactor(double a, double b, double x, double y, ParameterMemos *memos = nullptr);

// exp(mu) x^a y^b / Beta(a, b), with the factor exp(mu) applied inside the
// final exponential so that the result neither overflows nor underflows on
// the way.
double beta_prefactor_scaled(int mu, double a, double b, double x, double y, ParameterMemos *memos = nullptr);

// 1/Gamma(a + b) for 0 < a + b <= 2, from 1/Gamma(1 + z) - 1 with z = a + b
// or, above 1, z = a + b - 1 and the factor 1/(a + b).
double recip_gamma_of_sum(double a, double b);

// For a0 < 1 < b0 < 8, the parts of 1/Beta(a0, b0) formed from Gamma
// values near 1: b0 is reduced to b in (1, 2] by Beta(a0, b0) =
// ((b0 - 1)/(a0 + b0 - 1)) Beta(a0, b0 - 1); u = ln Gamma(1 + a0) plus the
// logarithm of the reduction's product, t = 1/Gamma(a0 + b) and
// q2 = 1/Gamma(b), each formed from 1/Gamma(1 + z) - 1.
struct ReducedShape {
    double u, t, q2;
};
ReducedShape reduced_shape(double a0, double b0, ParameterMemos *memos = nullptr);

// The prefactor in two parts: what depends on a and b only, formed once
// by beta_prefactor_of, and beta_prefactor_at, which completes
// exp(mu) x^a y^b / Beta(a, b) for one (x, y) with the operations of
// beta_prefactor_scaled in their order.
struct BetaPrefactor {
    enum class Form {
        near_mean,      // min(a, b) >= 8: around the mean, Beta by Stirling's formula
        log_beta,       // 1 <= min(a, b) < 8: exp(a ln x + b ln y - ln Beta(a, b))
        gamma_quotient, // min < 1, max >= 8: ln Gamma of the smaller near 1 and the quotient
        reduced_b,      // min < 1 < max < 8: the larger shape reduced to (1, 2]
        both_small      // both at most 1: Gamma values near 1
    };
    Form form;
    double a, b, u, q1, q2, t, x0, y0;
};
BetaPrefactor beta_prefactor_of(double a, double b, ParameterMemos *memos = nullptr);
double beta_prefactor_at(const BetaPrefactor &p, int mu, double x, double y);

// I_x(a, b) by its power series in x; for b <= 1 or b x <= 0.7.
double incbeta_power_series(double a, double b, double x, double eps, ParameterMemos *memos = nullptr);

// The power series' factor x^a / (a Beta(a, b)) for 0 < x <= 1, the
// series' sum left out (the lane version of the series shares it).
double incbeta_power_prefactor(double a, double b, double x, ParameterMemos *memos = nullptr);

// The same factor in two parts: what depends on a and b only, formed once
// by power_prefactor_of, and power_prefactor_at, which completes it for one
// x with the operations of the one-step form in their order.
struct PowerPrefactor {
    enum class Form {
        log_beta,       // min(a, b) >= 1: exp(a ln x - ln Beta(a, b)) / a
        gamma_quotient, // min < 1 <= 8 <= max: ln Gamma of the shapes near 1 and their quotient
        reduced_b,      // min < 1 < max < 8: the larger shape reduced to (1, 2]
        both_small      // both at most 1: x^a by pow and Gamma values near 1
    };
    Form form;
    double a, u, q1, q2, t;
};
PowerPrefactor power_prefactor_of(double a, double b, ParameterMemos *memos = nullptr);

// The factor of the forms other than both_small from e = exp(a ln x - u),
// written once over the value type: T = double for one point, a lane vector
// for the column's lanes (which form e lane by lane).
template <class T> inline __attribute__((always_inline)) T power_prefactor_from_exp(const PowerPrefactor &p, T e) {
    switch (p.form) {
    case PowerPrefactor::Form::log_beta: return e / p.a;
    case PowerPrefactor::Form::gamma_quotient: return p.q1 * e;
    default: return ((e * p.q1) * p.q2) / p.t;
    }
}

inline double power_prefactor_at(const PowerPrefactor &p, double x) {
    if (p.form != PowerPrefactor::Form::both_small)
        return power_prefactor_from_exp(p, std::exp(p.a * std::log(x) - p.u));
    const double r = std::pow(x, p.a);
    if (zero_or_nan(r)) return r;
    return (r * p.q1) * p.q2;
}

// 1 - I_x(a, b) for a tiny a (a < min(eps, eps b)), b x <= 1 and x <= 0.5.
double incbeta_small_a_series(double a, double b, double x, double eps);

// I_x(a, b) for a tiny b (b < min(eps, eps a)) and x <= 0.5.
double incbeta_small_b_series(double a, double b, double x, double eps);

// I_x(a, b) - I_x(a + n, b), the finite sum of the n terms
// x^(a+i) y^b / ((a+i) Beta(a+i, b)), i = 0..n-1; n a positive integer.
double incbeta_shift_sum(double a, double b, double x, double y, int n, double eps, ParameterMemos *memos = nullptr);

// The parts of incbeta_shift_sum that depend on a, b and n only: the
// scaling exp(mu) of the prefactor (exp(-mu) = d0 carried by the terms),
// a + b, a + 1 and the prefactor's parameter part.
struct ShiftSum {
    double a, b, apb, ap1, d0;
    int n, mu;
    BetaPrefactor prefactor;
};
ShiftSum shift_sum_of(double a, double b, int n, ParameterMemos *memos = nullptr);

// The number k of leading terms that grow (summed without a stopping test).
int shift_growing_terms(const ShiftSum &p, double x, double y);

// I_x(a, b) for a > 1, b > 1 by a continued fraction; lambda = (a + b) y - b
// >= 0 measures the distance of x from the mean.
double incbeta_cont_frac(double a, double b, double x, double y, double lambda, double eps,
                         ParameterMemos *memos = nullptr);

// I_x(a, b) for large a and b by an expansion in the normal tail, x given
// through lambda = (a + b) y - b >= 0.
double incbeta_asymptotic(double a, double b, double lambda, double eps, ParameterMemos *memos = nullptr);

// `partial` + I_x(a, b) for a large a and b <= 1, when the expansion can be
// formed (its leading factors do not underflow and its partial sums stay
// positive); otherwise `formed` is false and `value` is `partial` unchanged.
struct LargeAExpansion {
    double value;
    bool formed;
};
LargeAExpansion incbeta_large_a_expansion(double a, double b, double x, double y, double partial, double eps,
                                          ParameterMemos *memos = nullptr);

// The same expansion in two parts: what depends on a and b only (the
// scaling by Gamma values and the series' coefficients, formed once by
// large_a_of, the coefficients as far as points have needed them), and
// large_a_at, which completes it for one point with the operations of the
// one-step form in their order.
struct LargeA {
    static constexpr int kTerms = 30;
    double a, b, bm1, nu, gamma_factor, scale, v;
    int formed;                     // coefficients formed so far
    double cn, nn;                  // the last c[n] and 2n
    double c[kTerms + 1], d[kTerms + 1]; // indices 1..formed
};
LargeA large_a_of(double a, double b, ParameterMemos *memos = nullptr);
LargeAExpansion large_a_at(LargeA &p, double x, double y, double partial, double eps);

} // namespace dist

#endif
