% DIGAMMA  Digamma function psi(x) = d/dx log(Gamma(x)), for x > 0.
%
%   Y = digamma(X)
%
%   X  real double array, any size. A sparse X is evaluated through its
%      full equivalent.
%   Y  psi(X), element by element, with the dimensions of X. X <= 0 gives
%      NaN (poles and negative arguments alike), Inf gives Inf, NaN gives
%      NaN. Arguments below 10 are shifted up by the recurrence and stepped
%      back, the last step from X itself, so small X keep full accuracy
%      (digamma(1e-10) is -1.0000000000577e10, within 1e-15 relative).
%
%   Errors (exact messages):
%     "Not enough input arguments."                 no input
%     "Too many input arguments."                   more than one input
%     "digamma: too many output arguments."
%         more than one output requested
%     "Function not defined for variables of input class"
%         X neither double nor sparse
%     "X must be real."                             complex X
%
%   Example:
%     Y = digamma([0.5 1 2])   % -1.9635  -0.5772  0.4228
%
%   See also gamma_lower.

%!assert (digamma ([0.5 1 2 10.5 100]), psi ([0.5 1 2 10.5 100]), -1e-14)
%!assert (digamma ([0 -1]), [NaN NaN])
%!error <digamma: Not enough input arguments.> Y = digamma ();
