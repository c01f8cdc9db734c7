// Distribution functions and densities of the noncentral chi-square and F
// distributions: the central sides of the mixtures and the limits around
// them (methods in noncentral_functions.hpp and noncentral_mixture.hpp).
#include "noncentral_functions.hpp"

#include "beta_family.hpp"
#include "gamma_family.hpp"
#include "incbeta_methods.hpp"
#include "incbeta_ratio.hpp"
#include "incomplete_gamma.hpp"
#include "noncentral_mixture.hpp"
#include "noncentral_sides.hpp"

#include <cmath>

namespace dist {

using noncentral_detail::largest_term_index;
using noncentral_detail::mixture_density;
using noncentral_detail::mixture_tail;
using noncentral_detail::nan_value;
using noncentral_detail::power_exp_ratio;

namespace noncentral_detail {

bool chi2_parameters_ok(double k, double lambda) {
    return k > 0.0 && k < kInfinity && lambda >= 0.0 && lambda <= kMaxNoncentralSum;
}

bool f_parameters_ok(double d1, double d2, double lambda) {
    return d1 > 0.0 && d1 < kInfinity && d2 > 0.0 && lambda >= 0.0 && lambda <= kMaxNoncentralSum;
}

double chi2_tail(double x, double k, double lambda, bool upper) {
    if (!(x > 0.0)) return upper ? 1.0 : 0.0;
    if (x == kInfinity) return upper ? 0.0 : 1.0;
    const double a = 0.5 * k, h = 0.5 * x, mu = 0.5 * lambda;
    if (mu == 0.0) {
        const IncgammaResult r = incgamma_ratio(a, h);
        if (!r.ok()) return nan_value();
        return upper ? r.q : r.p;
    }
    const GammaSide side{a, h};
    // Far-tail term ratio mu h/((j + 1)(a + j)).
    const double mode = std::floor(mu);
    const double far = largest_term_index(a, mu * h, 0.0);
    const double start = upper ? std::fmax(mode, far) : std::fmin(mode, far);
    return mixture_tail(side, mu, upper, start);
}

double f_tail(double x, double d1, double d2, double lambda, bool upper, ParameterMemos *memos) {
    if (!(x > 0.0)) return upper ? 1.0 : 0.0;
    if (x == kInfinity) return upper ? 0.0 : 1.0;
    if (d2 == kInfinity) return chi2_tail(d1 * x, d1, lambda, upper);
    const BetaArgument arg = fisher_f_beta_argument(x, d1, d2);
    const double xx = arg.y, yy = arg.x;
    const double a = 0.5 * d1, b = 0.5 * d2, mu = 0.5 * lambda;
    if (xx == 0.0) return upper ? 1.0 : 0.0; // d1 x underflowed
    if (mu == 0.0) {
        const IncbetaResult r = incbeta_ratio(a, b, xx, yy, memos);
        if (!r.ok()) return nan_value();
        return upper ? r.w1 : r.w;
    }
    const BetaSide side{a, b, xx, yy, memos};
    // Far-tail term ratio mu x (a + b + j)/((j + 1)(a + j)).
    const double mode = std::floor(mu);
    const double far = largest_term_index(a, mu * xx * (a + b), mu * xx);
    const double start = upper ? std::fmax(mode, far) : std::fmin(mode, far);
    return mixture_tail(side, mu, upper, start);
}

double chi2_density(double x, double k, double lambda) {
    if (x < 0.0 || x == kInfinity) return 0.0;
    const double a = 0.5 * k, mu = 0.5 * lambda;
    if (x == 0.0) {
        if (a < 1.0) return kInfinity;
        return a == 1.0 ? 0.5 * std::exp(-mu) : 0.0;
    }
    const double h = 0.5 * x;
    // f(x) = (1/2) sum_j w_j h^(a+j-1) e^-h / Gamma(a + j); neighbouring
    // terms in the ratio mu h/((j + 1)(a + j)).
    if (mu == 0.0) return 0.5 * power_exp_ratio(a - 1.0, h);
    const double start = largest_term_index(a, mu * h, 0.0);
    const double muh = mu * h;
    return 0.5 * mixture_density(
                     start, [a, h, mu](double j) { return power_exp_ratio(j, mu) * power_exp_ratio(a - 1.0 + j, h); },
                     [a, muh](double j) { return muh / ((j + 1.0) * (a + j)); });
}

double f_density(double x, double d1, double d2, double lambda, ParameterMemos *memos) {
    if (x < 0.0 || x == kInfinity) return 0.0;
    if (d2 == kInfinity) {
        // The density of chi2(d1, lambda)/d1.
        const double v = d1 * x;
        return v == kInfinity ? 0.0 : d1 * chi2_density(v, d1, lambda);
    }
    const double a = 0.5 * d1, b = 0.5 * d2, mu = 0.5 * lambda;
    if (x == 0.0) {
        if (a < 1.0) return kInfinity;
        return a == 1.0 ? std::exp(-mu) : 0.0;
    }
    const BetaArgument arg = fisher_f_beta_argument(x, d1, d2);
    const double xx = arg.y, yy = arg.x;
    if (xx == 0.0) return a < 1.0 ? kInfinity : (a == 1.0 ? std::exp(-mu) : 0.0);
    // f(x) = (1/x) sum_j w_j x_b^(a+j) y_b^b / Beta(a + j, b) with x_b, y_b the
    // beta argument and its complement; neighbouring terms in the ratio
    // mu x_b (a + b + j)/((j + 1)(a + j)).
    if (mu == 0.0) return beta_prefactor(a, b, xx, yy, memos) / x;
    const double start = largest_term_index(a, mu * xx * (a + b), mu * xx);
    const double mux = mu * xx;
    const double s = mixture_density(
        start,
        [a, b, xx, yy, mu, memos](double j) { return power_exp_ratio(j, mu) * beta_prefactor(a + j, b, xx, yy, memos); },
        [a, b, mux](double j) { return mux * (a + b + j) / ((j + 1.0) * (a + j)); });
    return s / x;
}

} // namespace noncentral_detail

using namespace noncentral_detail;

double noncentralchi2_cdf(double x, double k, double lambda, ParameterMemos *) {
    if (std::isnan(x) || !chi2_parameters_ok(k, lambda)) return nan_value();
    return chi2_tail(x, k, lambda, false);
}

double noncentralchi2_sf(double x, double k, double lambda, ParameterMemos *) {
    if (std::isnan(x) || !chi2_parameters_ok(k, lambda)) return nan_value();
    return chi2_tail(x, k, lambda, true);
}

double noncentralchi2_pdf(double x, double k, double lambda, ParameterMemos *) {
    if (std::isnan(x) || !chi2_parameters_ok(k, lambda)) return nan_value();
    return chi2_density(x, k, lambda);
}

double noncentralf_cdf(double x, double d1, double d2, double lambda, ParameterMemos *memos) {
    if (std::isnan(x) || !f_parameters_ok(d1, d2, lambda)) return nan_value();
    return f_tail(x, d1, d2, lambda, false, memos);
}

double noncentralf_sf(double x, double d1, double d2, double lambda, ParameterMemos *memos) {
    if (std::isnan(x) || !f_parameters_ok(d1, d2, lambda)) return nan_value();
    return f_tail(x, d1, d2, lambda, true, memos);
}

double noncentralf_pdf(double x, double d1, double d2, double lambda, ParameterMemos *memos) {
    if (std::isnan(x) || !f_parameters_ok(d1, d2, lambda)) return nan_value();
    return f_density(x, d1, d2, lambda, memos);
}

} // namespace dist
