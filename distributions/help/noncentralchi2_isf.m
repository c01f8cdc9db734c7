% NONCENTRALCHI2_ISF  Noncentral chi-square inverse survival function.
%
%   x = noncentralchi2_isf(q, k, lambda)
%
%   q       upper-tail probabilities, 0 <= q <= 1 (down to the smallest
%           double); 0 gives Inf, 1 gives 0, outside NaN.
%   k       degrees of freedom, 0 < k < Inf.
%   lambda  noncentrality, 0 <= lambda <= 1e10; 0 gives the central
%           chi-square distribution.
%   x       the x with P(X > x) = q for X ~ noncentral chi2(k, lambda).
%
%   Element-wise over every argument with implicit expansion: along each
%   dimension the sizes are equal or 1, and the result has the expanded
%   size. Double, single, integer and logical arrays are read as numbers;
%   the result is single when any argument is single. A NaN argument gives
%   NaN there, and so does a parameter outside its domain. Complex,
%   text, cell and struct arguments and incompatible sizes are refused.
%
%   Example:
%     x = noncentralchi2_isf(1e-27, 3, 10)    % about 200
%
%   See also noncentralchi2_ppf, noncentralchi2_sf.

%!assert (noncentralchi2_isf (1.07488114373129e-27, 3, 10), 200, -1e-12)
%!assert (noncentralchi2_isf ([0.9 0.5 0.1], 2, 0), -2 * log ([0.9 0.5 0.1]), -1e-13)
%!assert (noncentralchi2_isf ([0 1], 3, 1), [Inf 0])
%!assert (size (noncentralchi2_isf ([0.1 0.2], 3, [1; 2])), [2 2])
%!assert (isnan (noncentralchi2_isf (0.5, 3, Inf)))
%!error <^noncentralchi2_isf:> noncentralchi2_isf (0.5, {3}, 1)
