% FISHERF_SF  F survival function (upper tail).
%
%   q = fisherf_sf(f, d1, d2)
%
%   f      points, any real array; below 0 gives 1, Inf gives 0.
%   d1, d2 degrees of freedom, 0 < d1 <= Inf and 0 < d2 <= Inf: d2 = Inf is
%          the limit chi2(d1)/d1, d1 = Inf the limit d2/chi2(d2), both
%          infinite put all mass at 1.
%   q      P(F > f) for F ~ F(d1, d2), computed directly: full relative
%          accuracy however small it is.
%
%   Element-wise over every argument with implicit expansion: along each
%   dimension the sizes are equal or 1, and the result has the expanded
%   size. Double, single, integer and logical arrays are read as numbers;
%   the result is single when any argument is single. A NaN argument gives
%   NaN there, and so does a parameter outside its domain. Complex, text,
%   cell and struct arguments and incompatible sizes are refused.
%
%   Example:
%     q = fisherf_sf(6, 2, 4)                   % 0.0625
%
%   See also fisherf_cdf, fisherf_isf.

%!assert (fisherf_sf ([6 1e10], 2, 4), (1 + [6 1e10] / 2) .^ -2, -1e-14)
%!assert (fisherf_sf ([-1 0 Inf], 3, 7), [1 1 0])
%!assert (size (fisherf_sf ([1 2], [3; 4], 5)), [2 2])
%!assert (fisherf_sf (1, [NaN -1], 4), [NaN NaN])
%!error <^fisherf_sf: 3 inputs required\.$> fisherf_sf (0.5, 2)
%!error <^fisherf_sf: input 2 is of class cell; numbers expected\.$> fisherf_sf (0.5, {2}, 3)
