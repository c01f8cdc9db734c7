% Driven by package_test.sh: install, load, self-tests, coexistence,
% uninstall, all on scratch package lists and a scratch prefix.
% Usage: octave-cli package_test.m <repository root> <tarball> <scratch dir>
args = argv();
root = args{1};
tarball = args{2};
scratch = args{3};
addpath(fullfile(root, 'tests', 'octave'));
failures = {};
pkg('local_list', fullfile(scratch, 'local_packages'));
pkg('global_list', fullfile(scratch, 'global_packages'));
pkg('prefix', fullfile(scratch, 'packages'), fullfile(scratch, 'packages'));

[names, before] = coexistence_cases();
% pkg builds the lookfor cache while installing, which warns that the
% toolbox's lookup shadows the built-in: expected, and handled.
warning('off', 'Octave:shadowed-function');
pkg('install', '-local', tarball);
pkg('load', 'mextoolbox');
plugins = manifest_plugins(root);
for k = 1:numel(plugins)
  where = which(plugins{k});
  if ~strncmp(where, scratch, numel(scratch))
    failures{end + 1} = sprintf('%s not from the package: %s', plugins{k}, where);
    continue;
  end
  [passed, total] = test(plugins{k}, 'quiet', stdout);
  if total < 3 || passed ~= total
    failures{end + 1} = sprintf('test %s: %d of %d passed', plugins{k}, passed, total);
  end
end
if isempty(strfind(evalc('help gausscum'), 'gausscum'))
  failures{end + 1} = 'no help for gausscum';
end
[~, after] = coexistence_cases();
for k = 1:numel(names)
  if ~isequaln(before{k}, after{k})
    failures{end + 1} = sprintf('%s differs with the package loaded', names{k});
  end
end
pkg('unload', 'mextoolbox');
pkg('uninstall', '-local', 'mextoolbox');
installed = pkg('list');
if ~isempty(installed) || exist('gausscum') || exist(fullfile(scratch, 'packages', 'mextoolbox-1.0.0'), 'dir')
  failures{end + 1} = sprintf('the package is still there after pkg uninstall (%s, gausscum %d, %s)', ...
                              strjoin(cellfun(@(d) d.name, installed, 'UniformOutput', false), ' '), exist('gausscum'), which('gausscum'));
end
for k = 1:numel(failures)
  printf('FAIL %s\n', failures{k});
end
total = numel(plugins) + numel(names) + 2;
printf('%d passed, %d failed\n', total - numel(failures), numel(failures));
if ~isempty(failures)
  exit(1);
end
