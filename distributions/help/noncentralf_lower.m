% NONCENTRALF_LOWER  Noncentral F cumulative distribution function.
%
%   p = noncentralf_lower(x, a, b, c)
%
%   x  real double array; the points are its first column (m = its row
%      count; a row vector contributes its first element only). A sparse x
%      is read through its full equivalent.
%   a  numerator, b  denominator degrees of freedom, c  noncentrality;
%      all >= 1e-37.
%   Note: assign the result (p = ...); only x(:,1) is used (a row vector is one point); parameters are scalars (first element used).
%   p  m-by-1 column of lower-tail probabilities P(X <= x).
%      The Poisson mixture is summed to a relative 1e-4 of the sum, which
%      near 1 also leaves an absolute error of up to about 1e-5 (far in the
%      upper tail the result levels off below 1: noncentralf_lower(1e4, 3,
%      10, 4) is 0.9999917). Values below 1e-20 are only absolutely
%      accurate. x <= 0 and NaN give 0.
%
%   Errors (exact messages):
%     "noncentralf_lower: 4 inputs required."       wrong number of inputs
%     "noncentralf_lower: 1 output argument"
%         other than exactly one output (none included)
%     "noncentralf_lower: x must be a double array."  x not of class double
%     "noncentralf_lower: <p> must be a number"
%         parameter <p> (a, b or c) is a cell, struct or function handle
%         (one of any other class is read as its first element's number)
%     "noncentralf_lower: a or b < 1e-37"           a or b below 1e-37 or NaN
%     "noncentralf_lower: c < 1e-37"                c below 1e-37 or NaN
%
%   Example:
%     p = noncentralf_lower(2, 3, 10, 4)   % about 0.46636
%
%   See also fisherf_lower.

%!test  # the Poisson mixture of beta CDFs
%! j = 0:80;
%! w = exp (-2) * 2 .^ j ./ factorial (j);
%! assert (noncentralf_lower (2, 3, 10, 4), sum (w .* betainc (6 / 16, 1.5 + j, 5)), -1e-4);
%!assert (noncentralf_lower (0, 3, 10, 4), 0)
%!error <noncentralf_lower: 4 inputs required> p = noncentralf_lower (1, 2, 3);
%!error <noncentralf_lower: c must be a number> p = noncentralf_lower ([1; 2], 2, 2, {3});
