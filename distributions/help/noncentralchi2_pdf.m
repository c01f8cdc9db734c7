% NONCENTRALCHI2_PDF  Noncentral chi-square density.
%
%   d = noncentralchi2_pdf(x, k, lambda)
%
%   x       points, any real array; x < 0 and Inf give 0; x = 0 gives Inf for
%           k < 2, exp(-lambda/2)/2 for k = 2 and 0 for k > 2.
%   k       degrees of freedom, 0 < k < Inf.
%   lambda  noncentrality, 0 <= lambda <= 1e10; 0 gives the central
%           chi-square distribution.
%   d       the density of X ~ noncentral chi2(k, lambda) at x.
%
%   Element-wise over every argument with implicit expansion: along each
%   dimension the sizes are equal or 1, and the result has the expanded
%   size. Double, single, integer and logical arrays are read as numbers;
%   the result is single when any argument is single. A NaN argument gives
%   NaN there, and so does a parameter outside its domain. Complex,
%   text, cell and struct arguments and incompatible sizes are refused.
%
%   Example:
%     d = noncentralchi2_pdf(255.14, 10, 200)    % 0.00390192275998950
%
%   See also noncentralchi2_cdf.

%!assert (noncentralchi2_pdf (255.14, 10, 200), 0.003901922759989495, -1e-13)
%!assert (noncentralchi2_pdf ([1 4 9], 2, 0), exp (-[1 4 9] / 2) / 2, -1e-15)
%!assert (noncentralchi2_pdf ([-1 0 0 0 Inf], [3 1 2 3 3], 1), [0 Inf exp(-0.5)/2 0 0])
%!assert (size (noncentralchi2_pdf (ones (2, 3), 3, 1)), [2 3])
%!assert (isnan (noncentralchi2_pdf (1, 3, -1)))
%!error <^noncentralchi2_pdf:> noncentralchi2_pdf ("a", 3, 1)
