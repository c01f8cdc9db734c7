#include "beta_family.hpp"

#include "error_function.hpp"

#include "gamma_family.hpp"
#include "incbeta_ratio.hpp"
#include "numeric_foundations.hpp"

#include <cmath>
#include <limits>

namespace dist {

namespace {

const double kInf = std::numeric_limits<double>::infinity();

// The lower tail I_x(a, b) and the upper tail, or failed tails.
Tails ratio_tails(double a, double b, double x, double y, ParameterMemos *memos) {
    const IncbetaResult r = incbeta_ratio(a, b, x, y, memos);
    if (!r.ok()) return failed_tails();
    return Tails{r.w, r.w1};
}

// F with an infinite number of degrees of freedom on one side: the scaled
// chi-square on the other side is all that remains random.
Tails fisher_f_limit(double f, double dfn, double dfd) {
    if (dfn == kInf && dfd == kInf) {
        // Both mean squares equal their expectation: all mass at 1.
        const double lower = f >= 1.0 ? 1.0 : 0.0;
        return Tails{lower, 0.5 + (0.5 - lower)};
    }
    // F -> chi2(dfn)/dfn.
    if (dfd == kInf) return chisquare_tails(dfn * f, dfn);
    // F -> dfd/chi2(dfd): F <= f exactly when chi2(dfd) >= dfd/f.
    return swapped(chisquare_tails(dfd / f, dfd));
}

} // namespace

Tails beta_tails(double x, double y, double a, double b, ParameterMemos *memos) {
    if (!(x > 0.0)) return Tails{0.0, 1.0}; // at or below 0, or NaN
    if (!(y > 0.0)) return Tails{1.0, 0.0};
    return ratio_tails(a, b, x, y, memos);
}

Tails negbinomial_tails(double s, double successes, double pr, double ompr, ParameterMemos *memos) {
    if (!(pr > 0.0)) return Tails{0.0, 1.0};
    if (!(ompr > 0.0)) return Tails{1.0, 0.0};
    // Fewer than -1 failures (or a NaN count) lies below the support.
    if (!(s + 1.0 >= 0.0)) return Tails{0.0, 1.0};
    return beta_tails(pr, ompr, successes, s + 1.0, memos);
}

Tails fisher_f_tails(double f, double dfn, double dfd, ParameterMemos *memos) {
    if (!(f > 0.0)) return Tails{0.0, 1.0};
    if (dfn == kInf || dfd == kInf) return fisher_f_limit(f, dfn, dfd);
    const BetaArgument arg = fisher_f_beta_argument(f, dfn, dfd);
    // I_x(dfd/2, dfn/2) is the upper tail of F.
    return swapped(ratio_tails(dfd / 2, dfn / 2, arg.x, arg.y, memos));
}

Tails student_t_tails(double t, double df, ParameterMemos *memos) {
    if (df == kInf) {
        // The normal limit, each tail as 0.5 erfc(.) so that both keep their
        // relative accuracy.
        const double z = t * special::kRecipSqrt2;
        if (std::isnan(z)) return Tails{0.0, 1.0};
        return Tails{0.5 * special::erfc(-z), 0.5 * special::erfc(z)};
    }
    // P(|T| >= |t|) = I_x(df/2, 1/2) with x = df/(df + t^2).
    const double tt = t * t;
    const double dfptt = df + tt;
    const Tails two_sided = beta_tails(df / dfptt, tt / dfptt, df / 2, 0.5, memos);
    if (!two_sided.ok()) return two_sided;
    const double far = 0.5 * two_sided.lower; // the tail beyond |t|
    if (!(t > 0.0)) return Tails{far, two_sided.upper + far};
    return Tails{two_sided.upper + far, far};
}

} // namespace dist
