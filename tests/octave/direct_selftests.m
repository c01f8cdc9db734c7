% The self-tests of direct.m and boxpart_batch (test direct, test
% boxpart_batch) against the toolbox built for GNU Octave: the original and
% locally biased counts, vectorised against one-point searches, and the
% driver's rules for objective values and messages.
% Usage: octave-cli direct_selftests.m <repository root> [<Octave toolbox dir>]
% Exits with status 1 on failure, 77 when the toolbox holds no plug-ins.
args = argv();
toolbox = fullfile(args{1}, 'build', 'octave');
if numel(args) >= 2
  toolbox = args{2};
end
if ~exist(fullfile(toolbox, 'boxpart_batch.mex'), 'file')
  printf('%s holds no plug-ins: run scripts/build-octave.sh first\n', toolbox);
  exit(77);
end
addpath(toolbox);
failed = 0;
for name = {'direct', 'boxpart_batch'}
  [passed, total] = test(name{1}, 'quiet', stdout);
  printf('test %s: %d of %d passed\n', name{1}, passed, total);
  failed = failed + (total == 0 || passed ~= total);
end
exit(failed > 0);
