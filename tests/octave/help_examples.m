% Every example in every help file runs as written in GNU Octave: the
% help texts of the manifest's plug-ins (<subsystem>/help/<name>.m) and
% drivers (direct.m), and the worked 2-D Chebyshev fit of docs/approx.md.
% Usage: octave-cli help_examples.m <repository root> <Octave toolbox dir>
% Ends with the line "N passed, M failed"; exits with status 1 on failure.
1;

function code = example_of(file)
  % The code lines after "%   Example" up to "%   See also" (or the end of
  % the leading comment block), without their comment marks.
  lines = strsplit(fileread(file), "\n");
  code = {};
  inside = false;
  for k = 1:numel(lines)
    line = lines{k};
    if isempty(line) || line(1) ~= '%'
      if inside, break; end
      continue;
    end
    if ~isempty(regexp(line, '^%   Example', 'once'))
      inside = true;
      continue;
    end
    if inside
      if ~isempty(regexp(line, '^%   See also', 'once')), break; end
      % Code is indented by five spaces; text at three spaces describes it.
      if ~isempty(regexp(line, '^%   \S', 'once')), continue; end
      code{end + 1} = line(2:end);
    end
  end
  code = strjoin(code, "\n");
end

function code = fenced_block_after(file, heading)
  % The first ```octave block after the heading line.
  text = fileread(file);
  at = strfind(text, heading);
  code = '';
  if isempty(at), return; end
  rest = text(at(1):end);
  tokens = regexp(rest, '```octave\n(.*?)```', 'tokens', 'once');
  if ~isempty(tokens), code = tokens{1}; end
end

function message = run_example(code)
  % Runs code in a workspace of its own; '' when it ran.
  message = '';
  try
    evalc(code);
  catch err
    message = err.message;
  end
end

args = argv();
root = args{1};
toolbox = args{2};
if ~exist(fullfile(toolbox, 'gausscum.mex'), 'file')
  printf('%s holds no plug-ins: run scripts/build-octave.sh first\n', toolbox);
  exit(77);
end
warning('off', 'all');
addpath(toolbox);

addpath(fullfile(root, 'tests', 'octave'));
[~, help_files, drivers] = manifest_plugins(root);
files = [help_files, drivers];

passed = 0;
failed = 0;
for k = 1:numel(files)
  code = example_of(files{k});
  if isempty(strtrim(code))
    message = 'no example';
  else
    message = run_example(code);
  end
  if isempty(message)
    passed = passed + 1;
  else
    failed = failed + 1;
    printf('FAIL  %s: %s\n', files{k}, message);
  end
end

code = fenced_block_after(fullfile(root, 'docs', 'approx.md'), '## A worked 2-D Chebyshev fit');
message = 'block not found';
if ~isempty(code)
  message = run_example(code);
end
if isempty(message)
  passed = passed + 1;
else
  failed = failed + 1;
  printf('FAIL  docs/approx.md, worked 2-D fit: %s\n', message);
end

printf('%d passed, %d failed\n', passed, failed);
if failed > 0
  exit(1);
end
