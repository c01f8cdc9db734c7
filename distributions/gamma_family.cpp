#include "gamma_family.hpp"

#include "incomplete_gamma.hpp"

namespace dist {

Tails gamma_tails(double x, double a) {
    if (!(x > 0.0)) return Tails{0.0, 1.0}; // also a NaN point
    const IncgammaResult r = incgamma_ratio(a, x);
    if (!r.ok()) return failed_tails();
    return Tails{r.p, r.q};
}

Tails chisquare_tails(double x, double df) { return gamma_tails(x * 0.5, df * 0.5); }

Tails poisson_tails(double s, double lambda) {
    // P(N <= s) = P(chi-square with 2(s+1) degrees of freedom > 2*lambda).
    const double df = (s + 1.0) + (s + 1.0);
    return swapped(chisquare_tails(lambda + lambda, df));
}

} // namespace dist
