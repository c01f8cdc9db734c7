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
% package_test.sh checks what the install prints between these two lines.
printf('== pkg install ==\n');
fflush(stdout);
pkg('install', '-local', tarball);
printf('== pkg install done ==\n');
fflush(stdout);
pkg('load', 'mextoolbox');
% One version: the project() line of CMakeLists.txt, in DESCRIPTION.
version = regexp(fileread(fullfile(root, 'CMakeLists.txt')), '(?m)^project\(mextoolbox VERSION ([0-9.]+)', 'tokens', 'once'){1};
listed = pkg('list', 'mextoolbox');
if numel(listed) ~= 1 || ~strcmp(listed{1}.version, version)
  failures{end + 1} = sprintf('package version %s, project version %s', ...
                              strjoin(cellfun(@(d) d.version, listed, 'UniformOutput', false), ' '), version);
end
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
if isempty(strfind(evalc('help mextoolbox'), 'gausscum'))
  failures{end + 1} = 'help mextoolbox does not list the plug-ins';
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
if ~isempty(installed) || exist('gausscum') || exist(fullfile(scratch, 'packages', ['mextoolbox-' version]), 'dir')
  failures{end + 1} = sprintf('the package is still there after pkg uninstall (%s, gausscum %d, %s)', ...
                              strjoin(cellfun(@(d) d.name, installed, 'UniformOutput', false), ' '), exist('gausscum'), which('gausscum'));
end
for k = 1:numel(failures)
  printf('FAIL %s\n', failures{k});
end
total = numel(plugins) + numel(names) + 4;
printf('%d passed, %d failed\n', total - numel(failures), numel(failures));
if ~isempty(failures)
  exit(1);
end
