#include "noncentral_chi2.hpp"

#include "gamma_family.hpp"
#include "incomplete_gamma.hpp"
#include "log_gamma.hpp"
#include "numeric_foundations.hpp"

#include <cmath>

namespace dist {

namespace {

const double kRelTol = 1e-5;  // relative summation tolerance
const double kFloor = 1e-20;  // sums below this are negligible
const double kMinCap = 1000;  // fewest terms a pass may take before the cap applies
using special::kTwoPi;

// Whether a pass may end after adding `term` (previous term `prev`, running
// sum `sum`, at most `left` terms still to come in this direction).
//
// The terms w_j * P(chi2(df + 2j) <= x) form a log-concave sequence in j
// (Poisson weights are log-concave, and so is P(Gamma(a + j) <= h) in j), so
// once a term is smaller than its predecessor the ratio r = term/prev can
// only fall further along the pass, and everything left is at most
// term * r/(1 - r). Only a shrinking term can end a pass: while the terms
// still grow the mass lies ahead.
bool may_stop(double term, double prev, double sum, double left) {
    if (!(term < prev) && term > 0.0) return false;
    double rest = term > 0.0 ? term : 0.0;
    if (term > 0.0 && prev > 0.0) {
        const double r = term / prev;
        double factor = r / (1.0 - r);
        if (factor > left) factor = left;
        // Never end earlier than at a term below the tolerance itself.
        if (factor < 1.0) factor = 1.0;
        rest = term * factor;
    }
    if (sum + rest < kFloor) return true;
    return rest < kRelTol * sum;
}

} // namespace

Tails noncentral_chi2_tails(double x, double df, double pnonc) {
    if (!(x > 0.0)) return Tails{0.0, 1.0};
    if (!(pnonc > 1e-10)) return chisquare_tails(x, df);
    if (std::isinf(x)) return Tails{1.0, 0.0};
    if (!(pnonc <= kMaxNoncentrality)) return Tails{std::nan(""), std::nan("")};

    const double lambda = pnonc * 0.5;
    // Centre: the index of largest Poisson weight. Held as a double: beyond
    // 2^31 it no longer fits a 32-bit int but stays an exact integer.
    double centre = lambda < 2147483648.0 ? trunc_to_int(lambda) : std::floor(lambda);
    if (centre == 0.0) centre = 1.0;
    const double h = x * 0.5;

    const bool huge_centre = centre >= 2147483648.0;
    double centre_weight;
    if (!huge_centre) {
        centre_weight = std::exp(centre * std::log(lambda) - lambda - log_gamma_positive(centre + 1.0));
    } else {
        // c ln(lambda) - lambda - ln Gamma(c+1) is the small difference of
        // numbers near 1e13 and more; with Stirling's series and
        // delta = lambda - c in [0, 1) it is formed without cancellation.
        const double delta = lambda - centre;
        centre_weight =
            std::exp(centre * std::log1p(delta / centre) - delta - 0.5 * std::log(kTwoPi * centre) - 1.0 / (12.0 * centre));
    }

    const double df_centre = df + 2.0 * centre;
    const Tails central = chisquare_tails(x, df_centre);
    if (!central.ok()) return central;
    const double pc = central.lower;

    // A = h^d e^-h / Gamma(d + 1), d = (df + 2c)/2: the drop of the chi-square
    // distribution function when the degrees of freedom rise by 2.
    double d = df_centre * 0.5;
    double drop;
    if (!huge_centre) {
        drop = std::exp(d * std::log(h) - h - log_gamma_positive(1.0 + d));
    } else {
        // The same quantity as -d (h/d - 1 - ln(h/d)) - ln sqrt(2 pi d) - 1/(12 d).
        drop = std::exp(-d * x_minus_one_minus_log(h / d) - 0.5 * std::log(kTwoPi * d) - 1.0 / (12.0 * d));
    }

    double sum = centre_weight * pc;
    const double central_term = sum;

    // The cap only bounds the work: Poisson weights beyond 40 standard
    // deviations of the centre are below e^-800 of the central one.
    double cap = kMinCap;
    const double spread = std::ceil(40.0 * std::sqrt(lambda));
    if (spread > cap) cap = spread;

    // Downward pass, j = c-1 down to 0: P(chi2(df + 2j) <= x) grows by adj
    // at each step.
    {
        double count = 0.0, s = 0.0, adj = drop, wt = centre_weight, i = centre, prev = central_term;
        for (;;) {
            d = (df + 2.0 * i) * 0.5;
            adj = adj * d / h;
            s = s + adj;
            const double pterm = pc + s;
            wt = wt * (i / lambda);
            const double term = wt * pterm;
            sum = sum + term;
            i = i - 1.0;
            count = count + 1.0;
            if (count > cap) break;
            if (i == 0.0) break;
            if (may_stop(term, prev, sum, i)) break;
            prev = term;
        }
    }

    // Upward pass, j = c+1 onward: P(chi2(df + 2j) <= x) falls by adj.
    {
        double count = 0.0, s = drop, adj = drop, wt = centre_weight, i = centre, prev = central_term;
        for (;;) {
            wt = wt * (lambda / (i + 1.0));
            const double pterm = pc - s;
            const double term = wt * pterm;
            sum = sum + term;
            i = i + 1.0;
            d = (df + 2.0 * i) * 0.5;
            adj = adj * h / d;
            s = s + adj;
            count = count + 1.0;
            if (count > cap) break;
            if (may_stop(term, prev, sum, HUGE_VAL)) break;
            prev = term;
        }
    }

    return Tails{sum, 0.5 + (0.5 - sum)};
}

} // namespace dist
