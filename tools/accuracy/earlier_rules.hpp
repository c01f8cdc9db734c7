// The stopping rules the noncentral sums of the distribution library used
// before their tail bounds, kept here (and only here) so that the accuracy
// commands can show what the bounds gain on the reference grids. Not part
// of the library.
#ifndef TOOLS_ACCURACY_EARLIER_RULES_HPP
#define TOOLS_ACCURACY_EARLIER_RULES_HPP

namespace accuracy {

// Noncentral chi-square lower tail with at most 1001 terms each way and
// each pass ending at its first term below 1e-5 of the running sum (or a
// running sum below 1e-20), even while the terms still grow. NaN where the
// central chi-square fails.
double noncentral_chi2_capped(double x, double df, double pnonc);

// Noncentral F lower tail with each direction ending once the sum is below
// 1e-20 or its latest term below 1e-4 of the sum, whatever the terms still
// to come. NaN where the incomplete beta ratio fails.
double noncentral_f_latest_term(double f, double dfn, double dfd, double pnonc);

} // namespace accuracy

#endif
