% FISHERF_ISF  F inverse survival function (inverse of fisherf_sf).
%
%   f = fisherf_isf(q, d1, d2)
%
%   q      upper-tail probabilities; 0 gives Inf, 1 gives 0.
%   d1, d2 degrees of freedom, 0 < d1 <= Inf and 0 < d2 <= Inf: d2 = Inf is
%          the limit chi2(d1)/d1, d1 = Inf the limit d2/chi2(d2), both
%          infinite put all mass at 1.
%   f      the f with P(F > f) = q for F ~ F(d1, d2), to near full
%          relative accuracy for q down to the smallest subnormal.
%
%   Element-wise over every argument with implicit expansion: along each
%   dimension the sizes are equal or 1, and the result has the expanded
%   size. Double, single, integer and logical arrays are read as numbers;
%   the result is single when any argument is single. A NaN argument gives
%   NaN there, and so does a parameter outside its domain, or q outside
%   [0, 1]. Complex, text, cell and struct arguments and incompatible sizes
%   are refused.
%
%   Example:
%     f = fisherf_isf(0.05, 5, 10)              % 3.3258, the 5% critical value
%
%   See also fisherf_ppf, fisherf_sf.

%!assert (fisherf_isf ([0.0625 1e-200], 2, 4), 2 * ([0.0625 1e-200] .^ -0.5 - 1), -1e-14)
%!assert (fisherf_isf ([0 1], 5, 10), [Inf 0])
%!assert (fisherf_isf (0.05, 3, Inf), 2.6049093010837265, -1e-14)
%!assert (size (fisherf_isf (0.5, [1 2], [3; 4])), [2 2])
%!assert (fisherf_isf ([-1 0.5], [2 2], [4 NaN]), [NaN NaN])
%!error <^fisherf_isf: 3 inputs required\.$> fisherf_isf (0.5, 2)
%!error <^fisherf_isf: input 2 is of class cell; numbers expected\.$> fisherf_isf (0.5, {2}, 3)
