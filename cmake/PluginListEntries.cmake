# Reading plugins.txt (the format is described at its top), shared by the
# build (PluginList.cmake) and the API check run in script mode
# (CheckMexApi.cmake).

# _plugin_list_entries(<file> <var>): the entries of the list, one string per
# line with its words separated by "|" (a list of lists cannot nest).
function(_plugin_list_entries list_file out)
  file(STRINGS ${list_file} lines)
  set(entries)
  foreach(line IN LISTS lines)
    string(STRIP "${line}" line)
    if(line STREQUAL "" OR line MATCHES "^#")
      continue()
    endif()
    string(REGEX REPLACE "[ \t]+" "|" line "${line}")
    list(APPEND entries "${line}")
  endforeach()
  set(${out} ${entries} PARENT_SCOPE)
endfunction()

# Splits the words of an entry into those before ":" and the uses after it.
macro(_plugin_entry_words entry)
  string(REPLACE "|" ";" _words "${entry}")
  set(_uses)
  list(FIND _words ":" _colon)
  if(_colon GREATER -1)
    math(EXPR _after "${_colon} + 1")
    list(SUBLIST _words ${_after} -1 _uses)
    list(SUBLIST _words 0 ${_colon} _words)
  endif()
  list(GET _words 0 _kind)
endmacro()

# _plugin_list_helper_files(<file> <root> <var>): the files of the list's
# "helpers" entries, as full paths below <root>.
function(_plugin_list_helper_files list_file root out)
  _plugin_list_entries(${list_file} entries)
  set(files)
  foreach(entry IN LISTS entries)
    _plugin_entry_words("${entry}")
    if(_kind STREQUAL "helpers")
      list(GET _words 1 where)
      list(SUBLIST _words 2 -1 names)
      foreach(f IN LISTS names)
        list(APPEND files ${root}/${where}/${f})
      endforeach()
    endif()
  endforeach()
  set(${out} ${files} PARENT_SCOPE)
endfunction()
