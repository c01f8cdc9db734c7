% NORMAL_ISF  Normal upper quantile (inverse survival function).
%
%   x = normal_isf(q)
%   x = normal_isf(q, mu, sigma)
%
%   q      upper tail probabilities, 0 <= q <= 1.
%   mu     mean (default 0), finite.
%   sigma  standard deviation (default 1), 0 < sigma < Inf.
%   x      the x with P(X > x) = q, by Wichura's AS 241 on q itself below
%          1/2: accurate for q down to the smallest subnormal (about
%          mu + 38.5 sigma). q = 0 gives +Inf, q = 1 gives -Inf.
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
%     x = normal_isf([0.025 1e-300])      % 1.9600  37.0471
%
%   See also normal_ppf, normal_sf.

%!assert (normal_isf ([0.025 0.5 0.975]), [1.9599639845400542 0 -1.9599639845400539], -1e-15)
%!assert (normal_isf (1e-300), 37.047096299361199, -1e-15)
%!assert (normal_isf ([0 1 NaN 2]), [Inf -Inf NaN NaN])
%!assert (normal_isf (0.5, [1 2], [1; 2]), [1 2; 1 2])
%!error <^normal_isf: input 1 is of class cell; numbers expected\.$> normal_isf ({0.5})
