% BOXPART_BATCH  DIRECT iterations with batch evaluation or the locally biased selection.
%
%   boxpart_batch(objective, box_width, root_center, parent, offset, cut_dim, ...
%                 level, fval, level_size, level_min, params, intarray, modes, extra...)
%
%   boxpart with one more argument, modes, a double vector of two 0/1
%   entries; the state arrays are boxpart's (see boxpart) and are updated
%   in place likewise.
%     modes(1) = 1  the points of each iteration are made first and the
%                   objective is called once per iteration as
%                   objective(X, extra...), X the n-by-k matrix of the
%                   iteration's points; it returns k values (any shape), in
%                   column order. The search visits the same points, takes
%                   the same values and follows the same path as with one
%                   point per call. An error of the objective leaves the
%                   arrays as they were before the iteration.
%     modes(2) = 1  the locally biased selection of J. M. Gablonsky and
%                   C. T. Kelley (2001): adjacent levels of equal level_size
%                   form one group, and each group offers one box, the first
%                   by value, then index (with level_size the longest side
%                   of a box, this is their DIRECT-L).
%   With modes = [0; 0] it is boxpart.
%
%   Errors beyond boxpart's (boxpart_batch takes twelve inputs or more, and
%   names itself in "boxpart_batch: Incorrect number of output arguments."):
%     "modes (argument 13) must be a full double vector of 2 elements."
%     "Each element of modes (argument 13) must be 0 or 1."
%     "The vectorised objective must return one value per column of its argument."
%     "The vectorised objective must return full real double or logical values."
%
%   Example (three iterations on a quadratic over [-1, 1]^2, the objective
%   taking a matrix of points):
%     f = @(X) sum ((X - 0.3) .^ 2, 1);  n = 2;  X = 200;  W = 40;
%     parent = zeros(X, 1, 'int32');  offset = zeros(X, 1);  fval = zeros(X, 1);
%     cut_dim = zeros(X, 1, 'int16');  level = zeros(X, 1, 'int16');
%     level_size = 0.5 * sqrt(n) * 3 .^ -floor((0:W-1)' / n);  level_min = zeros(W, 1);
%     level(1) = 1;  fval(1) = f([0; 0]);
%     intarray = [1; 0; 1; 1; 0; 3; 0; n; X; W; 0; 1e9; 0; 0];
%     boxpart_batch(f, [2; 2], [0; 0], parent, offset, cut_dim, level, fval, ...
%                   level_size, level_min, [1e-4; NaN; 1e-4; 1], intarray, [1; 0]);
%     best = fval(intarray(4))
%
%   See also boxpart, direct.

%!test  # through its driver: a vectorised objective
%! [x, f] = direct (@(X) sum ((X - [0.3; -0.2]) .^ 2, 1), [-1; -1], [1; 1], struct ('vectorized', true));
%! assert (x, [0.3; -0.2], 1e-2);
%! assert (f < 1e-4);
%!test  # the same arrays as boxpart, one objective call per iteration
%! f = @(X) sum ((X - 0.3) .^ 2, 1);  n = 2;  X = 300;  W = 40;
%! sizes = 0.5 * sqrt (n) * 3 .^ -floor ((0:W-1)' / n);
%! for k = 1:2    # fresh arrays for each search (the plug-ins write in place)
%!   p{k} = zeros (X, 1, "int32");  o{k} = zeros (X, 1);  fv{k} = zeros (X, 1);
%!   c{k} = zeros (X, 1, "int16");  l{k} = zeros (X, 1, "int16");  m{k} = zeros (W, 1);
%!   l{k}(1) = 1;  fv{k}(1) = f ([0; 0]);
%!   ia{k} = [1; 0; 1; 1; 0; 8; 0; n; X; W; 0; 1e9; 0; 0];
%! endfor
%! boxpart (f, [2; 2], [0; 0], p{1}, o{1}, c{1}, l{1}, fv{1}, sizes, m{1}, [1e-4; NaN; 1e-4; 1], ia{1});
%! boxpart_batch (f, [2; 2], [0; 0], p{2}, o{2}, c{2}, l{2}, fv{2}, sizes, m{2}, [1e-4; NaN; 1e-4; 1], ia{2}, [1; 0]);
%! assert (ia{1}(2), 8);
%! assert (ia{1}(1) > 20);
%! assert (isequal (p{1}, p{2}) && isequal (o{1}, o{2}) && isequal (c{1}, c{2}) && isequal (l{1}, l{2}));
%! assert (isequal (fv{1}, fv{2}) && isequal (ia{1}, ia{2}));
%!error <Each element of modes \(argument 13\) must be 0 or 1.>
%! z = zeros (10, 1);
%! boxpart_batch (@(x) 0, 1, 0, int32 (z), z, int16 (z), int16 (z), z, 1, 0, ...
%!                [1e-4; NaN; 1e-4; 1], [1; 0; 1; 1; 0; 1; 0; 1; 10; 1; 0; 1e9; 0; 0], [2; 0]);
