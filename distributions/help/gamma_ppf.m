% GAMMA_PPF  Gamma quantile: the smallest x with P(X <= x) >= p.
%
%   x = gamma_ppf(p, a)
%   x = gamma_ppf(p, a, scale)
%
%   X ~ Gamma(shape a, scale). The inverse of the incomplete gamma ratio,
%   solved on the smaller tail (p or 1 - p) from DiDonato and Morris's
%   starting values by Halley steps, so tail probabilities down to the
%   smallest double keep their relative accuracy in x.
%   a      shape, 0 < a < Inf.
%   scale  scale, 0 < scale < Inf; 1 when omitted.
%   x      p = 0 gives 0, p = 1 gives Inf; p outside [0, 1] gives NaN. For
%          very small shapes x underflows to 0 unless p is close to 1.
%
%   Element-wise over every argument with implicit expansion; double,
%   single, integer and logical inputs are read as numbers (single in gives
%   single out). A NaN anywhere, or a parameter outside its domain, gives
%   NaN, never an error; complex, text, cell or struct inputs and
%   incompatible sizes are refused.
%
%   Example:
%     x = gamma_ppf(0.5, 1, 2)       % 2 log(2), the median of Exp(mean 2)
%
%   See also gamma_isf, gamma_cdf.

%!assert (gamma_ppf ([0.1 0.5 0.9], 1), -log1p (-[0.1 0.5 0.9]), -1e-15)
%!assert (gamma_ppf (1e-300, 1), 1e-300, -1e-13)
%!assert (gammainc (gamma_ppf ([1e-10; 0.3; 0.99], 4.5), 4.5), [1e-10; 0.3; 0.99], -1e-13)
%!assert (gamma_ppf (0.5, 1, [1 2]), log (2) * [1 2], -1e-15)
%!assert (gamma_ppf ([0 1], 3), [0 Inf])
%!assert (gamma_ppf ([-0.1 1.1 NaN], 3), NaN (1, 3))
%!assert (gamma_ppf (0.5, -1), NaN)
%!error <gamma_ppf:> gamma_ppf ({0.5}, 2)
