% STUDENTT_ISF  Student's t upper quantile (inverse survival function).
%
%   x = studentt_isf(q, df)
%
%   q      upper tail probabilities, 0 <= q <= 1.
%   df     degrees of freedom, df > 0; df = Inf gives the standard normal
%          distribution. df <= 0 or NaN gives NaN.
%   x      the x with P(T > x) = q, by the method of studentt_ppf on q
%          itself: accurate for q down to the smallest subnormal. q = 0
%          gives +Inf, q = 1 gives -Inf.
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
%     x = studentt_isf([0.05 1e-10], 4)    % 2.1318  416.18
%
%   See also studentt_ppf, studentt_sf.

%!assert (studentt_isf ([0.05 0.5], 4), [2.1318467863266503 0], -1e-14)
%!assert (studentt_isf (0.1, 2), 0.8 / sqrt (0.18), -1e-14)
%!assert (studentt_sf (studentt_isf ([1e-300 1e-20 0.2], 7), 7), [1e-300 1e-20 0.2], -1e-13)
%!assert (studentt_isf ([0 1 NaN], 3), [Inf -Inf NaN])
%!assert (studentt_isf (0.5, [0 NaN]), [NaN NaN])
%!error <^studentt_isf: inputs 1 and 2 have incompatible sizes> studentt_isf ([0.1 0.2], [1 2 3])
