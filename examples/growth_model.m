% A stochastic growth model solved by Chebyshev collocation with the
% toolbox, beside the same steps in plain Octave.
%
%   max E sum beta^t C_t^(1-gamma)/(1-gamma)
%   C_t + K_(t+1) = exp(a_t) K_t^alpha + (1 - delta) K_t
%   a_(t+1) = rho a_t + eps_(t+1),  eps ~ N(0, sigma^2)
%
% The consumption policy C(k, a) is a tensor Chebyshev expansion on a box
% around the steady state. Time iteration: given the policy of the next
% period, consumption and next capital at every collocation node solve
%   C + K' = y(k, a)
%   C^(-gamma) = beta E[C(K', a')^(-gamma) (alpha exp(a') K'^(alpha-1) + 1 - delta)]
% by Newton's method, all nodes at once as a batch of 2-by-2 systems; the
% Jacobian needs dC/dk of the next period's policy (a derivative expansion).
% The expectation is a Gauss-Hermite sum. The new policy is fitted at the
% nodes, until the coefficients settle.
%
% Toolbox steps: chebnodes (nodes), gausshermite (shocks), tpolybasis and
% rowkron (collocation matrix), tpolyderiv (dC/dk), tpolyeval (policy and
% derivative at every next-period point in one call) and batchsolve (the
% Newton step). Plain steps: the cosine formula, Golub-Welsch by eig,
% basis matrices times coefficients, the coefficient recurrence written
% out, and backslash on each 2-by-2 system.
%
% Usage: octave-cli examples/growth_model.m [<Octave toolbox directory>]
% (default build/octave, made by scripts/build-octave.sh). Prints the Euler
% equation residuals and the time of each solve with their ratio; exits
% with status 1 if the two solutions differ or the residuals are large, and
% 77 (skipped) when the directory holds no plug-ins.
1;

function T = plain_basis(n, lo, hi, x)
  % Chebyshev basis T0 .. T(n-1) at x mapped from [lo, hi] onto [-1, 1].
  z = (2 * x - lo - hi) / (hi - lo);
  T = ones(numel(x), n);
  T(:, 2) = z;
  for j = 3:n
    T(:, j) = 2 * z .* T(:, j - 1) - T(:, j - 2);
  end
end

function B = plain_tensor_basis(n, lo, hi, P)
  % Rows of the tensor basis, first dimension fastest.
  T1 = plain_basis(n(1), lo(1), hi(1), P(:, 1));
  T2 = plain_basis(n(2), lo(2), hi(2), P(:, 2));
  B = reshape(T1 .* permute(T2, [1 3 2]), size(P, 1), []);
end

function D = plain_deriv_k(c, n, lo, hi)
  % d/dk of the expansion: the coefficient recurrence along dimension 1.
  G = reshape(c, n(1), n(2));
  D = zeros(size(G));
  for j = n(1) - 1:-1:1
    above = 0;
    if j + 2 <= n(1), above = D(j + 2, :); end
    D(j, :) = above + 2 * j * G(j + 1, :);
  end
  D(1, :) = D(1, :) / 2;
  D = D(:) * (2 / (hi(1) - lo(1)));
end

function [C, K, iters] = solve_model(p, toolbox)
  % Time iteration; toolbox true uses the plug-ins, false plain Octave.
  n = p.n; lo = p.lo; hi = p.hi; N = prod(n);
  if toolbox
    X = chebnodes(n, lo, hi);
    [e, w] = gausshermite(p.nq, 0, p.sigma^2);
    B = rowkron(tpolybasis(n(2), lo(2), hi(2), X(:, 2)), tpolybasis(n(1), lo(1), hi(1), X(:, 1)));
  else
    t1 = -cos(pi * ((1:n(1))' - 0.5) / n(1));
    t2 = -cos(pi * ((1:n(2))' - 0.5) / n(2));
    [X1, X2] = ndgrid(lo(1) + (hi(1) - lo(1)) * (t1 + 1) / 2, lo(2) + (hi(2) - lo(2)) * (t2 + 1) / 2);
    X = [X1(:) X2(:)];
    [V, L] = eig(diag(sqrt(1:p.nq - 1), 1) + diag(sqrt(1:p.nq - 1), -1));
    [e, order] = sort(diag(L));
    e = p.sigma * e;
    w = V(1, order)' .^ 2;
    B = plain_tensor_basis(n, lo, hi, X);
  end
  k = X(:, 1); a = X(:, 2);
  y = exp(a) .* k .^ p.alpha + (1 - p.delta) * k;
  Ap = p.rho * a + e';                  % next-period a, N-by-nq
  C = y - p.delta * k;                  % keep capital: the first policy
  c = B \ C;
  for iters = 1:p.maxit
    if toolbox
      dc = tpolyderiv(c, n, lo, hi, 1);
    else
      dc = plain_deriv_k(c, n, lo, hi);
    end
    K = y - C;
    for newton = 1:p.newton_steps
      P = [repmat(K, p.nq, 1), Ap(:)];
      if toolbox
        V = tpolyeval([c dc], P, n, lo, hi);
      else
        V = plain_tensor_basis(n, lo, hi, P) * [c dc];
      end
      Cp = reshape(V(:, 1), N, p.nq); dCp = reshape(V(:, 2), N, p.nq);
      R = p.alpha * exp(Ap) .* K .^ (p.alpha - 1) + 1 - p.delta;
      dR = p.alpha * (p.alpha - 1) * exp(Ap) .* K .^ (p.alpha - 2);
      E = p.beta * (Cp .^ -p.gamma .* R) * w;
      dE = p.beta * ((-p.gamma * Cp .^ (-p.gamma - 1) .* dCp .* R + Cp .^ -p.gamma .* dR) * w);
      F = [C + K - y, C .^ -p.gamma - E];
      J = zeros(N, 2, 2);               % system i is J(i, :, :)
      J(:, 1, 1) = 1; J(:, 1, 2) = 1;
      J(:, 2, 1) = -p.gamma * C .^ (-p.gamma - 1);
      J(:, 2, 2) = -dE;
      if toolbox
        S = batchsolve(F, J);
      else
        S = zeros(N, 2);
        for i = 1:N
          S(i, :) = (reshape(J(i, :, :), 2, 2) \ F(i, :)')';
        end
      end
      C = C - S(:, 1); K = K - S(:, 2);
      if max(abs(S(:))) < 1e-13, break; end
    end
    cnew = B \ C;
    change = max(abs(cnew - c));
    c = cnew;
    if change < p.tol, break; end
  end
  C = c;
end

function r = euler_residuals(c, p, m)
  % Unit-free Euler errors 1 - (beta E[...])^(-1/gamma) / C at m points
  % spread over the inner 80 % of the box, with 40 Gauss-Hermite nodes.
  u = mod((1:m)' * [0.7548776662466927 0.5698402909980532], 1);
  x = p.lo + (p.hi - p.lo) .* (0.1 + 0.8 * u);
  k = x(:, 1); a = x(:, 2);
  C = tpolyeval(c, x, p.n, p.lo, p.hi);
  K = exp(a) .* k .^ p.alpha + (1 - p.delta) * k - C;
  [e, w] = gausshermite(40, 0, p.sigma^2);
  Ap = p.rho * a + e';
  Cp = reshape(tpolyeval(c, [repmat(K, 40, 1), Ap(:)], p.n, p.lo, p.hi), m, 40);
  E = p.beta * (Cp .^ -p.gamma .* (p.alpha * exp(Ap) .* K .^ (p.alpha - 1) + 1 - p.delta)) * w;
  r = abs(1 - E .^ (-1 / p.gamma) ./ C);
end

args = argv();
if numel(args) >= 1
  toolbox_dir = args{1};
else
  toolbox_dir = fullfile(fileparts(mfilename('fullpath')), '..', 'build', 'octave');
end
if ~exist(fullfile(toolbox_dir, 'chebnodes.mex'), 'file')
  printf('%s holds no plug-ins: run scripts/build-octave.sh first\n', toolbox_dir);
  exit(77);
end
% The help file lookup.m beside the plug-ins shadows Octave's own.
warning('off', 'Octave:shadowed-function');
addpath(toolbox_dir);

p = struct('alpha', 0.33, 'beta', 0.96, 'gamma', 2, 'delta', 0.1, 'rho', 0.9, 'sigma', 0.02);
kss = ((1 / p.beta - 1 + p.delta) / p.alpha) ^ (1 / (p.alpha - 1));
sa = p.sigma / sqrt(1 - p.rho^2);
p.n = [12 8]; p.lo = [0.6 * kss, -3 * sa]; p.hi = [1.4 * kss, 3 * sa];
p.nq = 9; p.newton_steps = 6; p.tol = 1e-10; p.maxit = 1000;

tic; [c_tb, K, it_tb] = solve_model(p, true); t_tb = toc;
tic; [c_pl, K, it_pl] = solve_model(p, false); t_pl = toc;
r = euler_residuals(c_tb, p, 500);
gap = max(abs(c_tb - c_pl));
printf('growth model, %d x %d Chebyshev nodes, %d Gauss-Hermite nodes\n', p.n, p.nq);
printf('  toolbox: %d iterations, %.3f s; plain Octave: %d iterations, %.3f s\n', it_tb, t_tb, it_pl, t_pl);
printf('  largest coefficient difference between the two: %.2e\n', gap);
printf('  Euler residuals: max %.2e, mean %.2e (log10 %.1f)\n', max(r), mean(r), log10(max(r)));
printf('  timing ratio (plain / toolbox): %.1f\n', t_pl / t_tb);
if gap > 1e-8 || max(r) > 1e-6
  exit(1);
end
