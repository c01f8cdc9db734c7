% NORMAL_PPF  Normal quantile (inverse distribution function).
%
%   x = normal_ppf(p)
%   x = normal_ppf(p, mu, sigma)
%
%   p      probabilities, 0 <= p <= 1.
%   mu     mean (default 0), finite.
%   sigma  standard deviation (default 1), 0 < sigma < Inf.
%   x      mu + sigma z with Phi(z) = p, z by Wichura's AS 241 (about 16
%          digits) from p below 1/2 and from 1 - p above, so that a small p
%          keeps its relative accuracy down to the smallest subnormal.
%          p = 0 gives -Inf, p = 1 gives +Inf.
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
%     x = normal_ppf([0.025 0.5 0.975])   % -1.9600  0  1.9600
%
%   See also normal_isf, normal_cdf, gaussquant.

%!assert (normal_ppf ([0.025 0.5 0.975]), [-1.9599639845400542 0 1.9599639845400539], -1e-15)
%!assert (normal_ppf (1e-300), -37.047096299361199, -1e-15)
%!assert (normal_ppf (0.975, 10, 2), 10 + 2 * 1.9599639845400539, -1e-15)
%!assert (normal_ppf ([0 1 -0.1 1.1 NaN]), [-Inf Inf NaN NaN NaN])
%!assert (size (normal_ppf ([0.1 0.2], [0; 1])), [2 2])
%!error <^normal_ppf: input 1 is of class char; numbers expected\.$> normal_ppf ('a')
