% GAMMA_SF  Gamma survival function, P(X > x).
%
%   q = gamma_sf(x, a)
%   q = gamma_sf(x, a, scale)
%
%   X ~ Gamma(shape a, scale).
%   a      shape, 0 < a < Inf.
%   scale  scale, 0 < scale < Inf; 1 when omitted.
%   q      P(X > x), computed directly (not as 1 - p), to near full
%          relative precision however small; far tails below 1e-290 are
%          formed in log space and reach into the subnormal range. 1 for
%          x <= 0, 0 at x = Inf.
%
%   Element-wise over every argument with implicit expansion; double,
%   single, integer and logical inputs are read as numbers (single in gives
%   single out). A NaN anywhere, or a parameter outside its domain, gives
%   NaN, never an error; complex, text, cell or struct inputs and
%   incompatible sizes are refused.
%
%   Example:
%     q = gamma_sf(40, 1)            % exp(-40), about 4.2e-18
%
%   See also gamma_cdf, gamma_isf.

%!assert (gamma_sf ([1 40 700], 1), exp (-[1 40 700]), -1e-14)
%!assert (gamma_sf (3, 2, 2), 2.5 * exp (-1.5), -1e-15)
%!assert (gamma_sf ([0.5; 3], 2.5), 1 - gammainc ([0.5; 3], 2.5), -1e-13)
%!assert (gamma_sf ([-1 0 Inf NaN], 2), [1 1 0 NaN])
%!assert (gamma_sf (1, 2, [-1 NaN]), [NaN NaN])
%!error <gamma_sf:> gamma_sf (1i, 2)
