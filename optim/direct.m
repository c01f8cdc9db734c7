% DIRECT  Global minimisation (or maximisation) over a box by the DIRECT method.
%
%   [x, fval, state] = direct(objective, lower, upper)
%   [x, fval, state] = direct(objective, lower, upper, options, extra...)
%   [x, fval, state] = direct(state)
%   [x, fval, state] = direct(state, max_evaluations, max_iterations)
%
%   Runs the boxpart plug-in (boxpart_batch for the vectorized and locally
%   biased forms) until a stopping rule holds. objective is a function
%   handle or a function name, called as objective(x, extra...) with x a
%   column of n doubles; it returns the value, a real scalar (any other
%   value stops the search with an error). lower and upper are the n finite
%   bounds of the box (lower < upper).
%
%   options is a struct (or []) with any of these fields (names match in
%   any case):
%     max_evaluations        evaluation budget, the centre included (2000):
%                            a whole number from 1 to 2147483647. The search
%                            stops with status 1 when the next division
%                            would exceed it. Memory follows the points
%                            actually stored (the arrays grow as needed), so
%                            a large budget costs nothing until it is used.
%     max_iterations         iteration limit (100000); status 6.
%     target                 stop when the best value reaches it (status 3)
%                            or comes within target_tolerance of it,
%                            relatively (status 4); [] (default) never stops.
%     target_tolerance       1e-4.
%     size_stop_level        stop once the best point's box reaches this
%     size_stop_evaluations  level with at least this many points stored
%                            (status 5); level 0 (default) never stops.
%     epsilon                tolerance of the potential-optimality test,
%                            relative (1e-4), finite and 0 or above.
%     maximise               true to maximise (false).
%     size_measure           'centre-to-vertex' (default: half the diagonal
%                            of a box, the search box counting as the unit
%                            cube) or 'longest-side'.
%     level_capacity         box levels kept (0: enough for 3^-32 of the box).
%     first_tie_only         true divides only the first of several points
%                            tied for a level's minimum.
%     skip_hull              true skips the convex-hull pruning of the
%                            candidate levels.
%     show_progress          true prints one line per iteration:
%                            Iter: ...   fbest: ...    fn evals: ...
%     locally_biased         true runs the locally biased variant of
%                            J. M. Gablonsky and C. T. Kelley, "A
%                            locally-biased form of the DIRECT algorithm",
%                            J. Global Optim. 21 (2001) 27-37: boxes
%                            measured by their longest side, one box divided
%                            per box size. false (default) runs the original
%                            method.
%     vectorized             true calls the objective once per iteration as
%                            objective(X, extra...), X the n-by-k matrix of
%                            the iteration's points, returning k values (in
%                            column order). The search is the same as with
%                            one point per call: same points, same values,
%                            same path.
%   Counts (max_evaluations, max_iterations, size_stop_level,
%   size_stop_evaluations, level_capacity) must be whole numbers in range;
%   the switches (maximise, first_tie_only, skip_hull, show_progress,
%   locally_biased, vectorized) true, false, 0 or 1. Anything else stops
%   with an error naming the option. Every message of this function begins
%   with "direct: ".
%
%   NaN and +-Inf values mark points outside the objective's domain (a
%   hidden constraint): the search hands boxpart a finite stand-in worse
%   than every finite value found so far, raised as larger values turn up,
%   and goes on around such points. state.nonfinite counts them; a search
%   that finds no finite value at all ends with status 7 ("no finite
%   objective value found") and returns x and fval as NaN. A complex value
%   stops the search with an error.
%
%   x is the best point found (a column) and fval its value, in the user's
%   sign. state holds the whole search: state.status (the boxpart status
%   code, 1 to 6, or 7), state.status_text, state.evaluations,
%   state.iterations, state.nonfinite and state.calls report how it
%   stopped; the other fields are the state arrays. Passing state back
%   resumes the search with a larger budget or iteration limit (values
%   below the current ones keep the current ones); the state passed in is
%   never modified.
%
%   Bad options stop with an error naming the problem; an error raised by
%   the objective ends the call with that error.
%
%   Example:
%     branin = @(x) (x(2) - 5.1/(4*pi^2)*x(1)^2 + 5/pi*x(1) - 6)^2 ...
%                   + 10*(1 - 1/(8*pi))*cos(x(1)) + 10;
%     opts = struct('max_evaluations', 500, 'target', 0.397887357729738);
%     [x, f, s] = direct(branin, [-5 0], [10 15], opts);
%     [x, f, s] = direct(s, 2000, 0);   % resume with a larger budget
%     [x, f, s] = direct(@(x) 1/x(1), [-1; -1], [1; 1]);  % Inf at the centre
%     s.nonfinite                       % points where the value was not finite
%
%   See also boxpart, boxpart_batch.

function [x, fval, state] = direct (varargin)
  if (nargin < 1)
    print_usage ();
  endif
  if (isstruct (varargin{1}))
    state = varargin{1};
    if (! isfield (state, "intarray"))
      error ("direct:state", "direct: The first argument is not the state of a search.");
    endif
    max_evaluations = 0;
    max_iterations = 0;
    if (nargin >= 2 && ! isempty (varargin{2}))
      max_evaluations = varargin{2};
      check_count ("max_evaluations", max_evaluations, 0, 2147483647);
    endif
    if (nargin >= 3 && ! isempty (varargin{3}))
      max_iterations = varargin{3};
      check_count ("max_iterations", max_iterations, 0, flintmax ());
    endif
    if (nargin > 3)
      error ("direct:usage", "direct: A search is resumed as direct (state, max_evaluations, max_iterations).");
    endif
  else
    if (nargin < 3)
      print_usage ();
    endif
    options = [];
    if (nargin >= 4)
      options = varargin{4};
    endif
    state = start_search (varargin{1}, varargin{2}, varargin{3}, options, varargin(5:end));
    max_evaluations = state.options.max_evaluations;
    max_iterations = state.options.max_iterations;
  endif
  state = resume_search (state, max_evaluations, max_iterations);
  [x, fval] = best_point (state);
endfunction

function o = default_options ()
  o = struct ("max_evaluations", 2000, "max_iterations", 100000, "target", [],
              "target_tolerance", 1e-4, "size_stop_level", 0,
              "size_stop_evaluations", 0, "epsilon", 1e-4, "maximise", false,
              "size_measure", "centre-to-vertex", "level_capacity", 0,
              "first_tie_only", false, "skip_hull", false, "show_progress", false,
              "locally_biased", false, "vectorized", false);
endfunction

function o = read_options (given)
  o = default_options ();
  if (isempty (given))
    return;
  endif
  if (! isstruct (given) || ! isscalar (given))
    error ("direct:options", "direct: The options must be a struct.");
  endif
  known = fieldnames (o);
  for name = fieldnames (given)'
    ## Names match whatever their case ('Vectorized' is 'vectorized').
    k = find (strcmpi (name{1}, known), 1);
    if (isempty (k))
      error ("direct:options", "direct: Unknown option '%s'.", name{1});
    endif
    o.(known{k}) = given.(name{1});
  endfor
endfunction

function n = max_level_capacity (n)
  ## A box divided at level L <= W makes levels up to ((W-1)/n + 1)*n + 1,
  ## which must fit in 16 bits.
  n = n * floor (32766 / n);
endfunction

function check_count (name, v, low, high)
  ## A whole number from low to high.
  if (! ((isnumeric (v) || islogical (v)) && isreal (v) && isscalar (v) && v == fix (v) && v >= low && v <= high))
    if (high >= flintmax ())
      error ("direct:options", "direct: %s must be a whole number, not negative.", name);
    endif
    error ("direct:options", "direct: %s must be a whole number from %d to %d.", name, low, high);
  endif
endfunction

function v = check_switch (name, v)
  ## true, false, 0 or 1 only: any other value (a text such as 'no' above
  ## all) would otherwise count as true.
  if (! ((islogical (v) || isnumeric (v)) && isreal (v) && isscalar (v) && (v == 0 || v == 1)))
    error ("direct:options", "direct: %s must be true, false, 0 or 1.", name);
  endif
  v = logical (v);
endfunction

function o = check_options (o, lower, upper)
  n = numel (lower);
  if (n == 0)
    error ("direct:options", "direct: The search box needs at least one dimension.");
  endif
  if (numel (upper) != n)
    error ("direct:options", "direct: The lower and upper bounds differ in length.");
  endif
  if (n > 32767)
    error ("direct:options", "direct: The search box has more than 32767 dimensions.");
  endif
  if (! isreal (lower) || ! isreal (upper) || ! all (isfinite (lower(:)) & isfinite (upper(:)) & lower(:) < upper(:)))
    error ("direct:options", "direct: Every lower bound must be finite and below its finite upper bound.");
  endif
  check_count ("max_evaluations", o.max_evaluations, 1, 2147483647);
  check_count ("max_iterations", o.max_iterations, 0, flintmax ());
  check_count ("level_capacity", o.level_capacity, 0, max_level_capacity (n));
  check_count ("size_stop_level", o.size_stop_level, 0, flintmax ());
  check_count ("size_stop_evaluations", o.size_stop_evaluations, 0, flintmax ());
  number = @(v) isnumeric (v) && isreal (v) && isscalar (v) && ! isnan (v);
  if (! number (o.epsilon) || ! (o.epsilon >= 0) || isinf (o.epsilon))
    error ("direct:options", "direct: epsilon must be a finite number, 0 or above.");
  endif
  if (! number (o.target_tolerance))
    error ("direct:options", "direct: target_tolerance must be a number, not NaN.");
  endif
  if (! isempty (o.target) && ! number (o.target))
    error ("direct:options", "direct: target must be a number, not NaN.");
  endif
  for name = {"maximise", "first_tie_only", "skip_hull", "show_progress", "locally_biased", "vectorized"}
    o.(name{1}) = check_switch (name{1}, o.(name{1}));
  endfor
  if (! ischar (o.size_measure) || ! any (strcmp (o.size_measure, {"centre-to-vertex", "longest-side"})))
    error ("direct:options", "direct: size_measure must be \"centre-to-vertex\" or \"longest-side\".");
  endif
  if (o.locally_biased)
    o.size_measure = "longest-side";
  endif
  o.max_evaluations = double (o.max_evaluations);
  o.max_iterations = double (o.max_iterations);
endfunction

function v = first_value (result)
  if (isempty (result) || ! (isnumeric (result) || islogical (result)))
    error ("direct:objective", "direct: The objective must return a non-empty numeric value.");
  endif
  if (iscomplex (result))
    error ("direct:objective", "direct: The objective returned a complex value; it must return a real number.");
  endif
  if (! isscalar (result))
    error ("direct:objective", "direct: The objective must return a scalar value; it returned a %s array.",
           size_text (result));
  endif
  v = double (full (result));
endfunction

function t = size_text (a)
  t = sprintf ("%dx", size (a));
  t = t(1:end-1);
endfunction

## The objective as boxpart sees it: screened_objective (x) evaluates the
## user's objective at x, and hands NaN and infinite values on as a finite
## stand-in worse than every finite value found so far (values are compared
## in the search sign, where smaller is better). The screen of the search
## being run lives in a persistent variable, those of searches running
## around it (an objective may run a search of its own) on a stack:
## screened_objective (screen, "push") before boxpart, screen =
## screened_objective ([], "pop") after it. Every evaluation passes through
## here, so the finite case is kept short.
function out = screened_objective (x, op)
  persistent e = [];
  persistent outer = {};
  if (nargin == 1)
    result = feval (e.objective, x, e.extra{:});
    if (e.vectorized)
      [out, e] = screen_batch (e, result, columns (x));
      return;
    endif
    if (! (isnumeric (result) || islogical (result)) || ! isscalar (result) || iscomplex (result))
      first_value (result);     # raises the error that fits
    endif
    out = double (full (result));
    if (isfinite (out))
      s = e.sign * out;
      if (! e.any_finite)
        e.most = s;
        e.least = s;
        e.any_finite = true;
      elseif (s > e.most)
        e.most = s;
      elseif (s < e.least)
        e.least = s;
      endif
      if (s >= e.lowest_stand_in)
        e.stale = true;
      endif
    else
      [out, e] = screen_value (e, out);
    endif
  elseif (strcmp (op, "push"))
    outer{end+1} = e;
    e = x;
    out = [];
  else
    out = e;
    e = outer{end};
    outer(end) = [];
  endif
endfunction

function [out, e] = screen_batch (e, result, k)
  ## The k values of a vectorised call, screened in column order as k
  ## one-point calls would be.
  if (isempty (result) || ! (isnumeric (result) || islogical (result)))
    error ("direct:objective", "direct: The objective must return a non-empty numeric value.");
  endif
  if (iscomplex (result))
    error ("direct:objective", "direct: The objective returned a complex value; it must return a real number.");
  endif
  if (numel (result) != k)
    error ("direct:objective", "direct: The vectorised objective returned %d values for %d points (one per column).",
           numel (result), k);
  endif
  out = double (full (result(:)));
  if (all (isfinite (out)))
    s = e.sign * out;
    if (! e.any_finite)
      e.most = max (s);
      e.least = min (s);
      e.any_finite = true;
    else
      e.most = max (e.most, max (s));
      e.least = min (e.least, min (s));
    endif
    if (any (s >= e.lowest_stand_in))
      e.stale = true;
    endif
  else
    for i = 1:k
      [out(i), e] = screen_value (e, out(i));
    endfor
  endif
endfunction

function [v, e] = screen_value (e, v)
  if (isfinite (v))
    s = e.sign * v;
    if (! e.any_finite)
      e.most = s;
      e.least = s;
      e.any_finite = true;
    else
      e.most = max (e.most, s);
      e.least = min (e.least, s);
    endif
    if (s >= e.lowest_stand_in)
      e.stale = true;
    endif
    return;
  endif
  e.nonfinite += 1;
  if (e.any_finite && ! (e.stand_in > e.most))
    e.stand_in = stand_in_above (e.most, e.least);
  endif
  if (! any (e.issued == e.stand_in))
    e.issued(end+1) = e.stand_in;
  endif
  e.lowest_stand_in = min (e.lowest_stand_in, e.stand_in);
  v = e.sign * e.stand_in;
endfunction

function s = stand_in_above (most, least)
  ## Above the largest finite value by the spread of the values, at least by
  ## 1, and below 1.7e308 (boxpart never divides a box valued above that).
  s = most + max (1, most - least);
  if (! (s < 1.7e308))
    s = nextafter_up (most);
  endif
  if (! (s < 1.7e308))
    s = most;
  endif
endfunction

function y = nextafter_up (x)
  y = x + eps (x);
endfunction

function s = current_stand_in (e)
  if (e.any_finite)
    s = stand_in_above (e.most, e.least);
  else
    s = 1e300;      # while nothing finite is known
  endif
endfunction

function state = make_level_arrays (state, levels)
  ## Size of a box at each level, with the search box as the unit cube: at
  ## level L, r = (L-1) mod n sides are 3^-(m+1) long and the other n - r
  ## sides 3^-m, with m = floor((L-1)/n).
  n = state.n;
  state.levels = levels;
  state.level_size = zeros (levels, 1);
  state.level_min = zeros (levels, 1);
  for L = 1:levels
    m = floor ((L - 1) / n);
    r = mod (L - 1, n);
    long_side = 3 ^ (-m);
    short_side = long_side / 3;
    if (strcmp (state.options.size_measure, "longest-side"))
      state.level_size(L) = long_side;
    else
      state.level_size(L) = 0.5 * sqrt (r * short_side * short_side + (n - r) * long_side * long_side);
    endif
  endfor
endfunction

function state = start_search (objective, lower, upper, options, extra)
  o = check_options (read_options (options), lower, upper);
  n = numel (lower);
  state = struct ();
  state.objective = objective;
  state.extra = extra;
  state.options = o;
  state.n = n;
  state.box_width = double (upper(:) - lower(:));
  state.root_center = double (0.5 * (lower(:) + upper(:)));
  ## The point arrays start small and double as the search needs them.
  state.capacity = min (o.max_evaluations, 65536);
  state.parent = zeros (state.capacity, 1, "int32");
  state.offset = zeros (state.capacity, 1);
  state.cut_dim = zeros (state.capacity, 1, "int16");
  state.level = zeros (state.capacity, 1, "int16");
  state.fval = zeros (state.capacity, 1);
  if (o.level_capacity > 0)
    levels = o.level_capacity;
  else
    levels = min (32 * n + 1, max_level_capacity (n));
  endif
  state = make_level_arrays (state, levels);

  target = NaN;                  # NaN never stops the search
  if (! isempty (o.target))
    target = o.target;
  endif
  sign = 1;
  if (o.maximise)
    sign = -1;
  endif
  state.params = [o.epsilon; target; o.target_tolerance; sign];

  size_stop_level = 1e9;
  if (o.size_stop_level > 0)
    size_stop_level = o.size_stop_level;
  endif
  state.intarray = [1; 0; 1; 1; 0; 0; 0; n; 0; 0; o.size_stop_evaluations;
                    size_stop_level; double(o.first_tie_only);
                    double(o.skip_hull)];
  state.calls = 0;
  state.status = 0;
  state.status_text = status_text (0);
  state.evaluations = 1;
  state.iterations = 0;

  state.screen = struct ("objective", {objective}, "extra", {extra}, "sign", sign,
                         "any_finite", false, "most", 0, "least", 0,
                         "stand_in", 1e300, "lowest_stand_in", 1.7e308,
                         "issued", [], "nonfinite", 0, "stale", false,
                         "vectorized", o.vectorized);

  ## The root, stored in the user's sign as boxpart expects every value on
  ## entry (it negates them itself when maximising).
  state.level(1) = 1;
  [state.fval(1), state.screen] = screen_value (state.screen, first_value (feval (objective, state.root_center, extra{:})));
  state.stand_in = (state.screen.nonfinite > 0);
  state.screen.issued = [];
  state.nonfinite = state.screen.nonfinite;
endfunction

function state = grow_points (state, capacity)
  nf = state.intarray(1);
  try
    grow = @(a) [a(1:nf); zeros(capacity - nf, 1, class (a))];
    parent = grow (state.parent);
    offset = grow (state.offset);
    cut_dim = grow (state.cut_dim);
    level = grow (state.level);
    fval = grow (state.fval);
  catch err
    error ("direct:memory", "direct: The evaluation budget of %d points cannot be met: no memory for %d points (%s)",
           state.options.max_evaluations, capacity, err.message);
  end_try_catch
  state.parent = parent;
  state.offset = offset;
  state.cut_dim = cut_dim;
  state.level = level;
  state.fval = fval;
  state.capacity = capacity;
endfunction

function [state, grown] = grow_levels (state)
  ## After the level capacity was exceeded the recorded highest level is
  ## clamped; the new arrays must cover every level actually stored.
  grown = false;
  most = max_level_capacity (state.n);
  if (state.levels >= most)
    return;
  endif
  nf = state.intarray(1);
  highest = max ([1; double(state.level(1:nf))]);
  if (highest > most)
    return;
  endif
  state = make_level_arrays (state, min (most, max (2 * state.levels, highest)));
  state.intarray(3) = highest;
  grown = true;
endfunction

function state = call_boxpart (state, iteration_limit)
  ## boxpart writes parent, offset, cut_dim, level, fval, level_min and
  ## intarray in place. Each is first made an array of this call alone (an
  ## element assigned to itself unshares it), so no copy held elsewhere, the
  ## caller's state included, ever sees the writes.
  parent = state.parent;       parent(1) = parent(1);
  offset = state.offset;       offset(1) = offset(1);
  cut_dim = state.cut_dim;     cut_dim(1) = cut_dim(1);
  level = state.level;         level(1) = level(1);
  fval = state.fval;           fval(1) = fval(1);
  level_min = state.level_min; level_min(1) = level_min(1);
  intarray = state.intarray;
  intarray(6) = iteration_limit;
  intarray(7) = double (state.options.show_progress);
  intarray(9) = state.capacity;
  intarray(10) = state.levels;
  first_new = intarray(1);

  screened_objective (state.screen, "push");
  unwind_protect
    if (state.options.vectorized || state.options.locally_biased)
      boxpart_batch (@screened_objective, state.box_width, state.root_center, parent, offset,
                     cut_dim, level, fval, state.level_size, level_min, state.params,
                     intarray, double ([state.options.vectorized; state.options.locally_biased]));
    else
      boxpart (@screened_objective, state.box_width, state.root_center, parent, offset,
               cut_dim, level, fval, state.level_size, level_min, state.params,
               intarray);
    endif
  unwind_protect_cleanup
    state.screen = screened_objective ([], "pop");
  end_unwind_protect

  ## The points that hold a stand-in: their values (search sign here) are
  ## the ones handed out in this call.
  nf = intarray(1);
  new = (first_new + 1):nf;
  ## (ismember is avoided: it relies on Octave's lookup, which the lookup
  ## plug-in of this toolbox shadows.)
  held = false (numel (new), 1);
  for v = state.screen.issued
    held |= (fval(new) == v);
  endfor
  state.stand_in(new, 1) = held;
  state.screen.issued = [];

  ## A maximisation hands its values back negated; keep them in the user's
  ## sign between calls.
  if (state.options.maximise)
    fval(1:nf) = -fval(1:nf);
  endif
  state.parent = parent;
  state.offset = offset;
  state.cut_dim = cut_dim;
  state.level = level;
  state.fval = fval;
  state.level_min = level_min;
  state.intarray = intarray;
  state.calls += 1;
endfunction

function [state, judged_on_stand_in] = refresh_stand_ins (state)
  ## Every stand-in becomes the same value, worse than every finite value
  ## found so far; the best point becomes a finite one where there is one.
  ## Returns true when the last call judged its stopping tests on a
  ## stand-in.
  judged_on_stand_in = false;
  e = state.screen;
  state.screen.stale = false;
  if (e.nonfinite == 0)
    return;
  endif
  s = current_stand_in (e);
  state.screen.stand_in = s;
  state.screen.lowest_stand_in = s;
  nf = state.intarray(1);
  held = find (state.stand_in(1:nf));
  state.fval(held) = e.sign * s;
  if (! e.any_finite)
    judged_on_stand_in = true;
    return;
  endif
  best = state.intarray(4);
  if (state.stand_in(best))
    finite_points = find (! state.stand_in(1:nf));
    [~, k] = min (e.sign * state.fval(finite_points));
    state.intarray(4) = finite_points(k);
    judged_on_stand_in = true;
  endif
endfunction

function state = resume_search (state, max_evaluations, max_iterations)
  budget_raised = max_evaluations > state.options.max_evaluations;
  state.options.max_evaluations = max (state.options.max_evaluations, double (max_evaluations));
  state.options.max_iterations = max (state.options.max_iterations, double (max_iterations));

  ## Nothing to do when the budget or iteration limit that stopped the
  ## search has not been raised.
  last = state.intarray(5);
  done = (last == 1 && ! budget_raised) || (last != 0 && state.intarray(2) >= state.options.max_iterations);

  ## With progress shown, or once non-finite values have turned up, the
  ## iterations run in growing batches: the lines appear as the search goes,
  ## and the stand-ins are brought back above every finite value between
  ## calls (a call in which a finite value reached one starts the batches
  ## again at one iteration).
  batch = 1;
  while (! done)
    if (state.intarray(5) == 2)
      [state, grown_levels] = grow_levels (state);
      if (! grown_levels)
        break;
      endif
    endif
    ## More room when the last call ran out of it or the next division might
    ## not fit, up to the budget: at least the initial capacity, else twice
    ## the current one.
    full = state.intarray(5) == 1 || state.intarray(1) + 2 * state.n > state.capacity;
    if (full && state.capacity < state.options.max_evaluations)
      state = grow_points (state, min (state.options.max_evaluations, max (2 * state.capacity, 65536)));
    endif
    limit = state.options.max_iterations;
    if (state.options.show_progress || state.screen.nonfinite > 0)
      limit = min (limit, state.intarray(2) + batch);
      batch = min (2 * batch, 2 ^ 20);
    endif
    first_new = state.intarray(1);
    state = call_boxpart (state, limit);
    if (state.screen.stale)
      batch = 1;
    endif
    [state, judged_on_stand_in] = refresh_stand_ins (state);
    status = state.intarray(5);
    ## A target or size stop judged on a stand-in is not a stop. It can hide
    ## a full capacity, though: a call that stored nothing had no room for
    ## its first division.
    if (judged_on_stand_in && any (status == [3 4 5]) && state.intarray(1) == first_new
        && state.capacity >= state.options.max_evaluations)
      state.intarray(5) = 1;
      status = 1;
      judged_on_stand_in = false;
    endif
    done = ! ((judged_on_stand_in && any (status == [3 4 5]))
              || (status == 6 && state.intarray(2) < state.options.max_iterations)
              || (status == 2 && state.levels < max_level_capacity (state.n))
              || (status == 1 && state.capacity < state.options.max_evaluations));
  endwhile

  state.status = state.intarray(5);
  if (! state.screen.any_finite)
    state.status = 7;
  endif
  state.status_text = status_text (state.status);
  state.evaluations = state.intarray(1);
  state.iterations = state.intarray(2);
  state.nonfinite = state.screen.nonfinite;
endfunction

function [x, fval] = best_point (state)
  if (! state.screen.any_finite)
    ## No minimum to report: every value so far was NaN or infinite.
    x = NaN (state.n, 1);
    fval = NaN;
    return;
  endif
  ## The best point's centre, rebuilt as boxpart builds it: the root centre
  ## plus the offsets along its path, added from the root down.
  best = state.intarray(4);
  path = [];
  j = best;
  while (j > 1)
    path(end+1) = j;
    j = double (state.parent(j));
  endwhile
  x = state.root_center;
  for j = fliplr (path)
    d = double (state.cut_dim(j));
    x(d) = x(d) + state.offset(j);
  endfor
  fval = state.fval(best);
endfunction

function t = status_text (status)
  switch (status)
    case 1
      t = "evaluation budget reached";
    case 2
      t = "level capacity reached";
    case 3
      t = "target value reached";
    case 4
      t = "within the relative tolerance of the target";
    case 5
      t = "best box reached the size-stop level";
    case 6
      t = "iteration limit reached";
    case 7
      t = "no finite objective value found";
    otherwise
      t = "not run";
  endswitch
endfunction

%!shared branin, fmin
%! branin = @(x) (x(2,:) - 5.1/(4*pi^2)*x(1,:).^2 + 5/pi*x(1,:) - 6).^2 ...
%!               + 10*(1 - 1/(8*pi))*cos(x(1,:)) + 10;
%! fmin = 0.397887357729738;
%!test  # the original method's published count on Branin
%! [x, f, s] = direct (branin, [-5 0], [10 15], struct ("target", fmin));
%! assert ([s.status, s.evaluations, s.iterations], [4, 195, 15]);
%! assert (abs (f - fmin) / fmin < 1e-4);
%! assert (branin (x), f);
%!test  # the locally biased variant on Branin
%! [x, f, s] = direct (branin, [-5 0], [10 15], struct ("target", fmin, "locally_biased", true));
%! assert ([s.status, s.evaluations], [4, 159]);
%!test  # a vectorised objective makes the one-point search, in both variants
%! for lb = [false, true]
%!   o = struct ("max_evaluations", 300, "locally_biased", lb);
%!   [x1, f1, s1] = direct (branin, [-5 0], [10 15], o);
%!   o.vectorized = true;
%!   [x2, f2, s2] = direct (branin, [-5 0], [10 15], o);
%!   assert (isequal (x1, x2) && f1 == f2);
%!   assert (isequal (s1.fval(1:s1.evaluations), s2.fval(1:s2.evaluations)));
%!   assert (isequal (s1.parent(1:s1.evaluations), s2.parent(1:s2.evaluations)));
%!   assert (isequal (s1.offset(1:s1.evaluations), s2.offset(1:s2.evaluations)));
%!   assert ([s1.iterations, s1.status], [s2.iterations, s2.status]);
%! endfor
%!function v = record_columns (X)
%!  global seen
%!  seen(end+1) = columns (X);
%!  v = sum (X, 1);
%!endfunction
%!test  # the vectorised objective sees n-by-k matrices, the root alone
%! global seen
%! seen = [];
%! direct (@(X) record_columns (X), [0 0 0], [1 1 1], struct ("vectorized", true, "max_iterations", 3));
%! counts = seen;
%! clear -global seen
%! assert (counts(1), 1);
%! assert (all (counts(2:end) >= 2));
%!error <direct: The objective must return a scalar value; it returned a 2x1 array.>
%! direct (@(x) x, [0 0], [1 1]);
%!error <direct: The vectorised objective returned 1 values for 4 points>
%! direct (@(X) sum (X(:)), [0 0], [1 1], struct ("vectorized", true));
%!error <direct: Every lower bound must be finite>
%! direct (@(x) sum (x), [0 0], [1 -1]);
%!error <direct: locally_biased must be true, false, 0 or 1.>
%! direct (@(x) sum (x), [0 0], [1 1], struct ("locally_biased", "yes"));
%!test  # option names in any case
%! [~, ~, s] = direct (branin, [-5 0], [10 15], struct ("Vectorized", true, "Max_Evaluations", 50));
%! assert (s.options.vectorized && s.options.max_evaluations == 50);
%!error <direct: Unknown option 'budget'.>
%! direct (@(x) sum (x), [0 0], [1 1], struct ("budget", 5));
