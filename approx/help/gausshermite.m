% GAUSSHERMITE  Gauss-Hermite quadrature for normal expectations.
%
%   [x, w] = gausshermite(n)
%   [x, w] = gausshermite(n, mu)
%   [x, w] = gausshermite(n, mu, Sigma)
%
%   n      nodes per dimension, integers from 1 to 10000: a scalar (the same
%          count in every dimension) or one count per dimension.
%   mu     the mean, a d-vector (default: zeros, d = numel(n)).
%   Sigma  the d-by-d covariance matrix, symmetric positive definite
%          (default: the identity; empty also means the default).
%   x      prod(n)-by-d nodes, one per row: the tensor product of the
%          standard normal Gauss-Hermite nodes z (first dimension fastest)
%          mapped by x = mu + L z, L the lower Cholesky factor of Sigma.
%   w      the weights, summing to 1, so that w' * f(x) approximates
%          E f(X) for X ~ N(mu, Sigma); exact for polynomials of degree
%          2n - 1 in each standard normal variable.
%   One dimension: the nodes are ascending and symmetric about mu. Newton's
%   method on the normalised three-term recurrence from asymptotic starting
%   values (Townsend, Trogdon and Olver, IMA J. Numer. Anal. 36 (2016));
%   nodes to within an ulp of their size, weights above 1e-5 to about 30
%   ulps, the outer, smaller ones to about 180 ulps at n = 400
%   (tests/data/quadrature_hermite.txt); weights below the smallest double
%   are 0. The work grows as n^2.
%
%   Errors (exact messages):
%     "Not enough input arguments."              no input
%     "Too many input arguments."                more than three inputs
%     "gausshermite: too many output arguments."            more than two outputs
%     "n, mu and Sigma must be real double arrays"
%     "n must not be empty"
%     "n must be a scalar or have one entry per dimension"
%     "Sigma must be d-by-d, d the length of mu"
%     "n must contain positive integers"
%     "n must not exceed 10000"
%     "The grid has more than 2^24 points"
%     "Sigma must be symmetric"
%     "Sigma must be positive definite"
%
%   Example:
%     [x, w] = gausshermite(3)                       % x = [-sqrt(3); 0; sqrt(3)], w = [1; 4; 1]/6
%     [x, w] = gausshermite(20, 0.1, 0.04);          % N(0.1, 0.2^2)
%     w' * exp(x)                                    % exp(0.1 + 0.02)
%     [X, W] = gausshermite([5 4], [0; 1], [1 0.5; 0.5 2]);   % 20-by-2
%
%   See also gausslegendre, chebnodes.

%!test
%! [x, w] = gausshermite (3);
%! assert (x, [-sqrt(3); 0; sqrt(3)], 1e-15);
%! assert (w, [1; 4; 1] / 6, 1e-15);
%!test  # the lognormal mean
%! [x, w] = gausshermite (20, 0.1, 0.04);
%! assert (w' * exp (x), exp (0.12), 1e-14);
%!test  # mean and covariance of a correlated pair
%! S = [1 0.5; 0.5 2];
%! [X, W] = gausshermite ([5 4], [0; 1], S);
%! assert (W' * X, [0 1], 1e-14);
%! Y = X - [0 1];
%! assert (Y' * (W .* Y), S, 1e-13);
%!error <gausshermite: Sigma must be positive definite> gausshermite (3, [0 0], [1 2; 2 1]);
%!error <gausshermite: n must contain positive integers> gausshermite (2.5);
