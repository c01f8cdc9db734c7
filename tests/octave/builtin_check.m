function [ok, why] = builtin_check(name, nout, argtext, mexrun, plugins)
  % A call the Octave build hands to Octave's built-in NAME: the plug-in's
  % result in Octave equals the built-in's (class, size and values), and
  % the embedded host refuses the call with an error.
  ok = false;
  why = '';
  args = cellfun(@eval, argtext, 'UniformOutput', false);
  nout = max(nout, 1);
  ours = cell(1, nout);
  ref = cell(1, nout);
  try
    [ours{:}] = feval(name, args{:});
  catch e
    why = ['the plug-in failed in Octave: ' e.message];
    return;
  end
  [ref{:}] = builtin(name, args{:});
  if ~isequal(ours, ref) || ~isequal(cellfun(@class, ours, 'UniformOutput', false), ...
                                     cellfun(@class, ref, 'UniformOutput', false))
    why = 'the result differs from the built-in''s';
    return;
  end
  quoted = cellfun(@(s) ['''' strrep(s, '''', '''\''''') ''''], argtext, 'UniformOutput', false);
  cmd = sprintf('%s --json --nargout %d --plugins %s %s %s', mexrun, nout, plugins, name, strjoin(quoted, ' '));
  [~, out] = system(cmd);
  j = jsondecode(out);
  if ~isfield(j, 'error')
    why = 'the embedded host accepted the call';
    return;
  end
  ok = true;
end
