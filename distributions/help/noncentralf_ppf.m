% NONCENTRALF_PPF  Noncentral F quantile function.
%
%   x = noncentralf_ppf(p, d1, d2, lambda)
%
%   p       probabilities, 0 <= p <= 1; 0 gives 0, 1 gives Inf, outside NaN.
%   d1      numerator degrees of freedom, 0 < d1 < Inf.
%   d2      denominator degrees of freedom, 0 < d2 <= Inf; Inf gives the
%           limit chi2(d1, lambda)/d1.
%   lambda  noncentrality, 0 <= lambda <= 1e10; 0 gives the central F
%           distribution.
%   x       the x with P(X <= x) = p for X ~ noncentral F(d1, d2, lambda), by
%           safeguarded Newton steps on the smaller tail.
%
%   Element-wise over every argument with implicit expansion: along each
%   dimension the sizes are equal or 1, and the result has the expanded
%   size. Double, single, integer and logical arrays are read as numbers;
%   the result is single when any argument is single. A NaN argument gives
%   NaN there, and so does a parameter outside its domain. Complex,
%   text, cell and struct arguments and incompatible sizes are refused.
%
%   Example:
%     x = noncentralf_ppf(0.5, 4, 12, 3)
%
%   See also noncentralf_isf, noncentralf_cdf.

%!assert (noncentralf_ppf (0.6918234852049622, 3, 2, 80), 74.44, -1e-12)
%!assert (noncentralf_ppf ([0.25 0.5 0.75], 2, 2, 0), [1/3 1 3], -1e-13)
%!assert (noncentralf_ppf ([0 1], 3, 4, 1), [0 Inf])
%!assert (size (noncentralf_ppf ([0.1 0.9], [3; 4], 5, 1)), [2 2])
%!assert (noncentralf_ppf ([-1 2 NaN], 3, 4, 1), [NaN NaN NaN])
%!error <^noncentralf_ppf:> noncentralf_ppf (0.5, 3, 4, "a")
