% ROWKRON  Row-wise Kronecker product.
%
%   C = rowkron(A, B)
%
%   A  m-by-p and B  m-by-q real double matrices, full or sparse.
%   C  m-by-p*q: C(r, :) = kron(A(r, :), B(r, :)). C is sparse when A or B
%      is; with two sparse inputs a product of stored entries is stored even
%      when it is 0. An empty A with the rows of B (m-by-0) returns B
%      itself, and an m-by-0 B returns A; [] beside a non-empty B has 0 rows
%      and is refused like any other row mismatch.
%   Column order: B's column index runs fastest, C(:, (i-1)*q + j) =
%   A(:, i) .* B(:, j). tpolyeval runs the first dimension fastest, so a
%   tensor Chebyshev basis for tpolyeval is rowkron(B2, B1), not
%   rowkron(B1, B2) (see the worked fit in docs/approx.md).
%
%   Errors (exact messages):
%     "Two parameters must be passed"               not exactly two inputs
%     "rowkron: too many output arguments."         more than one output
%     "Inputs must be full or sparse double matrices"  A or B not double
%     "Complex matrices not supported in rowkron"   a complex input
%     "Matrices must have the same number of rows"
%         rows(A) differs from rows(B)
%     "Requested array exceeds the maximum possible size."
%         p*q or the number of entries overflows
%
%   Example:
%     C = rowkron([1 2; 3 4], [5 6; 7 8])   % [5 6 10 12; 21 24 28 32]
%
%   See also tensormul.

%!assert (rowkron ([1 2; 3 4], [5 6; 7 8]), [5 6 10 12; 21 24 28 32])
%!assert (rowkron (sparse ([1 0; 0 2]), [1 1; 1 1]), sparse ([1 1 0 0; 0 0 2 2]))
%!error <rowkron: Two parameters must be passed> C = rowkron (1);
