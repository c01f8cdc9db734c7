% NONCENTRALCHI2_LOWER  Noncentral chi-square cumulative distribution function.
%
%   p = noncentralchi2_lower(x, a, b)
%
%   x  real double array; the points are its first column (m = its row
%      count; a row vector contributes its first element only). A sparse x
%      is read through its full equivalent.
%   a  degrees of freedom, b  noncentrality; both >= 1e-37.
%   Note: assign the result (p = ...); only x(:,1) is used (a row vector is one point); parameters are scalars (first element used).
%   p  m-by-1 column of lower-tail probabilities P(X <= x).
%      The Poisson mixture is summed until what it leaves out falls below
%      1e-5 of the sum in each direction: up to about 2e-5 relative error,
%      and so up to about 1e-5 absolute error near 1 (far in the upper tail
%      the result levels off near 0.99999 instead of reaching 1:
%      noncentralchi2_lower(1e3, 3, 2) is 0.9999989). Values below 1e-20
%      are only absolutely accurate. x <= 0 and NaN give 0.
%
%   Errors (exact messages):
%     "noncentralchi2_lower: 3 inputs required."    wrong number of inputs
%     "noncentralchi2_lower: 1 output argument"
%         other than exactly one output (none included)
%     "noncentralchi2_lower: x must be a double array."  x not of class double
%     "noncentralchi2_lower: <p> must be a number"
%         parameter <p> (a or b) is a cell, struct or function handle
%         (one of any other class is read as its first element's number)
%     "noncentralchi2_lower: a or b < 1e-37"        a or b below 1e-37 or NaN
%
%   Example:
%     p = noncentralchi2_lower([1; 5; 10], 3, 2)
%
%   See also chisquare_lower.

%!test  # the Poisson mixture of central chi-square CDFs
%! x = [1; 5; 10];
%! ref = zeros (3, 1);
%! for j = 0:80
%!   ref += exp (-1) / factorial (j) * gammainc (x / 2, 1.5 + j);
%! end
%! assert (noncentralchi2_lower (x, 3, 2), ref, -1e-4);
%!assert (noncentralchi2_lower ([0; Inf], 3, 2), [0; 1])
%!error <noncentralchi2_lower: 3 inputs required> p = noncentralchi2_lower (1, 2);
%!error <noncentralchi2_lower: b must be a number> p = noncentralchi2_lower ([1; 2], 2, {3});
