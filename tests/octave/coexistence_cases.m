function [names, results] = coexistence_cases()
  % Octave's own functions that call its built-in lookup, each run on a
  % small fixed case: the toolbox on the path must not change any result or
  % message. Returns the case names and, for each, its result (or the text
  % of the error it raised).
  x = [1 2 3 5 8];
  y = [2 -1 0 4 4.5];
  xi = [0.5 1 1.5 2.5 4 7.99 8 9 NaN];
  cases = {
    'interp1 linear',            @() interp1(x, y, xi)
    'interp1 nearest',           @() interp1(x, y, xi, 'nearest')
    'interp1 previous',          @() interp1(x, y, xi, 'previous')
    'interp1 next',              @() interp1(x, y, xi, 'next')
    'interp1 extrapolation',     @() interp1(x, y, xi, 'linear', 'extrap')
    'interp1 pchip',             @() interp1(x, y, xi, 'pchip')
    'interp1 spline',            @() interp1(x, y, xi, 'spline')
    'interp1 descending grid',   @() interp1(fliplr(x), fliplr(y), xi)
    'interp1 descending nearest', @() interp1(fliplr(x), fliplr(y), xi, 'nearest', 'extrap')
    'interp2',                   @() interp2(magic(4), [1.5 2.25 3.9], [1 2.5 3.5])
    'interp2 cubic',             @() interp2(magic(4), [1.5 2.25 3.9], [1 2.5 3.5], 'cubic')
    'spline',                    @() spline(x, y, xi)
    'pchip',                     @() pchip(x, y, xi)
    'ppval',                     @() ppval(mkpp([0 1 2 4], [1 0; 2 1; -1 3]), [-1 0 0.5 1 3 4 5])
    'ode45',                     @() ode45_final()
    'ismember numeric',          @() ismember_both([1 5 2 NaN 7], [2 7 9])
    'ismember cell strings',     @() ismember_both({'b', 'zz', 'a'}, {'a', 'b', 'c'})
    'ismember rows',             @() ismember_both([1 2; 3 4; 1 2], [1 2; 5 6], 'rows')
    'histc',                     @() histc([0.5 1 1.5 2 2 3.7 NaN 9], [1 2 3 4])
    'histc matrix',              @() histc([1 2; 2 3; 5 1], [1 2 3])
    'hist',                      @() hist([1 2 2 3 3 3 4 NaN], 3)
    'isprime',                   @() isprime([1 2 97 100 7919 7921])
    'discrete_cdf',              @() discrete_cdf([0.5 1 2.5 4], [1 2 3], [0.2 0.3 0.5])
    'discrete_pdf',              @() discrete_pdf([1 2 2.5 3], [1 2 3], [0.2 0.3 0.5])
    'lsqnonneg',                 @() lsqnonneg([1 0; 0 1; 1 1], [1; -1; 2])
    'undefined function',        @() eval('sinn(1)')
    'undefined variable',        @() eval('an_undefined_variable + 1')
  };
  names = cases(:, 1);
  results = cell(size(names));
  for k = 1:numel(names)
    try
      results{k} = cases{k, 2}();
    catch e
      results{k} = ['error: ' e.message];
    end
  end
end

function r = ode45_final()
  [t, y] = ode45(@(t, y) -2 * y + sin(t), [0 0.5 1 2], 1);
  r = [t, y];
end

function r = ismember_both(varargin)
  [tf, loc] = ismember(varargin{:});
  r = {tf, loc};
end
