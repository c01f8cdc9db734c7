% CHEBNODES  Chebyshev nodes on an interval or a box.
%
%   x = chebnodes(n, a, b)
%   x = chebnodes(n, a, b, kind)
%
%   n     number of nodes, a positive integer; a d-vector gives a grid.
%   a, b  ends of the interval (a < b, finite); scalars or d-vectors.
%   kind  'zeros' (default, also when empty): the n zeros of T_n,
%         cos((2k - 1) pi / (2n)), the collocation nodes of tpolybasis;
%         'extrema': the n extrema cos((k - 1) pi / (n - 1)), k = 1..n,
%         a and b included (one extremum is the midpoint).
%   x     n-by-1 nodes mapped linearly from [-1, 1] onto [a, b], in
%         ascending order. With d-vectors the tensor grid: prod(n) rows of d
%         columns, the first dimension varying fastest (the row order of
%         the coefficients of tpolyeval, so that tpolybasis of each column
%         combined by rowkron(Bd, ..., B1) is the collocation matrix).
%
%   Errors (exact messages):
%     "Not enough input arguments."              fewer than three inputs
%     "Too many input arguments."                more than four inputs
%     "chebnodes: too many output arguments."            more than one output
%     "n, a and b must be real double arrays"
%     "kind must be 'zeros' or 'extrema'"
%     "n must not be empty"
%     "a must be a scalar or have one entry per entry of n"
%     "b must be a scalar or have one entry per entry of n"
%     "n must contain positive integers"
%     "The grid has more than 2^24 points"
%     "a and b must be finite with a < b"
%
%   Example:
%     x = chebnodes(3, -1, 1)                   % [-sqrt(3)/2; 0; sqrt(3)/2]
%     X = chebnodes([2 3], [0 0], [1 1]);       % 6-by-2, first column fastest
%
%   See also tpolybasis, tpolyeval, tpolyderiv, gausslegendre.

%!assert (chebnodes (3, -1, 1), [-sqrt(3)/2; 0; sqrt(3)/2], 1e-15)
%!assert (chebnodes (5, 2, 4, 'extrema'), [2; 2 + (1 - cos(pi/4)); 3; 3 + cos(pi/4); 4], 1e-15)
%!test  # the zeros of T_n: tpolybasis column n+1 vanishes there
%! x = chebnodes (7, 0, 3);
%! B = tpolybasis (8, 0, 3, x);
%! assert (B(:, 8), zeros (7, 1), 1e-14);
%! assert (issorted (x));
%!test  # the grid: first dimension fastest
%! X = chebnodes ([2 3], [0 -1], [1 1]);
%! [A, B] = ndgrid (chebnodes (2, 0, 1), chebnodes (3, -1, 1));
%! assert (X, [A(:) B(:)]);
%!error <chebnodes: kind must be 'zeros' or 'extrema'> chebnodes (3, 0, 1, 'roots');
%!error <chebnodes: a and b must be finite with a < b> chebnodes (3, 1, 0);
