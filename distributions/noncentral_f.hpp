// Noncentral F distribution as the Poisson mixture
// P(F <= f) = sum_j exp(-pnonc/2) (pnonc/2)^j / j! I_x(dfn/2 + j, dfd/2),
// x = dfn f / (dfd + dfn f), summed backward and forward from the term with
// the largest Poisson weight; neighbouring incomplete beta values follow
// from one another by a one-term recurrence, so incbeta_ratio is called
// once per evaluation. Each direction stops once a bound on everything it
// leaves out is below half the relative tolerance 1e-4 of the sum (or keeps
// the total below the floor 1e-20), and never while the terms still grow.
#ifndef DISTRIBUTIONS_NONCENTRAL_F_HPP
#define DISTRIBUTIONS_NONCENTRAL_F_HPP

#include "tails.hpp"

namespace dist {

struct ParameterMemos;

// P(F <= f) and its complement 0.5 + (0.5 - lower). A point f <= 0 or NaN
// gives (0, 1); pnonc below 1e-10 gives the central F. A noncentrality of
// 2^32 or more, or an infinite number of degrees of freedom, is outside the
// range of the sum and gives NaN; a failure of the incomplete beta ratio
// gives failed tails.
Tails noncentral_f_tails(double f, double dfn, double dfd, double pnonc);

// What the sum needs of the parameters alone (the central Poisson weight
// and the log-gamma sums that start the difference recurrences), worked out
// once for many points: noncentral_f_prepare then noncentral_f_tails_prepared
// give exactly the results of noncentral_f_tails.
struct NoncentralFParameters {
    double dfn = 0, dfd = 0, pnonc = 0;
    bool in_range = false;     // the sum applies (else NaN)
    double poisson_mean = 0;   // pnonc / 2
    double centre = 0;         // index of the central term, an integer >= 1
    double centre_weight = 0;  // its Poisson weight
    double a = 0, b = 0;       // dfn/2 + centre, dfd/2
    double lg_down = 0;        // log Gamma sum of the backward difference terms
    double lg_up = 0;          // the same for the forward ones
    double lg_zero = 0;        // the same for the sum from j = 0
};

NoncentralFParameters noncentral_f_prepare(double dfn, double dfd, double pnonc);
// memos: the running call's memories of parameter functions
// (parameter_memo.hpp), or null; the result is the same either way.
Tails noncentral_f_tails_prepared(const NoncentralFParameters &p, double f, ParameterMemos *memos = nullptr);

} // namespace dist

#endif
