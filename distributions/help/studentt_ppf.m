% STUDENTT_PPF  Student's t quantile (inverse distribution function).
%
%   x = studentt_ppf(p, df)
%
%   p      probabilities, 0 <= p <= 1.
%   df     degrees of freedom, df > 0; df = Inf gives the standard normal
%          distribution. df <= 0 or NaN gives NaN.
%   x      the x with P(T <= x) = p: closed forms for df = 1 and 2,
%          otherwise Hill's (1970) start (a tail power law below df = 1)
%          refined by Halley steps on the logarithm of the smaller tail.
%          Accurate for p down to the smallest subnormal; +-Inf where the
%          quantile lies beyond the largest double (small df). p = 0 gives
%          -Inf, p = 1 gives +Inf; studentt_ppf(p) = -studentt_isf(p).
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
%     x = studentt_ppf([0.025 0.5 0.975], 10)   % -2.2281  0  2.2281
%
%   See also studentt_isf, studentt_cdf.

%!assert (studentt_ppf ([0.025 0.5 0.975], 10), [-2.2281388519862747 0 2.2281388519862747], -1e-14)
%!assert (studentt_ppf (0.9, 1), tan (0.4 * pi), -1e-15)
%!assert (studentt_ppf (0.975, Inf), 1.9599639845400542, -1e-15)
%!assert (studentt_ppf ([0 1 -1 2 NaN], 3), [-Inf Inf NaN NaN NaN])
%!assert (studentt_cdf (studentt_ppf ([1e-200 0.3], 2.5), 2.5), [1e-200 0.3], -1e-13)
%!assert (size (studentt_ppf ([0.1 0.9], [1; 2; 3])), [3 2])
%!error <^studentt_ppf: input 1 is of class cell; numbers expected\.$> studentt_ppf ({0.5}, 2)
