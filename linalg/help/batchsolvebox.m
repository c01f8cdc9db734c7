% BATCHSOLVEBOX  Batched solve of the min-max system of box-constrained problems.
%
%   d = batchsolvebox(F, J, x, xl, xu)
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
%   F      m-by-n function values (real double, full).
%   J      m*n*n Jacobians.
%   x, xl, xu  m*n points, lower and upper bounds (full doubles).
%   d      m-by-n: row i solves problem i's system, not negated.
%   For each component, with value F, point x and bounds xl, xu:
%   F <= xl - x gives the lower bound (right-hand side xl - x, row -1 on the
%   diagonal), else F >= xu - x the upper bound (xu - x, same row), else the
%   interior (F and the row of the Jacobian); a NaN F is interior.
%   A singular system gives the warning "Backslash: Matrix is singular to working
%   precision." and a row of +Inf; the other systems are unaffected.
%
%   Errors (exact messages):
%     "Five arguments must be passed"        not exactly five inputs
%     "batchsolvebox: too many output arguments."  more than one output requested
%     "Input arguments of inproper type"
%         F or J not double, or sparse; after the size checks, x, xl or xu not
%         a full double
%     "Inputs are not compatible"            numel(J) differs from m*n*n
%     "x is of improper size"                numel(x) differs from m*n
%     "xl is of improper size"               numel(xl) differs from m*n
%     "xu is of improper size"               numel(xu) differs from m*n
%
%   Example:
%     d = batchsolvebox([0.5 -2], [2 1 1 3], [0 0], [-1 -1], [1 1]);
%
%   See also batchminmax, batchsolve.

%!test  # all components interior: the Jacobian system
%! J = reshape ([2 1 1 3], 1, 2, 2);
%! d = batchsolvebox ([0.5 -0.2], J, [0 0], [-1 -1], [1 1]);
%! assert (d, ([2 1; 1 3] \ [0.5; -0.2])', 1e-14);
%!test  # component 2 at its lower bound: row -e2, right-hand side xl - x
%! d = batchsolvebox ([0.5 -2], [2 1 1 3], [0 0], [-1 -1], [1 1]);
%! assert (d, ([2 1; 0 -1] \ [0.5; -1])', 1e-14);
%!error <batchsolvebox: Five arguments must be passed> d = batchsolvebox (1, 2, 3, 4);
