% GAUSSQUANT  Standard normal quantile (inverse of gausscum).
%
%   X = gaussquant(P)
%
%   P  real double array of probabilities, any size. A sparse P is
%      evaluated through its full equivalent.
%   X  the quantile Phi^-1(P), element by element, with the dimensions of P.
%      P = 0 gives -Inf, P = 1 gives Inf; P outside [0, 1] and NaN give NaN.
%      Where min(P, 1-P) is at least 1e-9 the value comes from 2P - 1,
%      refined by Newton steps, which leaves about nine digits between 1e-9
%      and 1e-6 (relative error up to 8.5e-10 at 1e-9, 1e-12 from 1e-6 on)
%      and full accuracy above 1e-3. Further out it is solved from the tail
%      probability itself: finite and within about 3e-16 relative down to
%      the smallest subnormal P (gaussquant(1e-300) is -37.0471).
%
%   Errors (exact messages):
%     "Not enough input arguments."                 no input
%     "Too many input arguments."                   more than one input
%     "gaussquant: too many output arguments."
%         more than one output requested
%     "Function not defined for variables of input class"
%         X neither double nor sparse
%     "X must be real."                             complex X
%
%   Example:
%     X = gaussquant([0.025 0.5 0.975])   % -1.9600  0  1.9600
%
%   See also gausscum.

%!assert (gaussquant ([0.001 0.025 0.5 0.975 0.999]), -sqrt (2) * erfcinv (2 * [0.001 0.025 0.5 0.975 0.999]), -1e-13)
%!assert (gaussquant ([0 1]), [-Inf Inf])
%!error <gaussquant: Not enough input arguments.> X = gaussquant ();
