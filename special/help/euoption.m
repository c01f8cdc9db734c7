% EUOPTION  European option values (Black-Scholes with a dividend yield).
%
%   V = euoption(sigma, S, K, r, delta, T)
%   V = euoption(sigma, S, K, r, delta, T, put)
%
%   sigma  volatility          S      asset price
%   K      strike price        r      interest rate (continuous)
%   delta  dividend yield      T      time to expiry
%   put    optional: an element equal to 1 (or true) selects a put,
%          anything else a call (default: calls).
%   Every input is a real double array (sparse ones are read through their
%   full equivalents); put may also be a logical array. Inputs of one element are repeated over the others;
%   inputs of several elements must all have the same element count, and
%   the results take the shape of the first of them.
%   V      the option values, never negative (a value that rounds below
%          zero far out of the money is +0). With sigma = 0 or T = 0 a call
%          is worth max(S exp(-delta T) - K exp(-r T), 0). A NaN in any
%          input (the put selector included) or a negative T gives NaN.
%
%   Errors (exact messages):
%     "Not enough input arguments."                 fewer than six inputs
%     "Too many input arguments."                   more than seven inputs
%     "euoption: too many output arguments."
%         more than one output requested
%     "Function not defined for variables of input class"
%         an input neither double nor sparse (put: nor full logical)
%     "X must be real."                             a complex input
%     "Inputs are not size compatible"
%         two inputs with different element counts, both above 1, or an empty
%         input beside one with several elements
%
%   Example:
%     V = euoption(0.2, 100, [90 100 110], 0.05, 0, 1)     % calls
%     V = euoption(0.2, 100, 100, 0.05, 0, 1, 1)           % a put, 5.5735
%
%   See also amoption.

%!test
%! K = [90 100 110];
%! d1 = (log (100 ./ K) + (0.05 - 0.02 + 0.2^2 / 2)) / 0.2;
%! d2 = d1 - 0.2;
%! N = @(z) 0.5 * erfc (-z / sqrt (2));
%! assert (euoption (0.2, 100, K, 0.05, 0.02, 1), 100 * exp (-0.02) * N (d1) - K * exp (-0.05) .* N (d2), -1e-12);
%!test  # put-call parity
%! c = euoption (0.3, 100, 95, 0.04, 0.01, 0.5);
%! p = euoption (0.3, 100, 95, 0.04, 0.01, 0.5, 1);
%! assert (c - p, 100 * exp (-0.005) - 95 * exp (-0.02), 1e-10);
%!assert (euoption (0.3, 100, 95, 0.04, 0.01, 0.5, [true false]), ...
%!        euoption (0.3, 100, 95, 0.04, 0.01, 0.5, [1 0]))  # a logical put
%!error <euoption: Not enough input arguments.> V = euoption ();
%!error <euoption: too many output arguments.> [V, X] = euoption (0.2, 100, 100, 0.05, 0, 1);
