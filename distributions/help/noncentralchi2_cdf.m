% NONCENTRALCHI2_CDF  Noncentral chi-square distribution function.
%
%   p = noncentralchi2_cdf(x, k, lambda)
%
%   x       points, any real array; x <= 0 gives 0, Inf gives 1.
%   k       degrees of freedom, 0 < k < Inf.
%   lambda  noncentrality, 0 <= lambda <= 1e10; 0 gives the central
%           chi-square distribution.
%   p       P(X <= x) for X ~ noncentral chi2(k, lambda), the Poisson mixture
%           of central chi-square tails summed to full relative precision.
%
%   Element-wise over every argument with implicit expansion: along each
%   dimension the sizes are equal or 1, and the result has the expanded
%   size. Double, single, integer and logical arrays are read as numbers;
%   the result is single when any argument is single. A NaN argument gives
%   NaN there, and so does a parameter outside its domain. Complex,
%   text, cell and struct arguments and incompatible sizes are refused.
%
%   Example:
%     p = noncentralchi2_cdf(255.14, 10, 200)     % 0.937184441752980
%     p = noncentralchi2_cdf([1 4 9], 2, 0)       % 1 - exp(-x/2)
%
%   See also noncentralchi2_sf, noncentralchi2_pdf, noncentralchi2_ppf, noncentralchi2_lower.

%!assert (noncentralchi2_cdf (255.14, 10, 200), 0.9371844417529797, -1e-13)
%!assert (noncentralchi2_cdf ([1 4 9], 2, 0), 1 - exp (-[1 4 9] / 2), -1e-15)
%!assert (noncentralchi2_cdf ([-1 0 Inf], 3, 1), [0 0 1])
%!assert (size (noncentralchi2_cdf (5, [1; 2; 3], [0 1])), [3 2])
%!assert (class (noncentralchi2_cdf (single (5), 3, 1)), "single")
%!assert (noncentralchi2_cdf ([1 NaN 1 1], 3, [1 1 -1 NaN]), [noncentralchi2_cdf(1, 3, 1) NaN NaN NaN])
%!error <^noncentralchi2_cdf: input 1 is of class cell; numbers expected\.$> noncentralchi2_cdf ({1}, 3, 1)
%!error <noncentralchi2_cdf:> noncentralchi2_cdf ([1 2], [1 2 3], 1)
