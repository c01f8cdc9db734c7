/*
 * Sums the noncentral chi-square and noncentral F lower tails as Poisson mixtures of central
 * tails. Each sum starts at the Poisson term nearest the mean and runs one pass downward and one
 * upward. The passes update the Poisson weight and the central tail by recurrences instead of
 * recomputing them. Each pass ends on a test of the current term and the running sum alone.
 */
#include "earlier_rules.hpp"

#include "beta_family.hpp"
#include "gamma_family.hpp"
#include "incbeta_ratio.hpp"
#include "log_gamma.hpp"
#include "noncentral_f.hpp"
#include "numeric_foundations.hpp"

#include <cmath>
#include <limits>

namespace accuracy {

namespace {
const double kNaN = std::numeric_limits<double>::quiet_NaN();
// A running sum below this ends a pass.
const double kFloor = 1e-20;
} // namespace

double noncentral_chi2_capped(double x, double df, double pnonc) {
    const double rel_tol = 1e-5;
    const double cap = 1000;
    // The negated test also catches a NaN x.
    if (!(x > 0.0)) return 0.0;
    // A noncentrality at or below 1e-10, or a NaN one, uses the central chi-square.
    if (!(pnonc > 1e-10)) return dist::lower_tail_or_nan(dist::chisquare_tails(x, df));

    // The Poisson mean is lambda = pnonc/2, and the centre is its integer part, raised to 1 from
    // 0. For example, pnonc = 5 gives lambda 2.5 and centre 2.
    const double lambda = pnonc * 0.5;
    double centre = dist::trunc_to_int(lambda);
    if (centre == 0.0) centre = 1.0;
    const double h = x * 0.5;
    // The Poisson weight e^-lambda lambda^centre / centre! is formed in logs, so a large lambda
    // does not overflow.
    const double centre_weight =
        std::exp(centre * std::log(lambda) - lambda - dist::log_gamma_positive(centre + 1.0));
    const double df_centre = df + 2.0 * centre;
    const dist::Tails central = dist::chisquare_tails(x, df_centre);
    if (!central.ok()) return kNaN;
    const double pc = central.lower;
    double d = df_centre * 0.5;
    // With h = x/2 and d = df_centre/2, h^d e^-h / Gamma(d+1) is the gap between the central lower
    // tails at df_centre and df_centre + 2.
    const double drop = std::exp(d * std::log(h) - h - dist::log_gamma_positive(1.0 + d));
    double sum = centre_weight * pc;

    {
        double count = 0.0, s = 0.0, adj = drop, wt = centre_weight, i = centre;
        for (;;) {
            d = (df + 2.0 * i) * 0.5;
            // Lowering df by 2 widens the gap by a factor d/h and raises the tail by it; the
            // weight scales by i/lambda.
            adj = adj * d / h;
            s = s + adj;
            wt = wt * (i / lambda);
            const double term = wt * (pc + s);
            sum = sum + term;
            i = i - 1.0;
            count = count + 1.0;
            if (count > cap) break;
            // i reaching 0 means the term for Poisson count zero has been added.
            if (sum < kFloor || term < rel_tol * sum || i == 0.0) break;
        }
    }
    {
        double count = 0.0, s = drop, adj = drop, wt = centre_weight, i = centre;
        for (;;) {
            // Going upward, the weight scales by lambda/(i+1) and the tail falls by the gaps
            // accumulated in s.
            wt = wt * (lambda / (i + 1.0));
            const double term = wt * (pc - s);
            sum = sum + term;
            i = i + 1.0;
            d = (df + 2.0 * i) * 0.5;
            adj = adj * h / d;
            s = s + adj;
            count = count + 1.0;
            if (count > cap) break;
            if (sum < kFloor || term < rel_tol * sum) break;
        }
    }
    return sum;
}

double noncentral_f_latest_term(double f, double dfn, double dfd, double pnonc) {
    const double tol = 1e-4;
    if (!(f > 0.0)) return 0.0;
    const dist::NoncentralFParameters p = dist::noncentral_f_prepare(dfn, dfd, pnonc);
    // The parameters are prepared first, but a noncentrality below 1e-10 returns the central F
    // before their range is checked.
    if (pnonc < 1e-10) return dist::lower_tail_or_nan(dist::fisher_f_tails(f, dfn, dfd));
    if (!p.in_range) return kNaN;

    const double prod = dfn * f;
    const double dsum = dfd + prod;
    // xx = dfn f / (dfd + dfn f) and yy = 1 - xx. The smaller one is computed directly and the
    // other from it: dfn 2, f 1, dfd 8 give yy = 0.8, so xx = 0.2 is taken directly.
    double xx, yy = dfd / dsum;
    if (yy > 0.5) {
        xx = prod / dsum;
        yy = 1.0 - xx;
    } else {
        xx = 1.0 - yy;
    }
    if (xx == 0.0) return 0.0;
    const dist::IncbetaResult centre = dist::incbeta_ratio(p.a, p.b, xx, yy);
    if (!centre.ok()) return kNaN;
    const double b = p.b, mean = p.poisson_mean;
    double sum = p.centre_weight * centre.w;

    double weight = p.centre_weight, i = p.centre, a_down = p.a, beta_down = centre.w;
    const double log_xx = std::log(xx), log_yy = std::log(yy);
    double diff_down = std::exp(p.lg_down + a_down * log_xx + b * log_yy);
    while (sum >= kFloor && weight * beta_down >= tol * sum && i > 0) {
        weight = weight * (i / mean);
        i = i - 1;
        a_down = a_down - 1;
        // Each step down lowers the first beta parameter by one and adds the next gap, scaled from
        // the last one.
        diff_down = (a_down + 1) / ((a_down + b) * xx) * diff_down;
        beta_down = beta_down + diff_down;
        sum = sum + weight * beta_down;
    }

    double a_up = p.a, beta_up = centre.w;
    weight = p.centre_weight;
    i = p.centre + 1;
    double diff_up = std::exp(p.lg_up + (a_up - 1) * log_xx + b * log_yy);
    for (;;) {
        weight = weight * (mean / i);
        i = i + 1;
        a_up = a_up + 1;
        // Going upward, the tail loses each gap. The test comes after the term is added, and a NaN
        // also ends the pass.
        diff_up = ((a_up + b - 2) * xx / (a_up - 1)) * diff_up;
        beta_up = beta_up - diff_up;
        const double term = weight * beta_up;
        sum = sum + term;
        if (!(sum >= kFloor && term >= tol * sum)) break;
    }
    return sum;
}

} // namespace accuracy
