% GAMMA_ISF  Gamma upper quantile: the smallest x with P(X > x) <= q.
%
%   x = gamma_isf(q, a)
%   x = gamma_isf(q, a, scale)
%
%   X ~ Gamma(shape a, scale). Solves Q(a, x/scale) = q on the upper tail
%   itself (or on 1 - q when q > 1/2), so q down to the smallest subnormal
%   double (4.9e-324) gives x to near full relative precision.
%   a      shape, 0 < a < Inf.
%   scale  scale, 0 < scale < Inf; 1 when omitted.
%   x      q = 1 gives 0, q = 0 gives Inf; q outside [0, 1] gives NaN.
%
%   Element-wise over every argument with implicit expansion; double,
%   single, integer and logical inputs are read as numbers (single in gives
%   single out). A NaN anywhere, or a parameter outside its domain, gives
%   NaN, never an error; complex, text, cell or struct inputs and
%   incompatible sizes are refused.
%
%   Example:
%     x = gamma_isf(1e-300, 1)       % 300 log(10)
%
%   See also gamma_ppf, gamma_sf.

%!assert (gamma_isf ([1e-300 1e-20 0.5], 1), -log ([1e-300 1e-20 0.5]), -1e-15)
%!assert (gamma_isf (realmin * eps, 1), 1074 * log (2), -1e-15)
%!assert (gamma_sf (gamma_isf ([1e-100; 0.2], 7.5), 7.5), [1e-100; 0.2], -1e-13)
%!assert (gamma_isf (0.5, 1, [2; 4]), log (2) * [2; 4], -1e-15)
%!assert (gamma_isf ([1 0], 3), [0 Inf])
%!assert (gamma_isf ([2 NaN], 3), [NaN NaN])
%!error <gamma_isf:> gamma_isf (0.5i, 2)
