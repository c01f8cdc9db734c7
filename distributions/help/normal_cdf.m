% NORMAL_CDF  Normal cumulative distribution function.
%
%   p = normal_cdf(x)
%   p = normal_cdf(x, mu, sigma)
%
%   x      points, any real array.
%   mu     mean (default 0), finite.
%   sigma  standard deviation (default 1), 0 < sigma < Inf.
%   p      P(X <= x) for X ~ N(mu, sigma^2), with relative accuracy in the
%          lower tail until it underflows (below about x = mu - 38.5 sigma).
%
%   Element-wise over every argument with implicit expansion: along each
%   dimension the sizes are equal or 1, and p has the expanded size.
%   Double, single, integer and logical arrays are read as numbers; p is
%   single when any argument is single. A NaN argument gives NaN there, and
%   so does a parameter outside its domain. Complex, text, cell and struct
%   arguments and incompatible sizes are refused.
%
%   Example:
%     p = normal_cdf([-1.96 0 1.96])          % 0.0250  0.5000  0.9750
%     p = normal_cdf(110, [100; 90], [10 5])  % 2-by-2, every pair
%
%   See also gausscum.

%!assert (normal_cdf ([-1.96 0 1.96]), 0.5 * erfc (-[-1.96 0 1.96] / sqrt (2)), -1e-15)
%!assert (normal_cdf (-30), 4.906713927148187e-198, -1e-13)
%!assert (size (normal_cdf (1, [1; 2; 3], [1 2])), [3 2])
%!assert (normal_cdf (single (0)), single (0.5))
%!assert (normal_cdf ([0 NaN 0], 0, [1 1 -1]), [0.5 NaN NaN])
%!error <^normal_cdf: inputs 1 and 2 have incompatible sizes \(1x2 and 1x3\)\.$> normal_cdf ([1 2], [1 2 3])
%!error <^normal_cdf: input 1 is of class cell; numbers expected\.$> normal_cdf ({1})
