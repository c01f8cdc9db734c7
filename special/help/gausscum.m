% GAUSSCUM  Standard normal cumulative distribution function.
%
%   P = gausscum(X)
%
%   X  real double array of any size and number of dimensions. A sparse X
%      is evaluated through its full equivalent.
%   P  Phi(X), element by element, with the dimensions of X (always full).
%      NaN gives NaN, Inf gives 1 and -Inf gives 0; below X = -11.74 the
%      result is exactly 0. Relative error below 2e-13 for negative X
%      (Cody's rational approximations of erf and erfc).
%
%   Errors (exact messages):
%     "Not enough input arguments."                 no input
%     "Too many input arguments."                   more than one input
%     "gausscum: too many output arguments."
%         more than one output requested
%     "Function not defined for variables of input class"
%         X neither double nor sparse
%     "X must be real."                             complex X
%
%   Example:
%     gausscum([-1.96 0 1.96])    % 0.0250  0.5000  0.9750
%
%   See also gaussquant, kerndens.

%!assert (gausscum ([-5 -1.96 0; 0.3 1.96 8]), 0.5 * erfc (-[-5 -1.96 0; 0.3 1.96 8] / sqrt (2)), -1e-14)
%!assert (gausscum ([-Inf Inf NaN]), [0 1 NaN])
%!assert (gausscum ([-11.75 -20]), [0 0])
%!error <gausscum: Not enough input arguments.> P = gausscum ();
