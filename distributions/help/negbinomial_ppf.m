% NEGBINOMIAL_PPF  Negative binomial quantile.
%
%   k = negbinomial_ppf(prob, r, p)
%
%   prob   probabilities, 0 <= prob <= 1.
%   r      number of successes, 0 < r < Inf (need not be whole).
%   p      success probability, 0 < p <= 1; p = 1 puts all mass at 0.
%   k      the smallest whole k >= 0 with P(X <= k) >= prob, exact: a
%          Cornish-Fisher start, steps on the logarithm of the tail, and a
%          final check of the neighbours on the exact tails. prob = 0 gives
%          0, prob = 1 gives Inf (0 when p = 1).
%
%   Element-wise over every argument with implicit expansion: along each
%   dimension the sizes are equal or 1, and the result has the expanded
%   size. Double, single, integer and logical arrays are read as numbers;
%   the result is single when any argument is single. A NaN argument gives
%   NaN there, and so does a parameter outside its domain or a probability
%   outside [0, 1]. Complex, text, cell and struct arguments and
%   incompatible sizes are refused.
%
%   Example:
%     k = negbinomial_ppf([0.25 0.5 0.9], 2, 0.5)   % 0  1  5
%
%   See also negbinomial_isf, negbinomial_cdf.

%!assert (negbinomial_ppf ([0.25 0.2500001 0.5 0.9], 2, 0.5), [0 1 1 5])
%!assert (negbinomial_ppf ([0 1 NaN -0.5], 2, 0.5), [0 Inf NaN NaN])
%!assert (negbinomial_ppf (0.7, 3, 1), 0)
%!test
%! k = negbinomial_ppf ([1e-6 0.3 0.999], 7.5, 0.05);
%! assert (negbinomial_cdf (k, 7.5, 0.05) >= [1e-6 0.3 0.999]);
%! assert (negbinomial_cdf (k - 1, 7.5, 0.05) < [1e-6 0.3 0.999]);
%!error <^negbinomial_ppf: input 2 is of class cell; numbers expected\.$> negbinomial_ppf (0.5, {2}, 0.5)
