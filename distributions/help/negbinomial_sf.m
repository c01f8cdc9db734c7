% NEGBINOMIAL_SF  Negative binomial upper tail probability.
%
%   q = negbinomial_sf(x, r, p)
%
%   x      points, any real array; the count is floor(x).
%   r      number of successes, 0 < r < Inf (need not be whole).
%   p      success probability, 0 < p <= 1; p = 1 puts all mass at 0.
%   q      P(X > floor(x)), computed directly: relative accuracy far into
%          the upper tail. x < 0 gives 1, x = +Inf gives 0.
%
%   Element-wise over every argument with implicit expansion: along each
%   dimension the sizes are equal or 1, and the result has the expanded
%   size. Double, single, integer and logical arrays are read as numbers;
%   the result is single when any argument is single. A NaN argument gives
%   NaN there, and so does a parameter outside its domain or a probability
%   outside [0, 1]. Complex, text, cell and struct arguments and
%   incompatible sizes are refused.
%
%   Example:
%     q = negbinomial_sf([1 100], 2, 0.5)   % 0.5000  2.0313e-29
%
%   See also negbinomial_cdf, negbinomial_isf.

%!assert (negbinomial_sf ([1 100], 2, 0.5), [0.5 103 * 2^-102], -1e-14)  # (n+3)/2^(n+2) for r = 2
%!assert (negbinomial_sf (1000, 3.5, 0.3), 4.1675056903176713e-150, -1e-13)
%!assert (negbinomial_sf ([-1 Inf NaN], 2, 0.5), [1 0 NaN])
%!assert (negbinomial_sf (2, 1, [0.5 1 1.5]), [0.125 0 NaN], -1e-15)
%!error <^negbinomial_sf: inputs 1 and 2 have incompatible sizes> negbinomial_sf ([1 2], [1 2 3], 0.5)
