% BETA_ISF  Beta inverse survival function (inverse of beta_sf).
%
%   x = beta_isf(q, a, b)
%
%   q      upper-tail probabilities; 0 gives 1, 1 gives 0.
%   a, b   shapes, 0 < a < Inf and 0 < b < Inf.
%   x      the x with P(X > x) = q for X ~ Beta(a, b), to near full
%          relative accuracy in x and in 1 - x, for q down to the
%          smallest subnormal.
%
%   Element-wise over every argument with implicit expansion: along each
%   dimension the sizes are equal or 1, and the result has the expanded
%   size. Double, single, integer and logical arrays are read as numbers;
%   the result is single when any argument is single. A NaN argument gives
%   NaN there, and so does a parameter outside its domain, or q outside
%   [0, 1]. Complex, text, cell and struct arguments and incompatible sizes
%   are refused.
%
%   Example:
%     x = beta_isf(1e-10, 2, 3)                % the point beyond which 1e-10 lies
%
%   See also beta_ppf, beta_sf.

%!assert (beta_isf (3.997e-09, 2, 3), 0.999, -1e-13)
%!assert (beta_isf ([0 0.25 1], 1, 1), [1 0.75 0])
%!assert (beta_isf (1e-300, 3, 2), 1 - beta_ppf (1e-300, 2, 3), -1e-15)
%!assert (size (beta_isf ([0.1 0.2], [1; 2; 3], 2)), [3 2])
%!assert (beta_isf ([2 0.5], [2 -2], 3), [NaN NaN])
%!error <^beta_isf: 3 inputs required\.$> beta_isf (0.5, 2)
%!error <^beta_isf: input 2 is of class cell; numbers expected\.$> beta_isf (0.5, {2}, 3)
