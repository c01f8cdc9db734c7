% POISSON_PPF  Poisson quantile: the smallest whole k with P(N <= k) >= p.
%
%   k = poisson_ppf(p, lambda)
%
%   A whole number, decided by the library's own tails: p <= 1/2 is compared
%   with poisson_cdf itself, so poisson_ppf(poisson_cdf(k, lambda), lambda)
%   gives back k wherever that cdf is at most 1/2; a larger p is compared
%   as the exact 1 - p with poisson_sf. From a Cornish-Fisher start by
%   bracketing and bisection on whole counts.
%   lambda  mean, 0 <= lambda < Inf; lambda = 0 gives 0 for every p in [0, 1].
%   k       p = 0 gives 0, p = 1 gives Inf; p outside [0, 1] gives NaN.
%
%   Element-wise over every argument with implicit expansion; double,
%   single, integer and logical inputs are read as numbers (single in gives
%   single out). A NaN anywhere, or lambda outside its domain, gives NaN,
%   never an error; complex, text, cell or struct inputs and incompatible
%   sizes are refused.
%
%   Example:
%     k = poisson_ppf([0.1 0.5 0.9], 4)    % 2 4 7
%
%   See also poisson_isf, poisson_cdf.

%!assert (poisson_ppf ([0.1 0.5 0.9], 4), [2 4 7])
%!assert (poisson_ppf (poisson_cdf ([0; 1; 3], 4.5), 4.5), [0; 1; 3])
%!assert (poisson_ppf (exp (-2) * (1 + [-1e-9 1e-9]), 2), [0 1])
%!assert (poisson_ppf ([0 1], 3), [0 Inf])
%!assert (poisson_ppf (0.7, 0), 0)
%!assert (poisson_ppf ([-0.1 NaN], 3), [NaN NaN])
%!error <poisson_ppf:> poisson_ppf ({0.5}, 2)
