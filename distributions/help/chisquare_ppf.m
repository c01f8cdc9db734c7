% CHISQUARE_PPF  Chi-square quantile: the smallest x with P(X <= x) >= p.
%
%   x = chisquare_ppf(p, df)
%
%   Twice the gamma quantile with shape df/2 (the doubling is exact), solved
%   on the smaller tail so that p near 0 or 1 keeps its relative accuracy.
%   df  degrees of freedom, 0 < df < Inf.
%   x   p = 0 gives 0, p = 1 gives Inf; p outside [0, 1] gives NaN.
%
%   Element-wise over every argument with implicit expansion; double,
%   single, integer and logical inputs are read as numbers (single in gives
%   single out). A NaN anywhere, or df outside its domain, gives NaN, never
%   an error; complex, text, cell or struct inputs and incompatible sizes
%   are refused.
%
%   Example:
%     x = chisquare_ppf(0.95, 1)     % 3.8415
%
%   See also chisquare_isf, chisquare_cdf, gamma_ppf.

%!assert (chisquare_ppf (0.95, 1), 3.841458820694124, -1e-14)
%!assert (chisquare_ppf ([0.1 0.5 0.9], 2), -2 * log1p (-[0.1 0.5 0.9]), -1e-15)
%!assert (chisquare_ppf (0.5, [2; 4]), [2 * log(2); 3.356693980033322], -1e-14)
%!assert (chisquare_ppf ([0 1], 3), [0 Inf])
%!assert (chisquare_ppf ([-1 2 NaN], 3), NaN (1, 3))
%!assert (chisquare_ppf (0.5, 0), NaN)
%!error <chisquare_ppf:> chisquare_ppf ({0.5}, 2)
