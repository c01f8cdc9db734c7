% CHISQUARE_PDF  Chi-square probability density.
%
%   f = chisquare_pdf(x, df)
%
%   The density of the chi-square distribution with df degrees of freedom,
%   x^(df/2-1) exp(-x/2) / (2^(df/2) Gamma(df/2)), formed without overflow
%   or cancellation for large df.
%   df  degrees of freedom, 0 < df < Inf.
%   f   0 for x < 0 and at x = Inf; at x = 0: Inf for df < 2, 1/2 for
%       df = 2, 0 for df > 2.
%
%   Element-wise over every argument with implicit expansion; double,
%   single, integer and logical inputs are read as numbers (single in gives
%   single out). A NaN anywhere, or df outside its domain, gives NaN, never
%   an error; complex, text, cell or struct inputs and incompatible sizes
%   are refused.
%
%   Example:
%     f = chisquare_pdf(1, 1)        % exp(-1/2) / sqrt(2 pi)
%
%   See also chisquare_cdf, gamma_pdf.

%!assert (chisquare_pdf ([1 3], 1), exp (-[1 3] / 2) ./ sqrt (2 * pi * [1 3]), -1e-15)
%!assert (chisquare_pdf ([0.5; 2], 2), 0.5 * exp (-[0.25; 1]), -1e-15)
%!assert (chisquare_pdf (0, [1 2 3]), [Inf 0.5 0])
%!assert (chisquare_pdf ([-1 Inf NaN], 4), [0 0 NaN])
%!assert (chisquare_pdf (1, 0), NaN)
%!error <chisquare_pdf:> chisquare_pdf ("x", 2)
