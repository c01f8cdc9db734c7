% Octave with the toolbox on its path behaves as without it.
%  1. In a clean session no plug-in name other than lookup names an Octave
%     function (a new clash must get the treatment lookup has).
%  2. Octave's functions that call the built-in lookup (coexistence_cases)
%     give identical results and messages before and after addpath of the
%     toolbox.
%  3. The calls of lookup's own form keep the toolbox's results.
% Usage: octave-cli coexistence.m <repository root> <Octave toolbox dir>
% Ends with the line "N passed, M failed"; exits with status 1 on failure.
args = argv();
root = args{1};
toolbox = args{2};
if ~exist(fullfile(toolbox, 'gausscum.mex'), 'file')
  printf('%s holds no plug-ins: run scripts/build-octave.sh first\n', toolbox);
  exit(77);
end
addpath(fullfile(root, 'tests', 'octave'));
failures = {};

[plugins, ~, drivers] = manifest_plugins(root);
for k = 1:numel(drivers)
  [~, plugins{end + 1}] = fileparts(drivers{k});
end
handled = {'lookup'};
for k = 1:numel(plugins)
  if exist(plugins{k}) && ~any(strcmp(plugins{k}, handled))
    failures{end + 1} = sprintf('%s names an Octave function (%s)', plugins{k}, which(plugins{k}));
  end
end

[names, before] = coexistence_cases();
warning('off', 'Octave:shadowed-function');
addpath(toolbox);
if ~strcmp(which('lookup'), fullfile(toolbox, 'lookup.mex'))
  failures{end + 1} = sprintf('the toolbox lookup is not the one on the path: %s', which('lookup'));
end
[~, after] = coexistence_cases();
for k = 1:numel(names)
  if ~isequaln(before{k}, after{k})
    failures{end + 1} = sprintf('%s differs with the toolbox on the path', names{k});
  end
end

own = {{[1 2 3], [0 1 1.5 3 4]}, [0 1 1 3 3]; {[1 2 3], [0 1 1.5 3 4], 3}, [1 1 1 2 2]; ...
       {[1 2 3 4], [2.5 NaN -Inf Inf]}, [2 NaN 0 4]};
for k = 1:rows(own)
  got = lookup(own{k, 1}{:});
  if ~isequaln(got, own{k, 2})
    failures{end + 1} = sprintf('lookup own form %d: %s', k, mat2str(got));
  end
end

for k = 1:numel(failures)
  printf('FAIL %s\n', failures{k});
end
total = numel(plugins) + numel(names) + rows(own);
printf('%d passed, %d failed\n', total - numel(failures), numel(failures));
if ~isempty(failures)
  exit(1);
end
