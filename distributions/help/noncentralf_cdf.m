% NONCENTRALF_CDF  Noncentral F distribution function.
%
%   p = noncentralf_cdf(x, d1, d2, lambda)
%
%   x       points, any real array; x <= 0 gives 0, Inf gives 1.
%   d1      numerator degrees of freedom, 0 < d1 < Inf.
%   d2      denominator degrees of freedom, 0 < d2 <= Inf; Inf gives the
%           limit chi2(d1, lambda)/d1.
%   lambda  noncentrality, 0 <= lambda <= 1e10; 0 gives the central F
%           distribution.
%   p       P(X <= x) for X ~ noncentral F(d1, d2, lambda), the Poisson
%           mixture of incomplete beta ratios (the noncentral beta) summed to
%           full relative precision.
%
%   Element-wise over every argument with implicit expansion: along each
%   dimension the sizes are equal or 1, and the result has the expanded
%   size. Double, single, integer and logical arrays are read as numbers;
%   the result is single when any argument is single. A NaN argument gives
%   NaN there, and so does a parameter outside its domain. Complex,
%   text, cell and struct arguments and incompatible sizes are refused.
%
%   Example:
%     p = noncentralf_cdf(74.44, 3, 2, 80)     % 0.691823485204962
%
%   See also noncentralf_sf, noncentralf_pdf, noncentralf_ppf, noncentralf_lower.

%!assert (noncentralf_cdf (74.44, 3, 2, 80), 0.6918234852049622, -1e-13)
%!assert (noncentralf_cdf (2.5, 4, 12, 3), 0.7138598612240261, -1e-13)
%!assert (noncentralf_cdf (3, 5, Inf, 2), noncentralchi2_cdf (15, 5, 2), -1e-15)
%!assert (noncentralf_cdf ([1 2 3], 2, 2, 0), [1 2 3] ./ (1 + [1 2 3]), -1e-14)
%!assert (noncentralf_cdf ([-1 0 Inf], 3, 4, 1), [0 0 1])
%!assert (size (noncentralf_cdf (2, [1; 2], [3 4 5], 1)), [2 3])
%!assert (noncentralf_cdf ([1 1 1], [3 -3 3], 4, [1 1 NaN]), [noncentralf_cdf(1, 3, 4, 1) NaN NaN])
%!error <^noncentralf_cdf: input 4 is of class cell; numbers expected\.$> noncentralf_cdf (1, 3, 4, {1})
