% POISSON_PDF  Poisson probability mass, P(N = x).
%
%   f = poisson_pdf(x, lambda)
%
%   lambda^x exp(-lambda) / x! at whole x >= 0, 0 at any other x, formed
%   without overflow or cancellation for large counts and means (Loader's
%   saddle-point form).
%   lambda  mean, 0 <= lambda < Inf; lambda = 0 gives 1 at x = 0, else 0.
%
%   Element-wise over every argument with implicit expansion; double,
%   single, integer and logical inputs are read as numbers (single in gives
%   single out). A NaN anywhere, or lambda outside its domain, gives NaN,
%   never an error; complex, text, cell or struct inputs and incompatible
%   sizes are refused.
%
%   Example:
%     f = poisson_pdf([0 1 2 2.5], 2)   % exp(-2) * [1 2 2 0]
%
%   See also poisson_cdf.

%!assert (poisson_pdf ([0 1 2 2.5], 2), exp (-2) * [1 2 2 0], -1e-15)
%!assert (poisson_pdf (1e6, 1e6), 1 / sqrt (2 * pi * 1e6), -1e-6)
%!assert (poisson_pdf ([0; 1], [0 1]), [1 exp(-1); 0 exp(-1)], -1e-15)
%!assert (poisson_pdf ([-1 Inf NaN], 2), [0 0 NaN])
%!assert (poisson_pdf (1, -1), NaN)
%!error <poisson_pdf:> poisson_pdf ("k", 2)
