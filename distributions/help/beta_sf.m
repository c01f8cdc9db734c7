% BETA_SF  Beta survival function (upper tail).
%
%   q = beta_sf(x, a, b)
%
%   x      points, any real array; below 0 gives 1, above 1 gives 0.
%   a, b   shapes, 0 < a < Inf and 0 < b < Inf.
%   q      P(X > x) for X ~ Beta(a, b), computed directly: full relative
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
%     q = beta_sf(0.999, 2, 3)                 % 3.997e-09, not 1 - beta_cdf
%
%   See also beta_cdf, beta_isf.

%!assert (beta_sf (0.999, 2, 3), 3.997e-09, -1e-13)
%!assert (beta_sf ([0.1 0.5 0.9], 2, 3), 1 - betainc ([0.1 0.5 0.9], 2, 3), -1e-13)
%!assert (beta_sf ([-1 0 1 2], 2, 3), [1 1 0 0])
%!assert (size (beta_sf ([0.2 0.4], [1; 2], 3)), [2 2])
%!assert (beta_sf ([0.5 0.5], [2 0], 3), [0.3125 NaN], -1e-15)
%!error <^beta_sf: 3 inputs required\.$> beta_sf (0.5, 2)
%!error <^beta_sf: input 2 is of class cell; numbers expected\.$> beta_sf (0.5, {2}, 3)
