% Runs every call listed in calls.txt through GNU Octave (the plug-ins of
% build/octave) and through the embedded host (mexrun --json), and checks
% that both give bit-identical numeric outputs or the same error message.
% Usage: octave-cli cross_host.m <repository root> <mexrun binary> [<plug-in dir> [<Octave toolbox dir>]]
% The embedded host's plug-ins are taken from <plug-in dir>, by default the
% Release build's build/mex; Octave's from build/octave by default.
% A line "builtin | NAME | nargout | args..." is a call that the Octave
% build hands to Octave's own built-in NAME: there the result must equal
% builtin(NAME, args...) exactly, while the embedded host refuses it.
args = argv();
root = args{1};
mexrun = args{2};
plugins = fullfile(root, 'build', 'mex');
if numel(args) >= 3
  plugins = args{3};
end
toolbox = fullfile(root, 'build', 'octave');
if numel(args) >= 4
  toolbox = args{4};
end
if ~exist(fullfile(toolbox, 'gausscum.mex'), 'file')
  printf('%s holds no plug-ins: run scripts/build-octave.sh first\n', toolbox);
  exit(77);
end
warning('off', 'Octave:shadowed-function');
addpath(toolbox);
addpath(fullfile(root, 'tests', 'octave'));
text = fileread(fullfile(root, 'tests', 'octave', 'calls.txt'));
lines = strsplit(text, "\n");
failures = 0;
count = 0;
for k = 1:numel(lines)
  line = strtrim(lines{k});
  if isempty(line) || line(1) == '#'
    continue;
  end
  parts = strtrim(strsplit(line, ' | '));
  count = count + 1;
  if strcmp(parts{1}, 'builtin')
    [ok, why] = builtin_check(parts{2}, str2double(parts{3}), parts(4:end), mexrun, plugins);
  else
    [ok, why] = cross_host_check(parts{1}, str2double(parts{2}), parts(3:end), mexrun, plugins);
  end
  if ~ok
    failures = failures + 1;
    printf('MISMATCH %s: %s\n  %s\n', parts{1}, line, why);
  end
end
printf('cross-host: %d calls, %d mismatches\n', count, failures);
printf('%d passed, %d failed\n', count - failures, failures);
if failures > 0
  exit(1);
end
