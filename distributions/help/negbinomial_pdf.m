% NEGBINOMIAL_PDF  Negative binomial probability mass.
%
%   f = negbinomial_pdf(x, r, p)
%
%   x      points, any real array.
%   r      number of successes, 0 < r < Inf (need not be whole).
%   p      success probability, 0 < p <= 1; p = 1 puts all mass at 0.
%   f      P(X = x) = Gamma(x + r)/(Gamma(r) x!) p^r (1 - p)^x at whole
%          x >= 0, by Loader's (2000) saddle-point form (no overflow or
%          cancellation for large counts or r); 0 at any other x.
%
%   Element-wise over every argument with implicit expansion: along each
%   dimension the sizes are equal or 1, and the result has the expanded
%   size. Double, single, integer and logical arrays are read as numbers;
%   the result is single when any argument is single. A NaN argument gives
%   NaN there, and so does a parameter outside its domain or a probability
%   outside [0, 1]. Complex, text, cell and struct arguments and
%   incompatible sizes are refused.
%
%   Example:
%     f = negbinomial_pdf([0 1 1.5 2], 2, 0.5)   % 0.2500  0.2500  0  0.1875
%
%   See also negbinomial_cdf.

%!assert (negbinomial_pdf ([0 1 1.5 2], 2, 0.5), [0.25 0.25 0 0.1875], -1e-15)
%!assert (negbinomial_pdf (1e5, 1e4, 0.1), 1.0629709809318498e-26, -1e-12)
%!assert (negbinomial_pdf ([-1 Inf NaN], 2, 0.5), [0 0 NaN])
%!assert (negbinomial_pdf ([0 1], 3, 1), [1 0])
%!assert (negbinomial_pdf (1, 0, 0.5), NaN)
%!error <^negbinomial_pdf: input 1 is of class cell; numbers expected\.$> negbinomial_pdf ({1}, 2, 0.5)
