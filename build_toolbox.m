function build_toolbox(outdir)
% BUILD_TOOLBOX  Build every plug-in of the toolbox with this session's mex.
%
%   build_toolbox            builds next to this file
%   build_toolbox(outdir)    builds into the folder outdir (created if needed)
%
%   Reads plugins.txt (next to this file), the list of plug-ins and of the
%   sources each one is built from that the CMake build reads too, compiles
%   the shared kernel sources once (mex -c) and builds each plug-in with the
%   session's own mex command from its gateway and the kernels it uses. The help files (<name>.m),
%   Contents.m and direct.m are copied beside the compiled plug-ins, so
%   addpath(outdir) gives the whole toolbox with its help.
%
%   Runs in MATLAB (C++17 compiler configured with "mex -setup C++") and in
%   GNU Octave (mkoctfile). See docs/matlab.md.
%
%   See also mex, addpath.

  root = fileparts(mfilename('fullpath'));
  if nargin < 1 || isempty(outdir)
    outdir = root;
  end
  if ~exist(outdir, 'dir')
    mkdir(outdir);
  end
  outdir = absolute(outdir);

  list = read_list(fullfile(root, 'plugins.txt'));
  is_octave = exist('OCTAVE_VERSION', 'builtin') ~= 0;

  % The gateway helper headers sit next to this project's own mex.h, which
  % must not hide the host's: they are copied into a folder of their own.
  helpers = tempname();
  mkdir(helpers);
  cleanup = onCleanup(@() remove_folder(helpers));
  for k = 1:numel(list.helpers)
    copyfile(fullfile(root, list.helpers{k}), helpers);
  end

  flags = {['-I' helpers]};
  if is_octave
    % Octave's mex puts the plug-in's name before every message; the shim
    % drops a copy of it that a message already carries.
    flags{end + 1} = ['-Wp,-include,' fullfile(root, 'host', 'octave', 'octave_compat.h')];
  else
    % The gateways read complex parts with mxGetPi (separate-complex API).
    flags = [flags, {'-R2017b', 'CXXFLAGS=$CXXFLAGS -std=c++17'}];
  end

  % Each kernel is compiled once, into the scratch folder, and linked into
  % every plug-in that uses it. Octave's mkoctfile leaves object files in
  % the current folder: work there.
  here = pwd();
  back = onCleanup(@() cd(here));
  cd(helpers);
  objext = '.o';
  if ispc() && ~is_octave
    objext = '.obj';
  end
  kernels = fieldnames(list.kernels);
  objects = struct();
  for k = 1:numel(kernels)
    kern = list.kernels.(kernels{k});
    objdir = fullfile(helpers, kern.dir);
    if ~exist(objdir, 'dir')
      mkdir(objdir);
    end
    cd(objdir);
    files = {};
    for s = 1:numel(kern.sources)
      source = fullfile(root, kern.dir, kern.sources{s});
      includes = [{['-I' fullfile(root, kern.dir)]}, kernel_includes(list, root, kern.uses)];
      fprintf('compiling %s\n', fullfile(kern.dir, kern.sources{s}));
      if is_octave
        mex('-c', flags{:}, includes{:}, source);
      else
        mex('-c', flags{:}, includes{:}, '-outdir', objdir, source);
      end
      [~, base] = fileparts(kern.sources{s});
      files{end + 1} = fullfile(objdir, [base objext]);
    end
    objects.(kernels{k}) = files;
  end
  cd(helpers);

  names = fieldnames(list.plugins);
  for k = 1:numel(names)
    name = names{k};
    p = list.plugins.(name);
    used = kernels_used(list, p.uses);
    inputs = {fullfile(root, p.dir, 'gateways', [name '_mex.cpp'])};
    for u = 1:numel(used)
      inputs = [inputs, objects.(used{u})];
    end
    includes = [{['-I' fullfile(root, p.dir)]}, kernel_includes(list, root, p.uses)];
    fprintf('building %s\n', name);
    if is_octave
      out = {'-o', fullfile(outdir, [name '.' mexext()])};
    else
      out = {'-outdir', outdir, '-output', name};
    end
    mex(flags{:}, includes{:}, out{:}, inputs{:});
    help_file = fullfile(root, p.dir, 'help', [name '.m']);
    if ~strcmp(fullfile(root, p.dir, 'help'), outdir)
      copyfile(help_file, outdir);
    end
  end
  copyfile(fullfile(root, 'docs', 'octave', 'Contents.m'), outdir);
  if ~strcmp(outdir, fullfile(root, 'optim'))
    copyfile(fullfile(root, 'optim', 'direct.m'), outdir);
  end
  fprintf('built %d plug-ins into %s\n', numel(names), outdir);
end

function list = read_list(file)
  % plugins.txt: "helpers DIR FILE...", "kernel NAME DIR SOURCE... [: USES...]",
  % "plugin NAME DIR [: USES...]"; "#" starts a comment line.
  list.helpers = {};
  list.kernels = struct();
  list.plugins = struct();
  text = fileread(file);
  lines = regexp(text, '\r?\n', 'split');
  for k = 1:numel(lines)
    line = strtrim(lines{k});
    if isempty(line) || line(1) == '#'
      continue;
    end
    words = regexp(line, '\s+', 'split');
    colon = find(strcmp(words, ':'), 1);
    uses = {};
    if ~isempty(colon)
      uses = words(colon + 1:end);
      words = words(1:colon - 1);
    end
    switch words{1}
      case 'helpers'
        for f = 3:numel(words)
          list.helpers{end + 1} = fullfile(words{2}, words{f});
        end
      case 'kernel'
        list.kernels.(words{2}) = struct('dir', words{3}, 'sources', {words(4:end)}, 'uses', {uses});
      case 'plugin'
        list.plugins.(words{2}) = struct('dir', words{3}, 'uses', {uses});
    end
  end
end

function names = kernels_used(list, uses)
  % The kernels named and, recursively, those they use, each once.
  names = {};
  pending = uses;
  while ~isempty(pending)
    u = pending{1};
    pending(1) = [];
    if strcmp(u, 'mex') || any(strcmp(names, u))
      continue;
    end
    names{end + 1} = u;
    pending = [pending, list.kernels.(u).uses];
  end
end

function p = absolute(folder)
  here = pwd();
  cd(folder);
  p = pwd();
  cd(here);
end

function flags = kernel_includes(list, root, uses)
  % -I for the folder of every kernel used, directly or through another.
  flags = {};
  used = kernels_used(list, uses);
  for u = 1:numel(used)
    flags{end + 1} = ['-I' fullfile(root, list.kernels.(used{u}).dir)];
  end
  flags = unique(flags);
end

function remove_folder(folder)
  if exist(folder, 'dir')
    rmpath_quiet = warning('off', 'all');
    rmdir(folder, 's');
    warning(rmpath_quiet);
  end
end
