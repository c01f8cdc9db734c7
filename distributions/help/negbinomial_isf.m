% NEGBINOMIAL_ISF  Negative binomial upper quantile.
%
%   k = negbinomial_isf(q, r, p)
%
%   q      upper tail probabilities, 0 <= q <= 1.
%   r      number of successes, 0 < r < Inf (need not be whole).
%   p      success probability, 0 < p <= 1; p = 1 puts all mass at 0.
%   k      the smallest whole k >= 0 with P(X > k) <= q, exact, found on
%          the directly computed upper tail: right for q down to the
%          smallest subnormal. q = 1 gives 0, q = 0 gives Inf (0 when
%          p = 1).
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
%     k = negbinomial_isf([0.5 1e-10], 2, 0.5)   % 1  38
%
%   See also negbinomial_ppf, negbinomial_sf.

%!assert (negbinomial_isf ([0.75 0.5 0.4999999], 2, 0.5), [0 1 2])
%!assert (negbinomial_isf ([0 1 NaN 2], 2, 0.5), [Inf 0 NaN NaN])
%!test
%! k = negbinomial_isf ([1e-300 1e-10 0.2], 3.5, 0.3);
%! assert (negbinomial_sf (k, 3.5, 0.3) <= [1e-300 1e-10 0.2]);
%! assert (negbinomial_sf (k - 1, 3.5, 0.3) > [1e-300 1e-10 0.2]);
%!error <^negbinomial_isf: inputs 1 and 3 have incompatible sizes> negbinomial_isf ([0.1 0.2], 2, [0.5 0.5 0.5])
