% GAMMA_PDF  Gamma probability density.
%
%   f = gamma_pdf(x, a)
%   f = gamma_pdf(x, a, scale)
%
%   f = x^(a-1) exp(-x/scale) / (Gamma(a) scale^a) for X ~ Gamma(shape a,
%   scale); formed without overflow or cancellation for large shapes
%   (Loader's saddle-point form from a = 10 on), to a few units in the last
%   place at moderate arguments.
%   a      shape, 0 < a < Inf.
%   scale  scale, 0 < scale < Inf; 1 when omitted.
%   f      0 for x < 0 and at x = Inf; at x = 0: Inf for a < 1, 1/scale
%          for a = 1, 0 for a > 1.
%
%   Element-wise over every argument with implicit expansion; double,
%   single, integer and logical inputs are read as numbers (single in gives
%   single out). A NaN anywhere, or a parameter outside its domain, gives
%   NaN, never an error; complex, text, cell or struct inputs and
%   incompatible sizes are refused.
%
%   Example:
%     f = gamma_pdf(1e8, 1e8)        % about 1/sqrt(2 pi 1e8)
%
%   See also gamma_cdf, chisquare_pdf.

%!assert (gamma_pdf ([0.5 2], 1, 2), 0.5 * exp (-[0.25 1]), -1e-15)
%!assert (gamma_pdf (2, 3), 2 * exp (-2), -1e-15)
%!assert (gamma_pdf (1e8, 1e8), 1 / sqrt (2 * pi * 1e8), -1e-8)
%!assert (gamma_pdf (0, [0.5 1 2], 1), [Inf 1 0])
%!assert (gamma_pdf ([-1; Inf; NaN], 2), [0; 0; NaN])
%!assert (gamma_pdf (1, 0), NaN)
%!error <gamma_pdf:> gamma_pdf ("a", 2)
