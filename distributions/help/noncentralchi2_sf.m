% NONCENTRALCHI2_SF  Noncentral chi-square survival function.
%
%   q = noncentralchi2_sf(x, k, lambda)
%
%   x       points, any real array; x <= 0 gives 1, Inf gives 0.
%   k       degrees of freedom, 0 < k < Inf.
%   lambda  noncentrality, 0 <= lambda <= 1e10; 0 gives the central
%           chi-square distribution.
%   q       P(X > x) for X ~ noncentral chi2(k, lambda), summed directly from
%           the upper central tails: full relative accuracy however small.
%
%   Element-wise over every argument with implicit expansion: along each
%   dimension the sizes are equal or 1, and the result has the expanded
%   size. Double, single, integer and logical arrays are read as numbers;
%   the result is single when any argument is single. A NaN argument gives
%   NaN there, and so does a parameter outside its domain. Complex,
%   text, cell and struct arguments and incompatible sizes are refused.
%
%   Example:
%     q = noncentralchi2_sf(200, 3, 10)    % 1.07488114373129e-27 (1 - cdf gives 0)
%
%   See also noncentralchi2_cdf, noncentralchi2_isf.

%!assert (noncentralchi2_sf (200, 3, 10), 1.07488114373129e-27, -1e-13)
%!assert (noncentralchi2_sf ([1 4 9], 2, 0), exp (-[1 4 9] / 2), -1e-15)
%!assert (noncentralchi2_sf ([-1 0 Inf], 3, 1), [1 1 0])
%!assert (noncentralchi2_sf (7, 3, 4) + noncentralchi2_cdf (7, 3, 4), 1, 1e-15)
%!assert (size (noncentralchi2_sf ([1 2], [3; 4], 1)), [2 2])
%!assert (isnan (noncentralchi2_sf (1, 0, 1)))
%!error <^noncentralchi2_sf:> noncentralchi2_sf (1, 3, 1 + 2i)
