// Cumulative distribution functions built on the incomplete beta ratio:
// beta, negative binomial, Fisher's F and Student's t. Each delivers the
// lower tail P(X <= x) and the upper tail, the smaller of the two computed
// directly. A NaN point counts as lying at or below the lower end of the
// support. A combination that incbeta_ratio rejects gives failed tails.
#ifndef DISTRIBUTIONS_BETA_FAMILY_HPP
#define DISTRIBUTIONS_BETA_FAMILY_HPP

#include "tails.hpp"

namespace dist {

struct ParameterMemos;

// The argument of the incomplete beta ratio behind F with dfn and dfd
// degrees of freedom at f > 0: x = dfd/(dfd + dfn f) and y = 1 - x =
// dfn f/(dfd + dfn f), the smaller of the two formed directly and the other
// as its complement. P(F <= f) = I_y(dfn/2, dfd/2) = 1 - I_x(dfd/2, dfn/2).
struct BetaArgument {
    double x, y;
};
inline BetaArgument fisher_f_beta_argument(double f, double dfn, double dfd) {
    const double prod = dfn * f;
    const double dsum = dfd + prod;
    BetaArgument r;
    r.x = dfd / dsum;
    if (r.x > 0.5) {
        r.y = prod / dsum;
        r.x = 1.0 - r.y;
    } else {
        r.y = 1.0 - r.x;
    }
    return r;
}

// Each function below takes the running call's memories of parameter
// functions (parameter_memo.hpp), or null; the result is the same either way.

// Beta(a, b) at x, with y = 1 - x supplied by the caller.
Tails beta_tails(double x, double y, double a, double b, ParameterMemos *memos = nullptr);

// At most s failures before the successes-th success, success probability
// pr, ompr = 1 - pr: the lower tail is I_pr(successes, s + 1). A fractional
// s interpolates; s below -1 or NaN gives (0, 1) unless pr is 0 or 1.
Tails negbinomial_tails(double s, double successes, double pr, double ompr, ParameterMemos *memos = nullptr);

// F distribution with dfn numerator and dfd denominator degrees of freedom.
// An infinite dfd gives the chi-square limit chi2(dfn)/dfn, an infinite dfn
// the limit dfd/chi2(dfd); both infinite put all mass at 1.
Tails fisher_f_tails(double f, double dfn, double dfd, ParameterMemos *memos = nullptr);

// Student's t with df degrees of freedom; df = +inf gives the standard
// normal distribution.
Tails student_t_tails(double t, double df, ParameterMemos *memos = nullptr);

} // namespace dist

#endif
