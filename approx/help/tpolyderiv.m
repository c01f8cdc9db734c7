% TPOLYDERIV  Partial derivative of tensor-product Chebyshev expansions.
%
%   D = tpolyderiv(c, n, a, b, dim)
%   D = tpolyderiv(c, n, a, b, dim, order)
%
%   c      N-by-p coefficients in the layout of tpolyeval: N = prod(fix(n)),
%          row r enumerates (i1, ..., id) with i1 fastest; one expansion per
%          column.
%   n      d numbers of coefficients per dimension (truncated toward zero).
%   a, b   d lower and upper bounds of the box.
%   dim    the dimension to differentiate along, 1 .. d.
%   order  how many times (default 1, also when empty); 0 returns c.
%   D      N-by-p coefficients of the derivative, in the same layout and
%          with the same n, so that tpolyeval(D, x, n, a, b) evaluates it.
%          Along dim the coefficients g_j of each expansion become
%          g'_(j-1) = g'_(j+1) + 2 j g_j (top one 0, g'_0 halved), times
%          2/(b(dim) - a(dim)); the order applies this repeatedly. Exact for
%          the polynomials the expansions are, up to rounding.
%
%   Errors (exact messages):
%     "Not enough input arguments."           fewer than five inputs
%     "Too many input arguments."             more than six inputs
%     "tpolyderiv: too many output arguments."         more than one output
%     "Arguments must be real double arrays"
%     "n must not be empty"
%     "a has improper dimension"              numel(a) differs from numel(n)
%     "b has improper dimension"              numel(b) differs from numel(n)
%     "dim must be a scalar"
%     "dim must be an integer from 1 to numel(n)"
%     "order must be a scalar"
%     "order must be a nonnegative integer"
%     "a(dim) and b(dim) must differ"
%     "n must contain positive integers"
%     "c has improper number of rows"         rows(c) differs from prod(fix(n))
%
%   Example:
%     c = [0; 0; 1];                              % T2(x) = 2x^2 - 1 on [-1, 1]
%     D = tpolyderiv(c, 3, -1, 1, 1)              % 4x = 4 T1: [0; 4; 0]
%     tpolyeval(D, 0.5, 3, -1, 1)                 % 2
%
%   See also tpolyeval, tpolybasis, chebnodes.

%!assert (tpolyderiv ([0; 0; 1], 3, -1, 1, 1), [0; 4; 0])
%!assert (tpolyderiv ([1; 2; 3; 4], 4, 0, 2, 1, 2), tpolyderiv (tpolyderiv ([1; 2; 3; 4], 4, 0, 2, 1), 4, 0, 2, 1), 1e-14)
%!test  # d/dz2 of f(z1, z2) = z1^2 z2^3 on [0, 1] x [-1, 2]
%! n = [4 5]; a = [0 -1]; b = [1 2];
%! f = @(z) z(:, 1).^2 .* z(:, 2).^3;
%! X = chebnodes (n, a, b);
%! c = rowkron (tpolybasis (n(2), a(2), b(2), X(:, 2)), tpolybasis (n(1), a(1), b(1), X(:, 1))) \ f (X);
%! D = tpolyderiv (c, n, a, b, 2);
%! z = [0.3 0.7; 0.9 -0.2];
%! assert (tpolyeval (D, z, n, a, b), 3 * z(:, 1).^2 .* z(:, 2).^2, 1e-12);
%!error <tpolyderiv: dim must be an integer from 1 to numel\(n\)> tpolyderiv ([1; 2], 2, 0, 1, 2);
%!error <tpolyderiv: c has improper number of rows> tpolyderiv ([1; 2], 3, 0, 1, 1);
