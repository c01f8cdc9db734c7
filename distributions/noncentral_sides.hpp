// The central sides of the noncentral mixtures (noncentral_mixture.hpp) and
// the unchecked tails and densities shared by the distribution functions
// and the quantiles (noncentral_functions.cpp, noncentral_quantile.cpp).
#ifndef DISTRIBUTIONS_NONCENTRAL_SIDES_HPP
#define DISTRIBUTIONS_NONCENTRAL_SIDES_HPP

#include "incbeta_methods.hpp"
#include "incbeta_ratio.hpp"
#include "incomplete_gamma.hpp"
#include "noncentral_mixture.hpp"
#include "tails.hpp"

#include <limits>

namespace dist {

struct ParameterMemos;

namespace noncentral_detail {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

// Gamma side: V(A) = P(A, h) or Q(A, h); drop(A) = h^A e^-h / Gamma(A + 1).
struct GammaSide {
    double a, h; // the first shape (k/2) and the point (x/2)
    ParameterMemos *memos;
    Tails direct(double j) const {
        const IncgammaResult r = incgamma_ratio(a + j, h);
        if (!r.ok()) return failed_tails();
        return Tails{r.p, r.q};
    }
    double drop(double j) const { return power_exp_ratio_shifted(a, j, h, memos); }
    double drop_ratio(double j) const { return h / (a + j + 1.0); }
    double ratio_numerator(double) const { return h; }
    double ratio_denominator(double j) const { return a + j + 1.0; }
    double lower_ratio_cap() const { return 1.0; }
};

// Beta side: V(A) = I_x(A, b) or 1 - I_x(A, b);
// drop(A) = x^A y^b / (A Beta(A, b)).
struct BetaSide {
    double a, b, x, y; // the first shape (d1/2), the second (d2/2), the argument and 1 - x
    ParameterMemos *memos;
    Tails direct(double j) const {
        const IncbetaResult r = incbeta_ratio(a + j, b, x, y, memos);
        if (!r.ok()) return failed_tails();
        return Tails{r.w, r.w1};
    }
    double drop(double j) const { return beta_prefactor(a + j, b, x, y, memos) / (a + j); }
    double drop_ratio(double j) const { return x * (a + j + b) / (a + j + 1.0); }
    double ratio_numerator(double j) const { return x * (a + j + b); }
    double ratio_denominator(double j) const { return a + j + 1.0; }
    // For b < 1 the lower tail is not log-concave in A; its ratio stays below x.
    double lower_ratio_cap() const { return b >= 1.0 ? 1.0 : x; }
};

// Parameter checks of noncentral_functions.hpp.
bool chi2_parameters_ok(double k, double lambda);
bool f_parameters_ok(double d1, double d2, double lambda);

// Tails and densities for checked parameters and a point that is not NaN.
double chi2_tail(double x, double k, double lambda, bool upper, ParameterMemos *memos);
double f_tail(double x, double d1, double d2, double lambda, bool upper, ParameterMemos *memos);
double chi2_density(double x, double k, double lambda);

// A tail and the density at the same point, from one mixture pass where
// that applies (the quantiles' Newton steps). The tail is chi2_tail's /
// f_tail's value; the density is accurate to well within what a Newton
// slope needs (noncentral_mixture.hpp), not always to the last unit.
struct TailDensity {
    double tail, density;
};
TailDensity chi2_tail_density(double x, double k, double lambda, bool upper, ParameterMemos *memos);
TailDensity f_tail_density(double x, double d1, double d2, double lambda, bool upper, ParameterMemos *memos);
double f_density(double x, double d1, double d2, double lambda, ParameterMemos *memos);

} // namespace noncentral_detail
} // namespace dist

#endif
