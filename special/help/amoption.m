% AMOPTION  American option values (Barone-Adesi and Whaley approximation).
%
%   V = amoption(sigma, S, K, r, delta, T)
%   [V, VE, Sstar] = amoption(sigma, S, K, r, delta, T, put)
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
%   V      American values: the European value plus the early-exercise
%          premium; S - K for a call with S >= Sstar, K - S for a put with
%          S <= Sstar.
%   VE     the European values (as euoption).
%   Sstar  the critical asset prices, found by Newton's method (at most 1000
%          steps); NaN for a call without dividends, which is never exercised
%          early.
%   sigma = 0 gives the deterministic limit: the asset grows as
%   S exp((r - delta) t), V is the largest discounted intrinsic value over
%   the exercise times t in [0, T] (at least VE, euoption's value with
%   sigma = 0, which is the one at T) and Sstar the asset price from which
%   exercising at once is best: K max(1, r/delta, h) for a call and
%   K min(1, r/delta, h) (not below 0) for a put, h = (1 - exp(-r T)) /
%   (1 - exp(-delta T)); with delta = 0, K where early exercise can pay
%   and Inf (call) or 0 (put) where it cannot; NaN for delta < 0. This
%   limit is exact; beside it, for a small positive sigma, V carries the
%   approximation's error (a call with r = 0.1, delta = 0.02, T = 30 and
%   sigma = 1e-4: 67.18 against the limit's 53.50).
%   sigma < 0 or sigma > 1e8, a NaN in any input (the put selector
%   included) or T < 0 gives NaN in all three outputs for that element.
%   Prices are never negative (a value that rounds below zero is +0), and
%   an American value is never below max(VE, intrinsic value).
%   Accuracy: V is an approximation. Against a 2000-step binomial tree over
%   3386 contracts (K = 100, sigma 0.1-0.4, S 80-120, r 2-12 %, delta 0-12 %,
%   T 0.1-3 years, tree value above 0.5) the relative difference has median
%   0.15 %, exceeds 1 % for 22 % of them and 2 % for 12 %. It grows with T
%   (at most 1.2 % at T = 0.1, 4.5 % at 0.5, 8.8 % at 1, 16 % at 3) and is
%   largest for cheap out-of-the-money options with low volatility and high
%   rates and dividends (a call with sigma 0.1, S 80, r = delta = 0.12, T 3:
%   0.614 against 0.530); at the money it stays within 6 %, at most 1.15 in
%   value. Calls without dividends are European and exact.
%
%   Errors (exact messages):
%     "Not enough input arguments."                 fewer than six inputs
%     "Too many input arguments."                   more than seven inputs
%     "amoption: too many output arguments."
%         more than three outputs requested
%     "Function not defined for variables of input class"
%         an input neither double nor sparse (put: nor full logical)
%     "X must be real."                             a complex input
%     "Inputs are not size compatible"
%         two inputs with different element counts, both above 1, or an empty
%         input beside one with several elements
%
%   Example:
%     [V, VE, Sstar] = amoption(0.25, 100, 100, 0.1, 0, 0.5, 1)  % put: 5.2295, 4.7052, 84.39
%
%   See also euoption.

%!test
%! [V, VE, Sstar] = amoption (0.25, 100, 100, 0.1, 0, 0.5, 1);
%! assert ([V VE], [5.2295 4.7052], 1e-4);
%! assert (VE, euoption (0.25, 100, 100, 0.1, 0, 0.5, 1), -1e-14);
%!test  # a call without dividends is worth its European value
%! [V, VE] = amoption (0.2, 100, [90 110], 0.05, 0, 1);
%! assert (V, VE);
%!test  # no volatility: the best discounted payoff over [0, T]
%! V = amoption (0, 100, 100, 0.1, 0, 1, true);          # put at the money: S e^(rt) stays above K
%! assert (V, 0, 0);
%! V = amoption (0, 80, 100, 0.1, 0, 1, true);           # put: exercise at once
%! assert (V, 20, 0);
%! [V, VE] = amoption (0, 100, 90, 0.02, 0.08, 1);       # call: exercise at once
%! assert ([V VE], [10, max(100 * exp (-0.08) - 90 * exp (-0.02), 0)], 1e-12);
%!error <amoption: Not enough input arguments.> V = amoption ();
