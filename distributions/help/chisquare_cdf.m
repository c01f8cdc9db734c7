% CHISQUARE_CDF  Chi-square distribution function, P(X <= x).
%
%   p = chisquare_cdf(x, df)
%
%   X ~ chi-square with df degrees of freedom: the gamma distribution with
%   shape df/2 and scale 2 (the halving is exact).
%   df  degrees of freedom, 0 < df < Inf (not necessarily whole).
%   p   P(X <= x), computed directly to near full relative precision
%       however small: 0 for x <= 0, 1 at x = Inf.
%
%   Element-wise over every argument with implicit expansion; double,
%   single, integer and logical inputs are read as numbers (single in gives
%   single out). A NaN anywhere, or df outside its domain, gives NaN, never
%   an error; complex, text, cell or struct inputs and incompatible sizes
%   are refused.
%
%   Example:
%     p = chisquare_cdf(3.841458820694124, 1)   % 0.95
%
%   See also chisquare_sf, chisquare_ppf, gamma_cdf.

%!assert (chisquare_cdf ([1 4], 2), 1 - exp (-[0.5 2]), -1e-15)
%!assert (chisquare_cdf (3.841458820694124, 1), 0.95, -1e-14)
%!assert (chisquare_cdf ([2; 5], [3 7]), gammainc ([1 1; 2.5 2.5], [1.5 3.5; 1.5 3.5]), -1e-13)
%!assert (chisquare_cdf ([-1 Inf NaN], 2), [0 1 NaN])
%!assert (chisquare_cdf (1, [0 -2 Inf]), NaN (1, 3))
%!error <chisquare_cdf:> chisquare_cdf ({1}, 2)
