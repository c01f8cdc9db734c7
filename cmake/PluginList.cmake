# Reads plugins.txt, the one list of plug-ins and their sources (see the
# comment at its top), and builds what it lists.
#
# add_listed_plugins(<dir>): in <dir>/CMakeLists.txt, the kernel libraries
# and plug-ins the list places in <dir>.
# mextoolbox_plugin_names(<var>): every plug-in name, in list order.
# mextoolbox_gateway_helpers(<var>): the gateway helper headers (full paths).
# mextoolbox_stage_helpers(<dir>): copies them into <dir>.
set(MEXTOOLBOX_PLUGIN_LIST ${CMAKE_SOURCE_DIR}/plugins.txt)
set_property(DIRECTORY ${CMAKE_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${MEXTOOLBOX_PLUGIN_LIST})

include(${CMAKE_CURRENT_LIST_DIR}/PluginListEntries.cmake)

# The gateway helper headers (mex_args.hpp, size_arith.hpp, the lane layer
# lanes.hpp) staged in a directory of their own, as the MATLAB build script
# and the Octave package stage them, so that kernels find them without our
# mex.h on their include path. Vectors passed by value inside the always
# inlined lane code make GCC note an ABI change that never applies.
function(_plugin_helpers_target)
  if(TARGET plugin_helpers)
    return()
  endif()
  set(stage ${CMAKE_BINARY_DIR}/plugin_helpers)
  mextoolbox_stage_helpers(${stage})
  add_library(plugin_helpers INTERFACE)
  target_include_directories(plugin_helpers INTERFACE ${stage})
  target_compile_options(plugin_helpers INTERFACE -Wno-psabi)
endfunction()

function(add_listed_plugins dir)
  _plugin_helpers_target()
  _plugin_list_entries(${MEXTOOLBOX_PLUGIN_LIST} entries)
  set(count 0)
  foreach(entry IN LISTS entries)
    _plugin_entry_words("${entry}")
    if(_kind STREQUAL "kernel" OR _kind STREQUAL "plugin")
      list(GET _words 1 name)
      list(GET _words 2 where)
      if(NOT where STREQUAL dir)
        continue()
      endif()
      set(libs)
      foreach(use IN LISTS _uses)
        if(use STREQUAL "mex")
          list(APPEND libs mexhost)
        else()
          list(APPEND libs ${use})
        endif()
      endforeach()
      if(_kind STREQUAL "kernel")
        list(SUBLIST _words 3 -1 sources)
        add_kernel_library(${name} ${sources})
        target_link_libraries(${name} PUBLIC plugin_helpers)
        if(libs)
          target_link_libraries(${name} PUBLIC ${libs})
        endif()
      else()
        add_mex_plugin(${name} SOURCES gateways/${name}_mex.cpp LIBRARIES ${libs})
      endif()
      math(EXPR count "${count} + 1")
    endif()
  endforeach()
  if(count EQUAL 0)
    message(FATAL_ERROR "plugins.txt lists nothing in ${dir}")
  endif()
endfunction()

function(mextoolbox_plugin_names out)
  _plugin_list_entries(${MEXTOOLBOX_PLUGIN_LIST} entries)
  set(names)
  foreach(entry IN LISTS entries)
    _plugin_entry_words("${entry}")
    if(_kind STREQUAL "plugin")
      list(GET _words 1 name)
      list(APPEND names ${name})
    endif()
  endforeach()
  set(${out} ${names} PARENT_SCOPE)
endfunction()

function(mextoolbox_gateway_helpers out)
  _plugin_list_helper_files(${MEXTOOLBOX_PLUGIN_LIST} ${CMAKE_SOURCE_DIR} files)
  set(${out} ${files} PARENT_SCOPE)
endfunction()

function(mextoolbox_stage_helpers dir)
  mextoolbox_gateway_helpers(helpers)
  foreach(helper IN LISTS helpers)
    get_filename_component(helper_name ${helper} NAME)
    configure_file(${helper} ${dir}/${helper_name} COPYONLY)
  endforeach()
endfunction()
