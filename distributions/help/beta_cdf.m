% BETA_CDF  Beta cumulative distribution function.
%
%   p = beta_cdf(x, a, b)
%
%   x      points, any real array; below 0 gives 0, above 1 gives 1.
%   a, b   shapes, 0 < a < Inf and 0 < b < Inf.
%   p      P(X <= x) for X ~ Beta(a, b), with relative accuracy in the
%          lower tail (the upper tail is beta_sf).
%
%   Element-wise over every argument with implicit expansion: along each
%   dimension the sizes are equal or 1, and the result has the expanded
%   size. Double, single, integer and logical arrays are read as numbers;
%   the result is single when any argument is single. A NaN argument gives
%   NaN there, and so does a parameter outside its domain. Complex, text,
%   cell and struct arguments and incompatible sizes are refused.
%
%   Example:
%     p = beta_cdf([0.1 0.5 0.9], 2, 3)       % 0.0523  0.6875  0.9963
%
%   See also beta_sf, beta_pdf, beta_ppf, beta_isf, beta_lower.

%!assert (beta_cdf ([0.1 0.5 0.9], 2, 3), betainc ([0.1 0.5 0.9], 2, 3), -1e-14)
%!assert (beta_cdf ([-1 0 1 2], 2, 3), [0 0 1 1])
%!assert (size (beta_cdf (0.5, [1; 2; 3], [1 2])), [3 2])
%!assert (beta_cdf ([0.5 NaN 0.5 0.5], [2 2 -1 Inf], 3), [0.6875 NaN NaN NaN])
%!assert (beta_cdf (single (0.5), 2, 3), single (0.6875))
%!error <^beta_cdf: 3 inputs required\.$> beta_cdf (0.5, 2)
%!error <^beta_cdf: input 2 is of class cell; numbers expected\.$> beta_cdf (0.5, {2}, 3)
