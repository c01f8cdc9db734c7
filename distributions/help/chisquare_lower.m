% CHISQUARE_LOWER  Chi-square cumulative distribution function.
%
%   p = chisquare_lower(x, a)
%
%   x  real double array; the points are its first column (m = its row
%      count; a row vector contributes its first element only). A sparse x
%      is read through its full equivalent.
%   a  degrees of freedom, a >= 1e-37.
%   Note: assign the result (p = ...); only x(:,1) is used (a row vector is one point); parameters are scalars (first element used).
%   p  m-by-1 column of lower-tail probabilities P(X <= x).
%      Near full double precision. A NaN point or x <= 0 gives 0, x = Inf
%      gives 1.
%
%   Errors (exact messages):
%     "chisquare_lower: 2 inputs required."         wrong number of inputs
%     "chisquare_lower: 1 output argument"
%         other than exactly one output (none included)
%     "chisquare_lower: x must be a double array."  x not of class double
%     "chisquare_lower: a must be a number"
%         a is a cell, struct or function handle (a parameter of any
%         other class is read as the number of its first element)
%     "chisquare_lower: a < 1e-37"                  a below 1e-37 or NaN
%
%   Example:
%     p = chisquare_lower(3.841458820694124, 1)   % 0.95
%
%   See also gamma_lower, noncentralchi2_lower.

%!assert (chisquare_lower ([0.5; 2; 3.841458820694124; 30], 3), gammainc ([0.5; 2; 3.841458820694124; 30] / 2, 1.5), -1e-13)
%!assert (chisquare_lower ([0; Inf], 4), [0; 1])
%!error <chisquare_lower: 2 inputs required> p = chisquare_lower (1);
%!error <chisquare_lower: a must be a number> p = chisquare_lower ([1; 2], {3});
