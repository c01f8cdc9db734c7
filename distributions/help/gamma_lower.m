% GAMMA_LOWER  Gamma cumulative distribution function, P(a, x).
%
%   p = gamma_lower(x, a)
%
%   x  real double array; the points are its first column (m = its row
%      count; a row vector contributes its first element only). A sparse x
%      is read through its full equivalent.
%   a  shape (the scale is 1), a >= 1e-37; +Inf is allowed.
%   Note: assign the result (p = ...); only x(:,1) is used (a row vector is one point); parameters are scalars (first element used).
%   p  m-by-1 column of lower-tail probabilities P(X <= x).
%      Near full double precision. A NaN point or x <= 0 gives 0, x = Inf
%      gives 1.
%
%   Errors (exact messages):
%     "gamma_lower: 2 inputs required."         wrong number of inputs
%     "gamma_lower: 1 output argument"
%         other than exactly one output (none included)
%     "gamma_lower: x must be a double array."  x not of class double
%     "gamma_lower: a must be a number"
%         a is a cell, struct or function handle (a parameter of any
%         other class is read as the number of its first element)
%     "gamma_lower: a < 1e-37"                  a below 1e-37 or NaN
%
%   Example:
%     p = gamma_lower([1; 2], 1)   % 1 - exp(-1), 1 - exp(-2)
%
%   See also chisquare_lower, poisson_lower.

%!assert (gamma_lower ([0.5; 1; 3; 10], 2.5), gammainc ([0.5; 1; 3; 10], 2.5), -1e-13)
%!assert (gamma_lower ([1 7; 2 7], 1), 1 - exp (-[1; 2]), -1e-15)  # first column only
%!error <^gamma_lower: a < 1e-37$> p = gamma_lower ([1 2], 0);
%!error <gamma_lower: a must be a number> p = gamma_lower ([1; 2], {3});
