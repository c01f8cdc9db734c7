% NONCENTRALF_PDF  Noncentral F density.
%
%   d = noncentralf_pdf(x, d1, d2, lambda)
%
%   x       points, any real array; x < 0 and Inf give 0; x = 0 gives Inf for
%           d1 < 2, exp(-lambda/2) for d1 = 2 and 0 for d1 > 2.
%   d1      numerator degrees of freedom, 0 < d1 < Inf.
%   d2      denominator degrees of freedom, 0 < d2 <= Inf; Inf gives the
%           limit chi2(d1, lambda)/d1.
%   lambda  noncentrality, 0 <= lambda <= 1e10; 0 gives the central F
%           distribution.
%   d       the density of X ~ noncentral F(d1, d2, lambda) at x.
%
%   Element-wise over every argument with implicit expansion: along each
%   dimension the sizes are equal or 1, and the result has the expanded
%   size. Double, single, integer and logical arrays are read as numbers;
%   the result is single when any argument is single. A NaN argument gives
%   NaN there, and so does a parameter outside its domain. Complex,
%   text, cell and struct arguments and incompatible sizes are refused.
%
%   Example:
%     d = noncentralf_pdf(2.5, 4, 12, 3)    % 0.181509710490085
%
%   See also noncentralf_cdf.

%!assert (noncentralf_pdf (2.5, 4, 12, 3), 0.1815097104900852, -1e-13)
%!assert (noncentralf_pdf (74.44, 3, 2, 80), 0.003394186658948833, -1e-13)
%!assert (noncentralf_pdf ([1 2 3], 2, 2, 0), 1 ./ (1 + [1 2 3]) .^ 2, -1e-14)
%!assert (noncentralf_pdf ([-1 0 0 Inf], [3 2 3 3], 4, 1), [0 exp(-0.5) 0 0])
%!assert (size (noncentralf_pdf (ones (3, 1), 3, 4, [1 2])), [3 2])
%!assert (isnan (noncentralf_pdf (1, Inf, 4, 1)))
%!error <^noncentralf_pdf:> noncentralf_pdf (1, 3, 4)
