% NORMAL_SF  Normal upper tail probability.
%
%   q = normal_sf(x)
%   q = normal_sf(x, mu, sigma)
%
%   x      points, any real array.
%   mu     mean (default 0), finite.
%   sigma  standard deviation (default 1), 0 < sigma < Inf.
%   q      P(X > x) for X ~ N(mu, sigma^2), computed directly: relative
%          accuracy in the upper tail until it underflows (beyond about
%          x = mu + 38.5 sigma). x = -Inf gives 1, x = +Inf gives 0.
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
%     q = normal_sf([1.96 10])      % 0.0250  7.6199e-24
%
%   See also normal_cdf, normal_isf.

%!assert (normal_sf ([-1.96 0 1.96]), 0.5 * erfc ([-1.96 0 1.96] / sqrt (2)), -1e-15)
%!assert (normal_sf (30), 4.9067139271481871e-198, -1e-13)
%!assert (normal_sf (13, 1, 2), 9.8658764503769814e-10, -1e-14)
%!assert (size (normal_sf (1, [1; 2; 3], [1 2])), [3 2])
%!assert (normal_sf ([0 NaN 0 0], 0, [1 1 -1 Inf]), [0.5 NaN NaN NaN])
%!error <^normal_sf: input 1 is of class cell; numbers expected\.$> normal_sf ({1})
