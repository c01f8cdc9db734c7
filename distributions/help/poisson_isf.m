% POISSON_ISF  Poisson upper quantile: the smallest whole k with P(N > k) <= q.
%
%   k = poisson_isf(q, lambda)
%
%   A whole number, decided by the library's own tails: q <= 1/2 is compared
%   with poisson_sf itself, so poisson_isf(poisson_sf(k, lambda), lambda)
%   gives back k wherever that sf is at most 1/2, and q down to the
%   smallest subnormal double is resolved on the upper tail; a larger q is
%   compared as the exact 1 - q with poisson_cdf.
%   lambda  mean, 0 <= lambda < Inf; lambda = 0 gives 0 for every q in [0, 1].
%   k       q = 1 gives 0, q = 0 gives Inf; q outside [0, 1] gives NaN.
%
%   Element-wise over every argument with implicit expansion; double,
%   single, integer and logical inputs are read as numbers (single in gives
%   single out). A NaN anywhere, or lambda outside its domain, gives NaN,
%   never an error; complex, text, cell or struct inputs and incompatible
%   sizes are refused.
%
%   Example:
%     k = poisson_isf(1e-10, 1)      % 12
%
%   See also poisson_ppf, poisson_sf.

%!assert (poisson_isf ([0.9 0.5 0.1], 4), [2 4 7])
%!assert (poisson_isf (poisson_sf ([2; 30], 1), 1), [2; 30])
%!assert (poisson_isf ([1 0], [3; 0]), [0 Inf; 0 0])
%!assert (poisson_isf ([2 NaN], 3), [NaN NaN])
%!error <poisson_isf:> poisson_isf (0.5i, 2)
