% FISHERF_PPF  F quantile function (inverse of fisherf_cdf).
%
%   f = fisherf_ppf(p, d1, d2)
%
%   p      probabilities; 0 gives 0, 1 gives Inf.
%   d1, d2 degrees of freedom, 0 < d1 <= Inf and 0 < d2 <= Inf: d2 = Inf is
%          the limit chi2(d1)/d1, d1 = Inf the limit d2/chi2(d2), both
%          infinite put all mass at 1.
%   f      the f with P(F <= f) = p for F ~ F(d1, d2), to near full
%          relative accuracy, for p from the smallest subnormal on.
%
%   Element-wise over every argument with implicit expansion: along each
%   dimension the sizes are equal or 1, and the result has the expanded
%   size. Double, single, integer and logical arrays are read as numbers;
%   the result is single when any argument is single. A NaN argument gives
%   NaN there, and so does a parameter outside its domain, or p outside
%   [0, 1]. Complex, text, cell and struct arguments and incompatible sizes
%   are refused.
%
%   Example:
%     f = fisherf_ppf(0.95, 5, 10)              % 3.3258, the 5% critical value
%
%   See also fisherf_isf, fisherf_cdf.

%!assert (fisherf_ppf (0.95, 5, 10), 3.32583453041301, -1e-14)
%!assert (fisherf_ppf ([0 1], 5, 10), [0 Inf])
%!assert (fisherf_ppf (1 - (1 + [0.5 1 4] / 2) .^ -2, 2, 4), [0.5 1 4], -1e-14)
%!assert (fisherf_ppf (0.3, Inf, Inf), 1)
%!assert (size (fisherf_ppf ([0.1 0.5], [1; 2; 3], 4)), [3 2])
%!assert (fisherf_ppf ([2 0.5 NaN], [2 -2 2], 4), [NaN NaN NaN])
%!error <^fisherf_ppf: 3 inputs required\.$> fisherf_ppf (0.5, 2)
%!error <^fisherf_ppf: input 2 is of class cell; numbers expected\.$> fisherf_ppf (0.5, {2}, 3)
