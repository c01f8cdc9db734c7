% FISHERF_CDF  F cumulative distribution function.
%
%   p = fisherf_cdf(f, d1, d2)
%
%   f      points, any real array; below 0 gives 0, Inf gives 1.
%   d1, d2 degrees of freedom, 0 < d1 <= Inf and 0 < d2 <= Inf: d2 = Inf is
%          the limit chi2(d1)/d1, d1 = Inf the limit d2/chi2(d2), both
%          infinite put all mass at 1.
%   p      P(F <= f) for F ~ F(d1, d2), with relative accuracy in the
%          lower tail (the upper tail is fisherf_sf).
%
%   Element-wise over every argument with implicit expansion: along each
%   dimension the sizes are equal or 1, and the result has the expanded
%   size. Double, single, integer and logical arrays are read as numbers;
%   the result is single when any argument is single. A NaN argument gives
%   NaN there, and so does a parameter outside its domain. Complex, text,
%   cell and struct arguments and incompatible sizes are refused.
%
%   Example:
%     p = fisherf_cdf([0.5 1 4], 2, 4)          % 0.3600  0.5556  0.8889
%
%   See also fisherf_sf, fisherf_pdf, fisherf_ppf, fisherf_isf, fisherf_lower.

%!assert (fisherf_cdf ([0.5 1 4], 2, 4), 1 - (1 + [0.5 1 4] / 2) .^ -2, -1e-14)
%!assert (fisherf_cdf ([-1 0 Inf], 3, 7), [0 0 1])
%!assert (fisherf_cdf ([0.99 1], Inf, Inf), [0 1])
%!assert (size (fisherf_cdf (1, [1; 2], [3 4 5])), [2 3])
%!assert (fisherf_cdf ([1 NaN 1], [2 2 0], 4), [0.5555555555555556 NaN NaN], -1e-15)
%!error <^fisherf_cdf: 3 inputs required\.$> fisherf_cdf (0.5, 2)
%!error <^fisherf_cdf: input 2 is of class cell; numbers expected\.$> fisherf_cdf (0.5, {2}, 3)
