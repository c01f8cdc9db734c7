% NONCENTRALF_ISF  Noncentral F inverse survival function.
%
%   x = noncentralf_isf(q, d1, d2, lambda)
%
%   q       upper-tail probabilities, 0 <= q <= 1 (down to the smallest
%           double); 0 gives Inf, 1 gives 0, outside NaN.
%   d1      numerator degrees of freedom, 0 < d1 < Inf.
%   d2      denominator degrees of freedom, 0 < d2 <= Inf; Inf gives the
%           limit chi2(d1, lambda)/d1.
%   lambda  noncentrality, 0 <= lambda <= 1e10; 0 gives the central F
%           distribution.
%   x       the x with P(X > x) = q for X ~ noncentral F(d1, d2, lambda).
%
%   Element-wise over every argument with implicit expansion: along each
%   dimension the sizes are equal or 1, and the result has the expanded
%   size. Double, single, integer and logical arrays are read as numbers;
%   the result is single when any argument is single. A NaN argument gives
%   NaN there, and so does a parameter outside its domain. Complex,
%   text, cell and struct arguments and incompatible sizes are refused.
%
%   Example:
%     x = noncentralf_isf(0.05, 3, 20, 0)    % the central 5% critical value
%
%   See also noncentralf_ppf, noncentralf_sf.

%!assert (noncentralf_isf (2.874811113535026e-16, 3, 10, 4), 1e4, -1e-12)
%!assert (noncentralf_isf ([0.75 0.5 0.25], 2, 2, 0), [1/3 1 3], -1e-13)
%!assert (noncentralf_isf ([0 1], 3, 4, 1), [Inf 0])
%!assert (size (noncentralf_isf (0.5, [3 4], [5; 6; 7], 1)), [3 2])
%!assert (isnan (noncentralf_isf (0.5, 3, 4, -1)))
%!error <^noncentralf_isf:> noncentralf_isf ({0.5}, 3, 4, 1)
