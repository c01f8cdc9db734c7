% ROWLOWSTACK  Stacked outer products of the rows of a matrix.
%
%   Y = rowlowstack(X, m, n)
%
%   X     L-by-m*n real double (full); row r read as the m-by-n matrix Z
%         (column order).
%   m, n  scalars, truncated toward zero.
%   Y     L-by-m(m+1)/2: row r is lowstack(Z*Z') with the diagonal of Z*Z'
%         halved.
%
%   Errors (exact messages):
%     "Three arguments must be passed"              not exactly three inputs
%     "rowlowstack: too many output arguments."
%         more than one output requested
%     "Inputs must be full double matrices"
%         an input not double, or sparse
%     "m must be a scalar"
%         m with other than one element
%     "n must be a scalar"
%         n with other than one element
%     "Inputs are incompatible"
%         columns(X) differs from m*n, or m, n negative or NaN
%     "Requested array exceeds the maximum possible size."
%         sizes too large to allocate
%
%   Example:
%     rowlowstack([1 2], 2, 1)   % [0.5 2 2]
%
%   See also lowstack.

%!assert (rowlowstack ([1 2], 2, 1), [0.5 2 2])
%!test
%! X = [1 2 3 4 5 6; 0 1 0 1 0 1];
%! Y = rowlowstack (X, 2, 3);
%! for i = 1:2
%!   Z = reshape (X(i, :), 2, 3);
%!   S = Z * Z';
%!   S(logical (eye (2))) /= 2;
%!   assert (Y(i, :), lowstack (S)', 1e-13);
%! end
%!error <rowlowstack: Three arguments must be passed> Y = rowlowstack (1, 1);
