% CHISQUARE_ISF  Chi-square upper quantile: the smallest x with P(X > x) <= q.
%
%   x = chisquare_isf(q, df)
%
%   Twice the gamma upper quantile with shape df/2, solved on the upper
%   tail itself, accurate for q down to the smallest subnormal double.
%   df  degrees of freedom, 0 < df < Inf.
%   x   q = 1 gives 0, q = 0 gives Inf; q outside [0, 1] gives NaN.
%
%   Element-wise over every argument with implicit expansion; double,
%   single, integer and logical inputs are read as numbers (single in gives
%   single out). A NaN anywhere, or df outside its domain, gives NaN, never
%   an error; complex, text, cell or struct inputs and incompatible sizes
%   are refused.
%
%   Example:
%     x = chisquare_isf(0.05, 1)     % 3.8415
%
%   See also chisquare_ppf, chisquare_sf.

%!assert (chisquare_isf (0.05, 1), 3.841458820694124, -1e-14)
%!assert (chisquare_isf ([1e-300 1e-10 0.5], 2), -2 * log ([1e-300 1e-10 0.5]), -1e-15)
%!assert (chisquare_sf (chisquare_isf ([1e-200; 0.3], 9), 9), [1e-200; 0.3], -1e-13)
%!assert (chisquare_isf ([1 0], [3; 5]), [0 Inf; 0 Inf])
%!assert (chisquare_isf (NaN, 3), NaN)
%!error <chisquare_isf:> chisquare_isf (0.5i, 2)
