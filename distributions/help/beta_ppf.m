% BETA_PPF  Beta quantile function (inverse of beta_cdf).
%
%   x = beta_ppf(p, a, b)
%
%   p      probabilities; 0 gives 0, 1 gives 1.
%   a, b   shapes, 0 < a < Inf and 0 < b < Inf.
%   x      the x with P(X <= x) = p for X ~ Beta(a, b), to near full
%          relative accuracy in x, for p from the smallest subnormal on.
%
%   Element-wise over every argument with implicit expansion: along each
%   dimension the sizes are equal or 1, and the result has the expanded
%   size. Double, single, integer and logical arrays are read as numbers;
%   the result is single when any argument is single. A NaN argument gives
%   NaN there, and so does a parameter outside its domain, or p outside
%   [0, 1]. Complex, text, cell and struct arguments and incompatible sizes
%   are refused.
%
%   Example:
%     x = beta_ppf([0.05 0.5 0.95], 2, 3)
%
%   See also beta_isf, beta_cdf.

%!assert (beta_ppf (betainc ([0.1 0.5 0.9], 2, 3), 2, 3), [0.1 0.5 0.9], -1e-14)
%!assert (beta_ppf ([0 0.25 1], 1, 1), [0 0.25 1])
%!assert (beta_ppf (1e-300, 2, 3), 4.0824829046386795e-151, -1e-14)
%!assert (size (beta_ppf (0.5, [1; 2], [1 2 3])), [2 3])
%!assert (beta_ppf ([-0.1 1.1 NaN 0.5], 2, [3 3 3 0]), [NaN NaN NaN NaN])
%!error <^beta_ppf: 3 inputs required\.$> beta_ppf (0.5, 2)
%!error <^beta_ppf: input 2 is of class cell; numbers expected\.$> beta_ppf (0.5, {2}, 3)
