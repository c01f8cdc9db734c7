% FISHERF_PDF  F probability density function.
%
%   d = fisherf_pdf(f, d1, d2)
%
%   f      points, any real array; below 0 and at Inf gives 0.
%   d1, d2 degrees of freedom, 0 < d1 <= Inf and 0 < d2 <= Inf: d2 = Inf is
%          the limit chi2(d1)/d1, d1 = Inf the limit d2/chi2(d2), both
%          infinite put all mass at 1.
%   d      the density of F(d1, d2) at f. At f = 0 it is Inf for d1 < 2,
%          1 for d1 = 2 and 0 for d1 > 2.
%
%   Element-wise over every argument with implicit expansion: along each
%   dimension the sizes are equal or 1, and the result has the expanded
%   size. Double, single, integer and logical arrays are read as numbers;
%   the result is single when any argument is single. A NaN argument gives
%   NaN there, and so does a parameter outside its domain. Complex, text,
%   cell and struct arguments and incompatible sizes are refused.
%
%   Example:
%     d = fisherf_pdf([0.5 1 4], 2, 4)          % (1 + f/2).^-3
%
%   See also fisherf_cdf.

%!assert (fisherf_pdf ([0.5 1 4], 2, 4), (1 + [0.5 1 4] / 2) .^ -3, -1e-14)
%!assert (fisherf_pdf (0, [1 2 3], 4), [Inf 1 0])
%!assert (fisherf_pdf ([-1 Inf], 3, 7), [0 0])
%!assert (size (fisherf_pdf (1, [1; 2], [3 4])), [2 2])
%!assert (fisherf_pdf (1, 2, [NaN 0]), [NaN NaN])
%!error <^fisherf_pdf: 3 inputs required\.$> fisherf_pdf (0.5, 2)
%!error <^fisherf_pdf: input 2 is of class cell; numbers expected\.$> fisherf_pdf (0.5, {2}, 3)
