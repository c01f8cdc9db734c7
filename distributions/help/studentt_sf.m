% STUDENTT_SF  Student's t upper tail probability.
%
%   q = studentt_sf(x, df)
%
%   x      points, any real array.
%   df     degrees of freedom, df > 0; df = Inf gives the standard normal
%          distribution. df <= 0 or NaN gives NaN.
%   q      P(T > x), computed directly: relative accuracy in the upper
%          tail (for |x| beyond 1e150 by the power series of the tail, so
%          that nothing underflows). x = -Inf gives 1, x = +Inf gives 0.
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
%     q = studentt_sf([2 100], 5)     % 0.0510  3.1e-09
%
%   See also studentt_cdf, studentt_isf.

%!assert (studentt_sf ([2 100], 5), [0.050969739414929178 9.4800071123118137e-10], -1e-14)
%!assert (studentt_sf (1e200, 0.5), 3.2070097541422291e-101, -1e-13)
%!assert (studentt_sf (3, 1), 0.5 - atan (3) / pi, -1e-15)
%!assert (studentt_sf ([-Inf Inf NaN], 4), [1 0 NaN])
%!assert (studentt_sf (0, [1 -1 NaN]), [0.5 NaN NaN])
%!error <^studentt_sf: input 2 is of class cell; numbers expected\.$> studentt_sf (1, {2})
