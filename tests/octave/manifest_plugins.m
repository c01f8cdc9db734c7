function [names, help_files, drivers] = manifest_plugins(root)
  % The plug-ins of the manifest root/plugins.json in its order, the paths
  % of their help texts, and the paths of the subsystems' drivers.
  m = jsondecode(fileread(fullfile(root, 'plugins.json')));
  names = {};
  help_files = {};
  drivers = {};
  subsystems = as_cell(m.subsystems);
  for s = 1:numel(subsystems)
    sub = subsystems{s};
    plugins = as_cell(sub.plugins);
    for k = 1:numel(plugins)
      names{end + 1} = plugins{k}.name;
      help_files{end + 1} = fullfile(root, sub.dir, 'help', [plugins{k}.name '.m']);
    end
    if isfield(sub, 'drivers')
      found = as_cell(sub.drivers);
      for k = 1:numel(found)
        drivers{end + 1} = fullfile(root, sub.dir, [found{k}.name '.m']);
      end
    end
  end
end

function c = as_cell(v)
  if isstruct(v)
    c = num2cell(v);
  else
    c = v;
  end
end
