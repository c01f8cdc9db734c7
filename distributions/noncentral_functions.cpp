// Distribution functions and densities of the noncentral chi-square and F
// distributions: the central sides of the mixtures and the limits around
// them (methods in noncentral_functions.hpp and noncentral_mixture.hpp).
#include "noncentral_functions.hpp"

#include "beta_family.hpp"
#include "gamma_family.hpp"
#include "incbeta_methods.hpp"
#include "incbeta_ratio.hpp"
#include "incomplete_gamma.hpp"
#include "log_gamma.hpp"
#include "noncentral_mixture.hpp"
#include "noncentral_sides.hpp"

#include <cmath>
#include <limits>

namespace dist {

using noncentral_detail::largest_term_index;
using noncentral_detail::mixture_density;
using noncentral_detail::mixture_sums;
using noncentral_detail::mixture_tail;
using noncentral_detail::MixtureSums;
using noncentral_detail::nan_value;
using noncentral_detail::power_exp_ratio;

constexpr double kSmallestNormal = std::numeric_limits<double>::min();
// Largest starting index of a chi-square sum (whole numbers stay exact).
constexpr double kFarthestStart = 1e13;

namespace noncentral_detail {

bool chi2_parameters_ok(double k, double lambda) {
    return k > 0.0 && k < kInfinity && lambda >= 0.0 && lambda <= kMaxNoncentralSum;
}

bool f_parameters_ok(double d1, double d2, double lambda) {
    return d1 > 0.0 && d1 < kInfinity && d2 > 0.0 && lambda >= 0.0 && lambda <= kMaxNoncentralSum;
}

namespace {

// Starting index of the chi-square sum at h = x/2, mu = lambda/2: the
// Poisson mode or the far-tail maximum, whichever lies on the tail's side;
// -1 beyond kFarthestStart.
double chi2_start(double a, double h, double mu, bool upper) {
    // Far-tail term ratio mu h/((j + 1)(a + j)).
    const double mode = std::floor(mu);
    const double far = largest_term_index(a, mu * h, 0.0);
    if (far > kFarthestStart) return -1.0;
    return upper ? std::fmax(mode, far) : std::fmin(mode, far);
}

// f_start likewise, at the beta argument xx.
double f_start(double a, double b, double xx, double mu, bool upper) {
    // Far-tail term ratio mu x (a + b + j)/((j + 1)(a + j)).
    const double mode = std::floor(mu);
    const double far = largest_term_index(a, mu * xx * (a + b), mu * xx);
    return upper ? std::fmax(mode, far) : std::fmin(mode, far);
}

// Density sums at or below this (in the sides' units) take the density
// function's own sum for a Newton slope.
constexpr double kSlopeDensityFloor = 1e-280;

} // namespace

double chi2_tail(double x, double k, double lambda, bool upper, ParameterMemos *memos) {
    if (!(x > 0.0)) return upper ? 1.0 : 0.0;
    if (x == kInfinity) return upper ? 0.0 : 1.0;
    const double a = 0.5 * k, h = 0.5 * x, mu = 0.5 * lambda;
    if (mu == 0.0) {
        const IncgammaResult r = incgamma_ratio(a, h);
        if (!r.ok()) return nan_value();
        return upper ? r.q : r.p;
    }
    const double start = chi2_start(a, h, mu, upper);
    // So far out (x above some 1e16 times the mean) the upper tail is far
    // below the smallest double, and the central ratios lose their range.
    if (!(start >= 0.0)) return upper ? 0.0 : 1.0;
    return mixture_tail(GammaSide{a, h, memos}, mu, upper, start);
}

TailDensity chi2_tail_density(double x, double k, double lambda, bool upper, ParameterMemos *memos) {
    const double a = 0.5 * k, h = 0.5 * x, mu = 0.5 * lambda;
    const double start = x > 0.0 && x < kInfinity && mu > 0.0 ? chi2_start(a, h, mu, upper) : -1.0;
    // One pass where the mixture runs (f(x) = S/(2h), S the density sum);
    // else, and where the density's terms reach the subnormal range, the
    // functions apart.
    if (start >= 0.0) {
        const MixtureSums s = mixture_sums<true>(GammaSide{a, h, memos}, mu, upper, start);
        if (s.density > kSlopeDensityFloor || std::isnan(s.tail)) return TailDensity{s.tail, 0.5 * s.density / h};
        return TailDensity{s.tail, chi2_density(x, k, lambda)};
    }
    return TailDensity{chi2_tail(x, k, lambda, upper, memos), chi2_density(x, k, lambda)};
}

namespace {

// sum_j w_j Gamma(a + j + b)/Gamma(a + j): the factor of y^b in the upper
// tail (times 1/Gamma(b + 1)) and in the density (times 1/(x Gamma(b)))
// when the beta complement y = d2/(d2 + d1 x) is below the normal range.
// Neighbouring terms are in the ratio mu (a + j + b)/((j + 1)(a + j)),
// log-concave; the sum starts at the Poisson mode.
double gamma_ratio_expectation(double a, double b, double mu) {
    const double start = std::floor(mu);
    auto term = [a, b, mu](double j) {
        return power_exp_ratio(j, mu) * std::exp(log_gamma_positive(a + j + b) - log_gamma_positive(a + j));
    };
    if (mu == 0.0) return term(0.0);
    return mixture_density(start, term, [a, b, mu](double j) { return mu * (a + j + b) / ((j + 1.0) * (a + j)); });
}

// ln y, y = d2/(d2 + d1 x), formed without the overflow of d1 x.
double log_beta_complement(double x, double d1, double d2) {
    const double r = (d2 / d1) / x;
    return std::log(r) - std::log1p(r);
}

} // namespace

double f_tail(double x, double d1, double d2, double lambda, bool upper, ParameterMemos *memos) {
    if (!(x > 0.0)) return upper ? 1.0 : 0.0;
    if (x == kInfinity) return upper ? 0.0 : 1.0;
    if (d2 == kInfinity) return chi2_tail(d1 * x, d1, lambda, upper, memos);
    const BetaArgument arg = fisher_f_beta_argument(x, d1, d2);
    const double xx = arg.y, yy = arg.x;
    const double a = 0.5 * d1, b = 0.5 * d2, mu = 0.5 * lambda;
    if (xx == 0.0) return upper ? 1.0 : 0.0; // d1 x underflowed
    if (yy < kSmallestNormal) {
        // Far upper tail: I_y(b, a + j) = y^b Gamma(a + j + b)/(Gamma(b + 1) Gamma(a + j))
        // to a relative O(y), with y^b from its logarithm.
        if (!upper) return 1.0;
        return std::exp(b * log_beta_complement(x, d1, d2) - log_gamma_positive(b + 1.0)) *
               gamma_ratio_expectation(a, b, mu);
    }
    if (mu == 0.0) {
        const IncbetaResult r = incbeta_ratio(a, b, xx, yy, memos);
        if (!r.ok()) return nan_value();
        return upper ? r.w1 : r.w;
    }
    return mixture_tail(BetaSide{a, b, xx, yy, memos}, mu, upper, f_start(a, b, xx, mu, upper));
}

TailDensity f_tail_density(double x, double d1, double d2, double lambda, bool upper, ParameterMemos *memos) {
    const double a = 0.5 * d1, b = 0.5 * d2, mu = 0.5 * lambda;
    if (x > 0.0 && x < kInfinity && d2 < kInfinity && mu > 0.0) {
        const BetaArgument arg = fisher_f_beta_argument(x, d1, d2);
        const double xx = arg.y, yy = arg.x;
        // One pass where the mixture runs (f(x) = S/x), as chi2_tail_density.
        if (xx > 0.0 && yy >= kSmallestNormal) {
            const MixtureSums s = mixture_sums<true>(BetaSide{a, b, xx, yy, memos}, mu, upper, f_start(a, b, xx, mu, upper));
            if (s.density > kSlopeDensityFloor || std::isnan(s.tail)) return TailDensity{s.tail, s.density / x};
            return TailDensity{s.tail, f_density(x, d1, d2, lambda, memos)};
        }
    }
    return TailDensity{f_tail(x, d1, d2, lambda, upper, memos), f_density(x, d1, d2, lambda, memos)};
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
    if (yy < kSmallestNormal) {
        // As in f_tail: y^b/(x Gamma(b)) times the same expectation.
        return std::exp(b * log_beta_complement(x, d1, d2) - log_gamma_positive(b)) / x *
               gamma_ratio_expectation(a, b, mu);
    }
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

double noncentralchi2_cdf(double x, double k, double lambda, ParameterMemos *memos) {
    if (std::isnan(x) || !chi2_parameters_ok(k, lambda)) return nan_value();
    return chi2_tail(x, k, lambda, false, memos);
}

double noncentralchi2_sf(double x, double k, double lambda, ParameterMemos *memos) {
    if (std::isnan(x) || !chi2_parameters_ok(k, lambda)) return nan_value();
    return chi2_tail(x, k, lambda, true, memos);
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
