% build_toolbox.m run in Octave (whose mex takes the MATLAB form) into a
% scratch folder: built without a compiler warning or note, all plug-ins
% built, a few called from there, their help beside them, the contents
% page as the CMake build writes it, and a message that carries the
% plug-in's name shown once.
% Usage: octave-cli build_toolbox_test.m <repository root> <Octave toolbox dir>
% Skipped (77) when the CMake Octave build is absent, as the other Octave
% tests are.
args = argv();
root = args{1};
if ~exist(fullfile(args{2}, 'gausscum.mex'), 'file')
  printf('%s holds no plug-ins: run scripts/build-octave.sh first\n', args{2});
  exit(77);
end
out = tempname();
addpath(root);
% build_toolbox runs in a second Octave so that the compiler's own output
% (its stderr, which mex does not capture) is seen here: the build prints
% no compiler warning or note.
failures = {};
octave = fullfile(OCTAVE_HOME(), 'bin', 'octave-cli');
[status, log] = system(sprintf('"%s" --no-init-file --quiet --eval "addpath(''%s''); build_toolbox(''%s'');" 2>&1', ...
                               octave, root, out));
printf('%s', log);
if status ~= 0
  printf('FAIL build_toolbox exited with status %d\n', status);
  exit(1);
end
noisy = regexp(log, '[^\n]*(warning|note):[^\n]*', 'match');
if ~isempty(noisy)
  failures{end + 1} = sprintf('build_toolbox printed %d compiler warning or note lines, first: %s', ...
                              numel(noisy), noisy{1});
end
addpath(fullfile(root, 'tests', 'octave'));
plugins = manifest_plugins(root);
for k = 1:numel(plugins)
  name = plugins{k};
  if ~exist(fullfile(out, [name '.mex']), 'file') || ~exist(fullfile(out, [name '.m']), 'file')
    failures{end + 1} = [name ' not built'];
  end
end
% The contents page build_toolbox writes is the one the CMake build writes.
for page = {'Contents.m', 'mextoolbox.m'}
  if ~strcmp(fileread(fullfile(out, page{1})), fileread(fullfile(args{2}, page{1})))
    failures{end + 1} = [page{1} ' differs from the CMake build''s'];
  end
end
warning('off', 'Octave:shadowed-function');
addpath(out);
checks = {
  'gausscum',    @() gausscum([-1.96 0 1.96]),      @(r) abs(r - [0.024997895148220 0.5 0.975002104851780]) < 1e-15
  'gamma_lower', @() gamma_lower([1; 2], 2),        @(r) abs(r - (1 - exp(-[1; 2]) .* (1 + [1; 2]))) < 1e-15
  'rowkron',     @() rowkron([1 2; 3 4], [1 0; 0 1]), @(r) isequal(r, [1 0 2 0; 0 3 0 4])
  'lookup',      @() lookup({'a', 'c'}, 'c'),       @(r) isequal(r, 2)
  'leastidx',    @() leastidx([3 1 2; 0 5 0]),      @(r) isequal(r, uint32([2; 1]))
};
for k = 1:rows(checks)
  try
    r = checks{k, 2}();
    if ~all(checks{k, 3}(r)(:))
      failures{end + 1} = [checks{k, 1} ' gave ' mat2str(double(r))];
    end
  catch e
    failures{end + 1} = [checks{k, 1} ' failed: ' e.message];
  end
end
try
  p = gamma_lower([1 2], 0);
  failures{end + 1} = 'gamma_lower accepted a = 0';
catch e
  if ~strcmp(e.message, 'gamma_lower: a < 1e-37')
    failures{end + 1} = ['gamma_lower message: ' e.message];
  end
end
if isempty(strfind(evalc('help gausscum'), 'gausscum'))
  failures{end + 1} = 'no help for gausscum';
end
rmpath(out);
confirm_recursive_rmdir(false);
rmdir(out, 's');
for k = 1:numel(failures)
  printf('FAIL %s\n', failures{k});
end
total = numel(plugins) + rows(checks) + 3;
printf('%d passed, %d failed\n', total - numel(failures), numel(failures));
if ~isempty(failures)
  exit(1);
end
