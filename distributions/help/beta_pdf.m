% BETA_PDF  Beta probability density function.
%
%   d = beta_pdf(x, a, b)
%
%   x      points, any real array; outside [0, 1] gives 0.
%   a, b   shapes, 0 < a < Inf and 0 < b < Inf.
%   d      the density x^(a-1) (1-x)^(b-1) / Beta(a, b). At x = 0 it is
%          Inf for a < 1, b for a = 1 and 0 for a > 1; at x = 1 the same
%          with the shapes exchanged.
%
%   Element-wise over every argument with implicit expansion: along each
%   dimension the sizes are equal or 1, and the result has the expanded
%   size. Double, single, integer and logical arrays are read as numbers;
%   the result is single when any argument is single. A NaN argument gives
%   NaN there, and so does a parameter outside its domain. Complex, text,
%   cell and struct arguments and incompatible sizes are refused.
%
%   Example:
%     d = beta_pdf([0.2 0.5], 2, 3)             % 1.536  1.5
%
%   See also beta_cdf.

%!assert (beta_pdf ([0.2 0.5 0.7], 2, 3), 12 * [0.2 0.5 0.7] .* (1 - [0.2 0.5 0.7]) .^ 2, -1e-14)
%!assert (beta_pdf ([0 0 0 1], [0.5 1 2 2], [3 3 3 1]), [Inf 3 0 2])
%!assert (beta_pdf ([-0.5 1.5], 2, 3), [0 0])
%!assert (size (beta_pdf (zeros (2, 1, 3) + 0.5, 2, [1 2])), [2 2 3])
%!assert (beta_pdf (0.5, [NaN 2], [3 -3]), [NaN NaN])
%!error <^beta_pdf: 3 inputs required\.$> beta_pdf (0.5, 2)
%!error <^beta_pdf: input 2 is of class cell; numbers expected\.$> beta_pdf (0.5, {2}, 3)
