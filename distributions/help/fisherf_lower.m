% FISHERF_LOWER  F cumulative distribution function.
%
%   p = fisherf_lower(x, a, b)
%
%   x  real double array; the points are its first column (m = its row
%      count; a row vector contributes its first element only). A sparse x
%      is read through its full equivalent.
%   a  numerator, b  denominator degrees of freedom; both >= 1e-37.
%   Note: assign the result (p = ...); only x(:,1) is used (a row vector is one point); parameters are scalars (first element used).
%   p  m-by-1 column of lower-tail probabilities P(X <= x).
%      Near full double precision. x <= 0 and NaN give 0, x = Inf gives 1.
%
%   Errors (exact messages):
%     "fisherf_lower: 3 inputs required."         wrong number of inputs
%     "fisherf_lower: 1 output argument"
%         other than exactly one output (none included)
%     "fisherf_lower: x must be a double array."  x not of class double
%     "fisherf_lower: <p> must be a number"
%         parameter <p> (a or b) is a cell, struct or function handle
%         (one of any other class is read as its first element's number)
%     "fisherf_lower: a < 1e-37"                  a below 1e-37 or NaN
%     "fisherf_lower: b < 1e-37"                  b below 1e-37 or NaN
%
%   Example:
%     p = fisherf_lower([0.5; 1; 2], 3, 10)
%
%   See also noncentralf_lower, beta_lower.

%!assert (fisherf_lower ([0.5; 1; 2], 3, 10), betainc (3 * [0.5; 1; 2] ./ (3 * [0.5; 1; 2] + 10), 1.5, 5), -1e-13)
%!assert (fisherf_lower (0, 3, 10), 0)
%!error <fisherf_lower: 3 inputs required> p = fisherf_lower (1, 2);
%!error <fisherf_lower: b must be a number> p = fisherf_lower ([1; 2], 2, {3});
