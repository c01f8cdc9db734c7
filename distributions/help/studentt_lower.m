% STUDENTT_LOWER  Student's t cumulative distribution function.
%
%   p = studentt_lower(x, a)
%
%   x  real double array; the points are its first column (m = its row
%      count; a row vector contributes its first element only). A sparse x
%      is read through its full equivalent.
%   a  degrees of freedom, a >= 1e-37.
%   Note: assign the result (p = ...); only x(:,1) is used (a row vector is one point); parameters are scalars (first element used).
%   p  m-by-1 column of lower-tail probabilities P(X <= x).
%      Near full double precision. x = 0 gives 0.5, -Inf and NaN give 0, Inf
%      gives 1.
%
%   Errors (exact messages):
%     "studentt_lower: 2 inputs required."         wrong number of inputs
%     "studentt_lower: 1 output argument"
%         other than exactly one output (none included)
%     "studentt_lower: x must be a double array."  x not of class double
%     "studentt_lower: a must be a number"
%         a is a cell, struct or function handle (a parameter of any
%         other class is read as the number of its first element)
%     "studentt_lower: a < 1e-37"                  a below 1e-37 or NaN
%
%   Example:
%     p = studentt_lower([-2; 0; 2], 5)
%
%   See also beta_lower.

%!test
%! I = betainc (5 / 9, 2.5, 0.5);
%! assert (studentt_lower ([-2; 0; 2], 5), [I / 2; 0.5; 1 - I / 2], -1e-13);
%!assert (studentt_lower ([-1; 3], 1), 0.5 + atan ([-1; 3]) / pi, -1e-14)  # Cauchy
%!error <studentt_lower: 2 inputs required> p = studentt_lower (1);
%!error <studentt_lower: a must be a number> p = studentt_lower ([1; 2], {3});
