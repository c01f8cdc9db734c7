% GAMMA_CDF  Gamma distribution function, P(X <= x).
%
%   p = gamma_cdf(x, a)
%   p = gamma_cdf(x, a, scale)
%
%   X ~ Gamma(shape a, scale), density x^(a-1) exp(-x/scale) / (Gamma(a) scale^a).
%   a      shape, 0 < a < Inf.
%   scale  scale, 0 < scale < Inf; 1 when omitted.
%   p      P(X <= x): 0 for x <= 0, 1 at x = Inf; the lower tail is
%          computed directly, to near full relative precision however
%          small (gamma_sf gives the upper tail the same way).
%
%   Element-wise over every argument with implicit expansion; double,
%   single, integer and logical inputs are read as numbers (single in gives
%   single out). A NaN anywhere, or a parameter outside its domain, gives
%   NaN, never an error; complex, text, cell or struct inputs and
%   incompatible sizes are refused.
%
%   Example:
%     p = gamma_cdf([1 2], 1)        % 1 - exp(-1), 1 - exp(-2)
%     p = gamma_cdf(3, 2, [1; 2])    % scale 1 and scale 2
%
%   See also gamma_sf, gamma_pdf, gamma_ppf, gamma_isf, chisquare_cdf.

%!assert (gamma_cdf ([0.5 1 3 10], 2.5), gammainc ([0.5 1 3 10], 2.5), -1e-13)
%!assert (gamma_cdf ([1 2], 1, 2), 1 - exp (-[0.5 1]), -1e-15)
%!assert (gamma_cdf (3, [1; 2], [1 2]), [1-exp(-3), 1-exp(-1.5); gammainc(3, 2), gammainc(1.5, 2)], -1e-14)
%!assert (gamma_cdf ([-1 0 Inf NaN], 2), [0 0 1 NaN])
%!assert (gamma_cdf (1, [0 -1 NaN Inf], 1), NaN (1, 4))
%!assert (gamma_cdf (1, 2, 0), NaN)
%!assert (class (gamma_cdf (single (1), 2)), "single")
%!error <gamma_cdf:> gamma_cdf ({1}, 2)
