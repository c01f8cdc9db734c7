% POISSON_SF  Poisson survival function, P(N > x).
%
%   q = poisson_sf(x, lambda)
%
%   N ~ Poisson(lambda), count floor(x): P(N > k) = P(k + 1, lambda),
%   computed directly (not as 1 - p) to near full relative precision
%   however small, down into the subnormal range.
%   lambda  mean, 0 <= lambda < Inf; lambda = 0 is the point mass at 0.
%   q       1 for x < 0, 0 at x = Inf.
%
%   Element-wise over every argument with implicit expansion; double,
%   single, integer and logical inputs are read as numbers (single in gives
%   single out). A NaN anywhere, or lambda outside its domain, gives NaN,
%   never an error; complex, text, cell or struct inputs and incompatible
%   sizes are refused.
%
%   Example:
%     q = poisson_sf(30, 1)          % about 4.6e-35, not 0
%
%   See also poisson_cdf, poisson_isf.

%!assert (poisson_sf (30, 1), 4.6180474610271923e-35, -1e-13)
%!assert (poisson_sf ([0 1.5], 2), 1 - exp (-2) * [1 3], -1e-15)
%!assert (poisson_sf ([-1 Inf NaN], 2), [1 0 NaN])
%!assert (poisson_sf ([0; 4], 0), [0; 0])
%!assert (poisson_sf (1, -2), NaN)
%!error <poisson_sf:> poisson_sf (1i, 2)
