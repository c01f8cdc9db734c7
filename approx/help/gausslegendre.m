% GAUSSLEGENDRE  Gauss-Legendre quadrature nodes and weights.
%
%   [x, w] = gausslegendre(n)
%   [x, w] = gausslegendre(n, a, b)
%
%   n     number of nodes, an integer from 1 to 10000; a d-vector gives the
%         tensor-product rule on a box.
%   a, b  ends of the interval (default -1 and 1; finite, a < b); scalars or
%         d-vectors.
%   x     n-by-1 nodes, the zeros of the Legendre polynomial P_n mapped onto
%         [a, b], ascending and symmetric about the midpoint. With d-vectors
%         prod(n) rows of d columns, the first dimension varying fastest.
%   w     the weights, one per row of x; they sum to prod(b - a), and
%         w' * f(x) integrates polynomials of degree 2n - 1 in each variable
%         exactly.
%   Newton's method on the three-term recurrence in the angle of the node,
%   from Tricomi's starting values (Hale and Townsend, SIAM J. Sci. Comput.
%   35 (2013)); nodes to within an ulp of 1 and weights to a few ulps, about
%   40 ulps at n = 600 (tests/data/quadrature_legendre.txt). The work grows
%   as n^2.
%
%   Errors (exact messages):
%     "Not enough input arguments."              no input
%     "Too many input arguments."                more than three inputs
%     "a and b must be given together"           two inputs
%     "gausslegendre: too many output arguments."            more than two outputs
%     "n, a and b must be real double arrays"
%     "n must not be empty"
%     "a must be a scalar or have one entry per entry of n"
%     "b must be a scalar or have one entry per entry of n"
%     "n must contain positive integers"
%     "n must not exceed 10000"
%     "The grid has more than 2^24 points"
%     "a and b must be finite with a < b"
%
%   Example:
%     [x, w] = gausslegendre(3)             % x = [-sqrt(3/5); 0; sqrt(3/5)], w = [5; 8; 5]/9
%     [x, w] = gausslegendre(10, 0, pi);
%     w' * sin(x)                           % 2
%
%   See also gausshermite, chebnodes.

%!test
%! [x, w] = gausslegendre (3);
%! assert (x, [-sqrt(3/5); 0; sqrt(3/5)], 1e-15);
%! assert (w, [5; 8; 5] / 9, 1e-15);
%!test  # exact for degree 2n - 1
%! [x, w] = gausslegendre (6, 1, 3);
%! assert (w' * x.^11, (3^12 - 1) / 12, 1e-9);
%!test  # the tensor rule on a box
%! [X, W] = gausslegendre ([4 3], [0 -1], [1 1]);
%! assert (size (X), [12 2]);
%! assert (W' * (X(:, 1).^3 .* X(:, 2).^4), 1/4 * 2/5, 1e-15);
%!error <gausslegendre: n must not exceed 10000> gausslegendre (20000);
%!error <gausslegendre: a and b must be given together> gausslegendre (3, 0);
