#include "noncentral_f.hpp"

#include "beta_family.hpp"
#include "incbeta_ratio.hpp"
#include "log_gamma.hpp"
#include "numeric_foundations.hpp"

#include <cmath>
#include <limits>

namespace dist {

namespace {

const double kTolerance = 1e-4; // relative stopping tolerance of the sum
const double kFloor = 1e-20;    // sums below this are not refined further
// Share of the tolerance each direction may leave out, so that the two
// remainders together stay within it.
const double kHalfTolerance = 0.5 * kTolerance;
const double kInf = std::numeric_limits<double>::infinity();

// The pieces every evaluation of the sum shares.
struct MixtureSetup {
    double xx, yy;      // argument of the incomplete beta ratios and 1 - xx
    double beta_centre; // I_xx(a, b) at the central index
    const NoncentralFParameters *p;
    ParameterMemos *memos;
};

// The sum from term j = 0 onwards, or a failed ratio.
struct PartialSum {
    double sum;
    bool ok;
};

// Term j = 0 onwards, for a central incomplete beta value so small that the
// backward recurrence would start from an underflowed difference term: the
// terms that matter then lie at small j, and the sum starts there with
// I_xx(dfn/2, b) and runs forward. Everything left out after term j is at
// most I_xx(dfn/2 + j + 1, b) times the Poisson mass beyond j.
PartialSum sum_from_zero(const MixtureSetup &m) {
    const NoncentralFParameters &p = *m.p;
    double a = p.dfn / 2;
    IncbetaResult ratio = incbeta_ratio(a, p.b, m.xx, m.yy, m.memos);
    if (!ratio.ok()) return {ratio.w, false};
    double bet = ratio.w;
    // Difference I(a) - I(a + 1) = Gamma(a + b)/(Gamma(a + 1) Gamma(b)) x^a y^b.
    double diff = std::exp(p.lg_zero + a * std::log(m.xx) + p.b * std::log(m.yy));
    double weight = std::exp(-p.poisson_mean);
    // Past a Poisson mean of about 745 the weight of term 0 underflows, and
    // every later weight, obtained from it by the ratio recurrence, is 0 as
    // well: the sum is 0 (NaN for a NaN beta value), and the loop below would
    // only search, through up to as many terms as the mean, for where to stop.
    if (weight == 0.0) return {weight * bet, true};
    double sum = weight * bet, last = sum;
    double bet_direct = bet; // the last value not obtained by subtraction
    for (double j = 0;; j = j + 1) {
        // Move to term j + 1.
        bet = bet - diff;
        diff = ((a + p.b) * m.xx / (a + 1)) * diff;
        a = a + 1;
        if (bet < 1e-12 * bet_direct) {
            // The subtraction has cancelled most digits; what is left would
            // be rounding error scaled up by the growing Poisson weights.
            ratio = incbeta_ratio(a, p.b, m.xx, m.yy, m.memos);
            if (!ratio.ok()) return {ratio.w, false};
            bet = ratio.w;
            bet_direct = bet;
        }
        // Poisson mass beyond j: at most 1, and geometric once past the mean.
        const double mass = j + 1 > p.poisson_mean ? weight * (p.poisson_mean / (j + 1 - p.poisson_mean)) : 1.0;
        const double rest = bet * mass;
        if (!(bet > 0) || sum + rest < kFloor) break;
        if (last < kTolerance * sum && !(rest >= kHalfTolerance * sum)) break;
        weight = weight * (p.poisson_mean / (j + 1));
        last = weight * bet;
        sum = sum + last;
    }
    return {sum, true};
}

// The sum outward from the central index: backward towards j = 0, where
// I_xx(a_down, b) grows by the difference term, then forward, where
// I_xx(a_up, b) falls by it.
double sum_from_centre(const MixtureSetup &m) {
    const NoncentralFParameters &p = *m.p;
    const double b = p.b, xx = m.xx, mean = p.poisson_mean;
    double sum = p.centre_weight * m.beta_centre;

    double weight = p.centre_weight, i = p.centre, a_down = p.a, beta_down = m.beta_centre;
    const double log_xx = std::log(xx), log_yy = std::log(m.yy);
    double diff_down = std::exp(p.lg_down + a_down * log_xx + b * log_yy);
    double last = sum;
    while (i > 0) {
        weight = weight * (i / mean);
        i = i - 1;
        a_down = a_down - 1;
        diff_down = (a_down + 1) / ((a_down + b) * xx) * diff_down;
        beta_down = beta_down + diff_down;
        const double term = weight * beta_down;
        sum = sum + term;
        const bool growing = term > last;
        last = term;
        if (growing) continue;
        // Terms below i have Poisson weights falling at least by the
        // ratio i/mean each, and incomplete beta values at most 1.
        const double rest = weight * (i / (mean - i));
        if (sum + rest < kFloor) break;
        if (term < kTolerance * sum && rest < kHalfTolerance * sum) break;
    }

    double a_up = p.a, beta_up = m.beta_centre;
    weight = p.centre_weight;
    i = p.centre + 1;
    double diff_up = std::exp(p.lg_up + (a_up - 1) * log_xx + b * log_yy);
    for (;;) {
        weight = weight * (mean / i);
        i = i + 1;
        a_up = a_up + 1;
        diff_up = ((a_up + b - 2) * xx / (a_up - 1)) * diff_up;
        beta_up = beta_up - diff_up;
        const double term = weight * beta_up;
        sum = sum + term;
        // Past the central index the Poisson weights fall at least by the
        // ratio mean/i and the incomplete beta values fall too, so the
        // terms still to come add at most term * q/(1 - q), q = mean/i.
        const double rest = term * (mean / (i - mean));
        if (sum + rest < kFloor) break;
        if (!(term >= kTolerance * sum) && !(rest >= kHalfTolerance * sum)) break;
    }
    return sum;
}

} // namespace

NoncentralFParameters noncentral_f_prepare(double dfn, double dfd, double pnonc) {
    NoncentralFParameters p;
    p.dfn = dfn;
    p.dfd = dfd;
    p.pnonc = pnonc;
    // The central index must fit a 32-bit integer, and the recurrences need
    // finite parameters.
    p.in_range = pnonc < 4294967296.0 && dfn != kInf && dfd != kInf;
    if (pnonc < 1e-10 || !p.in_range) return p;
    // Everything below depends on the parameters alone: the central term
    // and the log-gamma sums that start the difference recurrences.
    p.poisson_mean = pnonc / 2;
    p.centre = std::trunc(p.poisson_mean);
    if (p.centre == 0) p.centre = 1;
    p.centre_weight =
        std::exp(-p.poisson_mean + p.centre * std::log(p.poisson_mean) - log_gamma_positive(p.centre + 1));
    p.b = dfd / 2;
    p.a = dfn / 2 + p.centre;
    const double b = p.b, a = p.a;
    p.lg_down = log_gamma_positive(a + b) - log_gamma_positive(a + 1) - log_gamma_positive(b);
    p.lg_up = log_gamma_positive(a - 1 + b) - log_gamma_positive(a) - log_gamma_positive(b);
    const double a0 = dfn / 2;
    p.lg_zero = log_gamma_positive(a0 + b) - log_gamma_positive(a0 + 1) - log_gamma_positive(b);
    return p;
}

Tails noncentral_f_tails_prepared(const NoncentralFParameters &p, double f, ParameterMemos *memos) {
    if (!(f > 0.0)) return Tails{0.0, 1.0};
    if (p.pnonc < 1e-10) return fisher_f_tails(f, p.dfn, p.dfd, memos);
    if (!p.in_range) {
        const double nan = std::numeric_limits<double>::quiet_NaN();
        return Tails{nan, nan};
    }
    if (f == kInf) return Tails{1.0, 0.0};

    MixtureSetup m;
    m.p = &p;
    m.memos = memos;
    // x = dfn f/(dfd + dfn f), the complement of the central F's argument.
    const BetaArgument arg = fisher_f_beta_argument(f, p.dfn, p.dfd);
    m.xx = arg.y;
    m.yy = arg.x;
    // dfn f underflowed: every incomplete beta value of the sum is 0.
    if (m.xx == 0.0) return Tails{0.0, 1.0};
    const IncbetaResult centre = incbeta_ratio(p.a, p.b, m.xx, m.yy, memos);
    if (!centre.ok()) return failed_tails();
    m.beta_centre = centre.w;

    double sum;
    if (m.beta_centre < 1e-280) {
        // The backward recurrence would start from an underflowed
        // difference; the central term itself is negligible.
        const PartialSum from_zero = sum_from_zero(m);
        if (!from_zero.ok) return failed_tails();
        sum = from_zero.sum;
    } else {
        sum = sum_from_centre(m);
    }
    return Tails{sum, 0.5 + (0.5 - sum)};
}

Tails noncentral_f_tails(double f, double dfn, double dfd, double pnonc) {
    return noncentral_f_tails_prepared(noncentral_f_prepare(dfn, dfd, pnonc), f);
}

} // namespace dist
