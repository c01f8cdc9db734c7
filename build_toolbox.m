function build_toolbox(outdir)
% BUILD_TOOLBOX  Build every plug-in of the toolbox with this session's mex.
%
%   build_toolbox            builds next to this file
%   build_toolbox(outdir)    builds into the folder outdir (created if needed)
%
%   Reads plugins.json (next to this file), the manifest of the plug-ins and
%   of the sources each one is built from that the CMake build reads too,
%   compiles the shared kernel sources once (mex -c) and builds each plug-in
%   with the session's own mex command from its gateway and the kernels it
%   uses. The help files (<name>.m) and the drivers (direct.m) are copied
%   beside the compiled plug-ins and Contents.m is written there from the
%   manifest, so addpath(outdir) gives the whole toolbox with its help.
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

  list = read_manifest(fullfile(root, 'plugins.json'));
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
  % -Wno-psabi: no vector crosses a call (the lane code is inlined into its
  % entry points), so GCC's note on passing wide vectors by value does not
  % apply; without it GCC prints that note at every kernel.
  if is_octave
    % Octave's mex puts the plug-in's name before every message; the shim
    % drops a copy of it that a message already carries.
    flags = [flags, {['-Wp,-include,' fullfile(root, 'host', 'octave', 'octave_compat.h')], '-Wno-psabi'}];
  else
    % The gateways read complex parts with mxGetPi (separate-complex API).
    cxxflags = 'CXXFLAGS=$CXXFLAGS -std=c++17';
    if ~ispc()
      cxxflags = [cxxflags ' -Wno-psabi'];
    end
    flags = [flags, {'-R2017b', cxxflags}];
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
  for k = 1:numel(list.drivers)
    driver_dir = fullfile(root, list.drivers{k}.dir);
    if ~strcmp(driver_dir, outdir)
      copyfile(fullfile(driver_dir, [list.drivers{k}.name '.m']), outdir);
    end
  end
  write_contents(list, fullfile(outdir, 'Contents.m'));
  write_contents(list, fullfile(outdir, 'mextoolbox.m'));
  fprintf('built %d plug-ins into %s\n', numel(names), outdir);
end

function list = read_manifest(file)
  % plugins.json (README.md, "The plug-in manifest"): the gateway helpers,
  % and for each subsystem its kernels, plug-ins and drivers.
  m = jsondecode(fileread(file));
  list.helpers = {};
  list.kernels = struct();
  list.plugins = struct();
  list.drivers = {};
  list.subsystems = {};
  helpers = as_cell(m.helpers);
  for k = 1:numel(helpers)
    files = as_cell(helpers{k}.files);
    for f = 1:numel(files)
      list.helpers{end + 1} = fullfile(helpers{k}.dir, files{f});
    end
  end
  subsystems = as_cell(m.subsystems);
  for s = 1:numel(subsystems)
    sub = subsystems{s};
    entry = struct('dir', sub.dir, 'title', sub.title, 'plugins', {{}}, 'drivers', {{}});
    kernels = as_cell(sub.kernels);
    for k = 1:numel(kernels)
      list.kernels.(kernels{k}.name) = struct('dir', sub.dir, 'sources', {as_cell(kernels{k}.sources)}, ...
                                              'uses', {as_cell(kernels{k}.uses)});
    end
    plugins = as_cell(sub.plugins);
    for k = 1:numel(plugins)
      p = plugins{k};
      list.plugins.(p.name) = struct('dir', sub.dir, 'uses', {as_cell(p.uses)}, 'brief', p.brief);
      entry.plugins{end + 1} = p.name;
    end
    if isfield(sub, 'drivers')
      drivers = as_cell(sub.drivers);
      for k = 1:numel(drivers)
        list.drivers{end + 1} = struct('dir', sub.dir, 'name', drivers{k}.name, 'brief', drivers{k}.brief);
        entry.drivers{end + 1} = list.drivers{end};
      end
    end
    list.subsystems{end + 1} = entry;
  end
end

function c = as_cell(v)
  % A decoded JSON array as a row cell array (jsondecode gives a struct
  % array for objects of the same fields, a cell array otherwise, both as
  % columns, and [] when empty).
  if isempty(v)
    c = {};
  elseif isstruct(v)
    c = reshape(num2cell(v), 1, []);
  elseif ischar(v)
    c = {v};
  else
    c = reshape(v, 1, []);
  end
end

function write_contents(list, file)
  % The contents page (help Contents, and as mextoolbox.m help mextoolbox):
  % the plug-ins and drivers by subsystem, each with its brief text, as the
  % CMake build writes it.
  width = 20;
  names = fieldnames(list.plugins);
  for k = 1:numel(names)
    width = max(width, numel(names{k}));
  end
  for k = 1:numel(list.drivers)
    width = max(width, numel(list.drivers{k}.name));
  end
  pad = @(name) [name, repmat(' ', 1, width - numel(name))];
  text = sprintf('%% mextoolbox: compiled numerical routines\n');
  for s = 1:numel(list.subsystems)
    sub = list.subsystems{s};
    text = [text, sprintf('%%\n%% %s\n', sub.title)];
    for k = 1:numel(sub.plugins)
      text = [text, sprintf('%%   %s - %s\n', pad(sub.plugins{k}), list.plugins.(sub.plugins{k}).brief)];
    end
    for k = 1:numel(sub.drivers)
      text = [text, sprintf('%%   %s - %s\n', pad(sub.drivers{k}.name), sub.drivers{k}.brief)];
    end
  end
  text = [text, sprintf('%%\n%% Type "help <name>" for the calling forms, the errors and an example.\n')];
  fid = fopen(file, 'w');
  if fid < 0
    error('build_toolbox: cannot write %s', file);
  end
  fwrite(fid, text);
  fclose(fid);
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
