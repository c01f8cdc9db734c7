% CHISQUARE_SF  Chi-square survival function, P(X > x).
%
%   q = chisquare_sf(x, df)
%
%   X ~ chi-square with df degrees of freedom (gamma with shape df/2, scale 2).
%   df  degrees of freedom, 0 < df < Inf.
%   q   P(X > x), computed directly (not as 1 - p), to near full relative
%       precision however small, down into the subnormal range: 1 for
%       x <= 0, 0 at x = Inf.
%
%   Element-wise over every argument with implicit expansion; double,
%   single, integer and logical inputs are read as numbers (single in gives
%   single out). A NaN anywhere, or df outside its domain, gives NaN, never
%   an error; complex, text, cell or struct inputs and incompatible sizes
%   are refused.
%
%   Example:
%     q = chisquare_sf(100, 2)       % exp(-50)
%
%   See also chisquare_cdf, chisquare_isf.

%!assert (chisquare_sf ([2 100 1400], 2), exp (-[1 50 700]), -1e-14)
%!assert (chisquare_sf (3.841458820694124, 1), 0.05, -1e-13)
%!assert (chisquare_sf ([-1 Inf NaN], [3; 4]), [1 0 NaN; 1 0 NaN])
%!assert (chisquare_sf (1, -1), NaN)
%!error <chisquare_sf:> chisquare_sf (2i, 2)
