% POISSON_CDF  Poisson distribution function, P(N <= x).
%
%   p = poisson_cdf(x, lambda)
%
%   N ~ Poisson(lambda). The count is floor(x), so p is a step function of
%   x; P(N <= k) = Q(k + 1, lambda), computed directly to near full
%   relative precision however small.
%   lambda  mean, 0 <= lambda < Inf; lambda = 0 is the point mass at 0.
%   p       0 for x < 0, 1 at x = Inf.
%
%   Element-wise over every argument with implicit expansion; double,
%   single, integer and logical inputs are read as numbers (single in gives
%   single out). A NaN anywhere, or lambda outside its domain, gives NaN,
%   never an error; complex, text, cell or struct inputs and incompatible
%   sizes are refused.
%
%   Example:
%     p = poisson_cdf([0 1 2.5], 1)  % exp(-1) * [1 2 2.5]
%
%   See also poisson_sf, poisson_pdf, poisson_ppf, poisson_isf.

%!test
%! k = (0:5)';
%! P = cumsum (exp (-1.5) * 1.5 .^ k ./ factorial (k));
%! assert (poisson_cdf ([0; 1; 2.7; 5], 1.5), P([1; 2; 3; 6]), -1e-14);
%!assert (poisson_cdf ([-0.5 Inf NaN], 2), [0 1 NaN])
%!assert (poisson_cdf ([0 3], [0; 1]), [1 1; exp(-1) 8/3*exp(-1)], -1e-15)
%!assert (poisson_cdf (1, [-1 Inf]), [NaN NaN])
%!error <poisson_cdf:> poisson_cdf ({1}, 2)
