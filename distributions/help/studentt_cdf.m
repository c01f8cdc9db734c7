% STUDENTT_CDF  Student's t cumulative distribution function.
%
%   p = studentt_cdf(x, df)
%
%   x      points, any real array.
%   df     degrees of freedom, df > 0; df = Inf gives the standard normal
%          distribution. df <= 0 or NaN gives NaN.
%   p      P(T <= x), from the incomplete beta ratio, each tail with its own
%          relative accuracy. x = -Inf gives 0, x = +Inf gives 1.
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
%     p = studentt_cdf([-2 0 2], 5)   % 0.0510  0.5000  0.9490
%
%   See also studentt_sf, studentt_ppf, studentt_lower.

%!assert (studentt_cdf ([-2 0 2], 5), [0.050969739414929178 0.5 0.94903026058507082], -1e-14)
%!assert (studentt_cdf (-1e5, 3), 1.1026577904466273e-15, -1e-13)
%!assert (studentt_cdf (1, 1), 0.75, -1e-15)
%!assert (studentt_cdf (-3, Inf), 0.5 * erfc (3 / sqrt (2)), -1e-14)
%!assert (studentt_cdf ([-Inf Inf NaN 1], [2 2 2 0]), [0 1 NaN NaN])
%!assert (size (studentt_cdf ([0 1], [1; 2; 3])), [3 2])
%!error <^studentt_cdf: 2 inputs required\.$> studentt_cdf (1)
