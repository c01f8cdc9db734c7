% NONCENTRALCHI2_PPF  Noncentral chi-square quantile function.
%
%   x = noncentralchi2_ppf(p, k, lambda)
%
%   p       probabilities, 0 <= p <= 1; 0 gives 0, 1 gives Inf, outside NaN.
%   k       degrees of freedom, 0 < k < Inf.
%   lambda  noncentrality, 0 <= lambda <= 1e10; 0 gives the central
%           chi-square distribution.
%   x       the x with P(X <= x) = p for X ~ noncentral chi2(k, lambda), by
%           safeguarded Newton steps on the smaller tail, to about 1e-13
%           relative.
%
%   Element-wise over every argument with implicit expansion: along each
%   dimension the sizes are equal or 1, and the result has the expanded
%   size. Double, single, integer and logical arrays are read as numbers;
%   the result is single when any argument is single. A NaN argument gives
%   NaN there, and so does a parameter outside its domain. Complex,
%   text, cell and struct arguments and incompatible sizes are refused.
%
%   Example:
%     x = noncentralchi2_ppf(0.95, 4, 10)          % critical value for power
%     x = noncentralchi2_ppf([0 0.5 1], 4, 10)     % 0 ... Inf
%
%   See also noncentralchi2_isf, noncentralchi2_cdf.

%!assert (noncentralchi2_ppf (0.9371844417529797, 10, 200), 255.14, -1e-12)
%!assert (noncentralchi2_ppf ([0.1 0.5 0.9], 2, 0), -2 * log (1 - [0.1 0.5 0.9]), -1e-13)
%!assert (noncentralchi2_ppf ([0 1], 3, 1), [0 Inf])
%!assert (noncentralchi2_cdf (noncentralchi2_ppf (1e-200, 3, 10), 3, 10), 1e-200, -1e-12)
%!assert (size (noncentralchi2_ppf (0.5, [1; 2], [1 2 3])), [2 3])
%!assert (noncentralchi2_ppf ([-0.1 1.1 NaN], 3, 1), [NaN NaN NaN])
%!error <^noncentralchi2_ppf:> noncentralchi2_ppf ({0.5}, 3, 1)
