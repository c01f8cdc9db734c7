% NEGBINOMIAL_CDF  Negative binomial cumulative distribution function.
%
%   y = negbinomial_cdf(x, r, p)
%
%   x      points, any real array; the count is floor(x).
%   r      number of successes, 0 < r < Inf (need not be whole).
%   p      success probability, 0 < p <= 1; p = 1 puts all mass at 0.
%   y      P(X <= floor(x)) for X the number of failures before the r-th
%          success, = I_p(r, floor(x) + 1) by the incomplete beta ratio.
%          x < 0 gives 0, x = +Inf gives 1.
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
%     y = negbinomial_cdf([0 1 2.5], 2, 0.5)   % 0.2500  0.5000  0.6875
%
%   See also negbinomial_sf, negbinomial_ppf, negbinomial_lower.

%!assert (negbinomial_cdf ([0 1 2.5], 2, 0.5), [0.25 0.5 0.6875], -1e-15)
%!assert (negbinomial_cdf (3, 10, 0.9), 0.96583927907700002, -1e-14)
%!assert (negbinomial_cdf ([-1 Inf NaN], 2, 0.5), [0 1 NaN])
%!assert (negbinomial_cdf (0, 3, 1), 1)
%!assert (negbinomial_cdf (1, [0 1 2], [0.5 0.5 0]), [NaN 0.75 NaN])
%!assert (size (negbinomial_cdf ([0 1], [1; 2], 0.5)), [2 2])
%!error <^negbinomial_cdf: input 3 is of class cell; numbers expected\.$> negbinomial_cdf (1, 2, {0.5})
