% LEASTVALS  Minimum of each row and the column where it occurs.
%
%   v = leastvals(X)
%   [v, j] = leastvals(X)
%
%   X  m-by-n real double matrix (full); further inputs are ignored.
%   v  m-by-1 minima; j  m-by-1 column numbers (doubles) of the first
%      occurrence. A NaN in the first column stays the minimum; NaN in later
%      columns is skipped. With no columns, v is NaN and j is 0.
%
%   Errors (exact messages):
%     "No input argument passed."         no input
%     "leastvals: too many output arguments."
%         more than two outputs requested
%     "Matrix must be double"             X not double
%     "Matrix must be full (not sparse)"  sparse X
%     "Matrix must be real"               complex X
%
%   Example:
%     [v, j] = leastvals([3 1 2; 5 5 4])   % v = [1; 4], j = [2; 3]
%
%   See also leastidx.

%!test
%! [v, j] = leastvals ([3 1 2; 5 5 4]);
%! assert (v, [1; 4]);
%! assert (j, [2; 3]);
%!test  # NaN in column 1 stays the minimum
%! [v, j] = leastvals ([NaN 1 2]);
%! assert (v, NaN);
%! assert (j, 1);
%!error <leastvals: No input argument passed.> v = leastvals ();
