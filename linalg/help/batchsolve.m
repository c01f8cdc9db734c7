% BATCHSOLVE  Solves a batch of small linear systems.
%
%   X = batchsolve(B, A)
%
%   Batch layout: a batch of m vectors of length n is an m-by-n matrix
%   (row i is vector i). A batch of m n-by-n matrices is m*n*n doubles read
%   in element order, entry (r, c) of matrix i at offset i + m*(r + n*c)
%   (0-based); two shapes hold them so:
%     m-by-n-by-n   A(i, :, :) is matrix i: A(i, r, c) = A_i(r, c)
%     m-by-(n*n)    row i is A_i(:)', the column-major entries of matrix i
%   (reshape(A3, m, []) turns the first into the second). Only element counts
%   are checked, so any shape of m*n*n elements is read this way.
%   A page stack P with P(:, :, i) = A_i (n-by-n-by-m) has the right element
%   count but is read wrongly, without an error; convert it first:
%     A = reshape(permute(P, [3 1 2]), m, []);
%
%   B  m-by-n real double (full): row i is the right-hand side of system i.
%   A  m*n*n real doubles (full): the matrices.
%   X  m-by-n: row i solves A_i x = B(i, :)'. Gaussian elimination with row
%      equilibration and partial pivoting.
%   A singular system gives the warning "Backslash: Matrix is singular to working
%   precision." and a row of +Inf; the other systems are unaffected.
%
%   Errors (exact messages):
%     "Two arguments must be passed"         not exactly two inputs
%     "batchsolve: too many output arguments."  more than one output requested
%     "Input arguments of inproper type"     an input not double, or sparse
%     "Inputs are not compatible"            numel(A) differs from m*n*n
%
%   Example:
%     A = zeros(2, 2, 2);              % two systems of size 2
%     A(1, :, :) = [2 1; 1 3];
%     A(2, :, :) = [4 1; 2 5];
%     X = batchsolve([1 2; 3 4], A);   % X(i, :) = (squeeze(A(i, :, :)) \ B(i, :)')'
%
%   See also batchsolvebox, batchminmax.

%!test
%! A = zeros (2, 2, 2);
%! A(1, :, :) = [2 1; 1 3];
%! A(2, :, :) = [4 1; 2 5];
%! X = batchsolve ([1 2; 3 4], A);
%! assert (X, [([2 1; 1 3] \ [1; 2])'; ([4 1; 2 5] \ [3; 4])'], 1e-14);
%!test  # the m-by-n-by-n and m-by-(n*n) forms; a page stack converted
%! m = 5; n = 3;
%! P = rand (n, n, m) + 3 * repmat (eye (n), [1 1 m]);
%! B = rand (m, n);
%! A3 = permute (P, [3 1 2]);                    # A3(i, :, :) = P(:, :, i)
%! A2 = reshape (permute (P, [3 1 2]), m, []);   # row i = P(:, :, i)(:)'
%! X = batchsolve (B, A2);
%! assert (batchsolve (B, A3), X);
%! for i = 1:m
%!   assert (X(i, :), (P(:, :, i) \ B(i, :)')', 1e-12);
%! end
%!shared A
%! A = zeros (2, 2, 2);
%! A(2, :, :) = eye (2);
%!test  # a singular system gives +Inf; the others are solved
%! warning ('off', 'all', 'local');
%! assert (batchsolve ([1 1; 3 4], A), [Inf Inf; 3 4]);
%!warning <Backslash: Matrix is singular to working precision.> X = batchsolve ([1 1; 3 4], A);
%!error <batchsolve: Two arguments must be passed> X = batchsolve (1);
