% BOXPART  Iterations of the DIRECT global search on caller-owned state.
%
%   boxpart(objective, box_width, root_center, parent, offset, cut_dim, level, ...
%           fval, level_size, level_min, params, intarray, extra...)
%
%   No outputs: the search state lives in the arrays, which are updated in
%   place (so they must be arrays of the caller alone; direct.m sees to that).
%   The objective, a function handle or name, is called as
%   objective(x, extra...) with x a column of numel(box_width) doubles, once
%   per new point; the first element of its result is the value.
%
%    #  array        class   length  role
%    2  box_width    double  >= n    side lengths of the search box
%    3  root_center  double  >= n    centre of the search box
%    4  parent       int32   >= X    parent of each point (written)
%    5  offset       double  >= X    offset from the parent's centre (written)
%    6  cut_dim      int16   >= X    dimension of that offset (written)
%    7  level        int16   >= X    level of the point's box (written)
%    8  fval         double  >= X    value of each point, search sign (written)
%    9  level_size   double  >= W    size of a box at each level
%   10  level_min    double  >= W    per-level minima, scratch (written)
%   11  params       double  4       epsilon, target (user sign), relative
%                                    tolerance, sign (1 minimise, -1 maximise)
%   12  intarray     double  14      1 nf, 2 iterations, 3 highest level,
%                                    4 best point, 5 status (1-5 written),
%                                    6 iteration limit, 7 progress (1),
%                                    8 n, 9 X, 10 W, 11-12 size stop (nf,
%                                    level), 13 first tie only (1),
%                                    14 skip hull pruning (1)
%
%   A new search has point 1 at the root: level(1) = 1, fval(1) the objective
%   at root_center (user's sign), intarray(1:4) = [1 0 1 1]. With params(4) =
%   -1 the plug-in negates fval(1:nf) on entry and leaves the negated values.
%   Status: 1 capacity X reached, 2 level capacity W exceeded, 3 target
%   reached, 4 within the relative tolerance of the target, 5 size stop,
%   6 iteration limit. With intarray(7) = 1 each iteration prints
%   "Iter: %4i   fbest: %15.10f    fn evals: %8i".
%
%   Errors (exact messages):
%     "Incorrect number of input arguments."        eleven inputs or fewer
%     "boxpart: Incorrect number of output arguments."  any output requested
%     "Parameters vector is the wrong size."        numel(params) not 4
%     "Intarray vector is the wrong size."          numel(intarray) not 14
%     "<name> (argument <k>) must be a full double array."
%         a double state array of another class, or sparse
%     "parent (argument 4) must be an int32 array."
%     "cut_dim (argument 6) must be an int16 array."
%         (level: argument 7 likewise)
%     "intarray(<k>) must not be NaN."
%     "<name> has fewer than intarray(8|9|10) elements."
%         an array shorter than n, X or W
%     "<name> and <name> must not share data."
%         an array written in place sharing memory with another
%     (messages naming intarray(1), (3), (4), (8), (9), (10) or a stored point)
%         a state that is out of range or inconsistent
%     "The objective must return a non-empty numeric value."
%         an empty or non-numeric objective value
%
%   Example (three iterations on a quadratic over [-1, 1]^2; direct.m
%   creates the arrays, runs boxpart until a stopping rule holds and
%   returns the best point):
%     f = @(x) sum((x - 0.3) .^ 2);  n = 2;  X = 200;  W = 40;
%     parent = zeros(X, 1, 'int32');  offset = zeros(X, 1);  fval = zeros(X, 1);
%     cut_dim = zeros(X, 1, 'int16');  level = zeros(X, 1, 'int16');
%     level_size = 0.5 * sqrt(n) * 3 .^ -floor((0:W-1)' / n);  level_min = zeros(W, 1);
%     level(1) = 1;  fval(1) = f([0; 0]);
%     intarray = [1; 0; 1; 1; 0; 3; 0; n; X; W; 0; 1e9; 0; 0];
%     boxpart(f, [2; 2], [0; 0], parent, offset, cut_dim, level, fval, ...
%             level_size, level_min, [1e-4; NaN; 1e-4; 1], intarray);
%     best = fval(intarray(4))   % intarray(1) points, intarray(5) = 6
%
%   See also direct.

%!test  # through its driver: the minimum of a shifted bowl
%! [x, f] = direct (@(x) sum ((x - [0.3; -0.2]) .^ 2), [-1; -1], [1; 1]);
%! assert (x, [0.3; -0.2], 1e-2);
%! assert (f < 1e-4);
%!test  # maximising
%! [x, f] = direct (@(x) 1 - (x - 0.25) .^ 2, 0, 1, struct ('maximise', true));
%! assert (x, 0.25, 1e-3);
%! assert (f, 1, 1e-6);
%!error <boxpart: Incorrect number of input arguments.> boxpart (@sumsq, 1, 0);
