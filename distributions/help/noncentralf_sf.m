% NONCENTRALF_SF  Noncentral F survival function.
%
%   q = noncentralf_sf(x, d1, d2, lambda)
%
%   x       points, any real array; x <= 0 gives 1, Inf gives 0.
%   d1      numerator degrees of freedom, 0 < d1 < Inf.
%   d2      denominator degrees of freedom, 0 < d2 <= Inf; Inf gives the
%           limit chi2(d1, lambda)/d1.
%   lambda  noncentrality, 0 <= lambda <= 1e10; 0 gives the central F
%           distribution.
%   q       P(X > x) for X ~ noncentral F(d1, d2, lambda), summed directly from
%           the upper beta tails: full relative accuracy however small.
%
%   Element-wise over every argument with implicit expansion: along each
%   dimension the sizes are equal or 1, and the result has the expanded
%   size. Double, single, integer and logical arrays are read as numbers;
%   the result is single when any argument is single. A NaN argument gives
%   NaN there, and so does a parameter outside its domain. Complex,
%   text, cell and struct arguments and incompatible sizes are refused.
%
%   Example:
%     q = noncentralf_sf(1e4, 3, 10, 4)    % 2.87481111353503e-16
%
%   See also noncentralf_cdf, noncentralf_isf.

%!assert (noncentralf_sf (1e4, 3, 10, 4), 2.874811113535026e-16, -1e-13)
%!assert (noncentralf_sf ([1 2 3], 2, 2, 0), 1 ./ (1 + [1 2 3]), -1e-14)
%!assert (noncentralf_sf ([-1 0 Inf], 3, 4, 1), [1 1 0])
%!assert (size (noncentralf_sf ([1 2], 3, [4; 5], 1)), [2 2])
%!assert (isnan (noncentralf_sf (1, 3, 0, 1)))
%!error <^noncentralf_sf:> noncentralf_sf ([1 2], 3, 4, [1 2 3])
