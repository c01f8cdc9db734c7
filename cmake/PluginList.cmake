# Reads plugins.json, the manifest of the plug-ins (Manifest.cmake), and
# builds what it lists.
#
# add_listed_plugins(<dir>): in <dir>/CMakeLists.txt, the kernel libraries
# and plug-ins of the subsystem <dir>.
# mextoolbox_plugins(<var> [SUBSYSTEM <dir>] [USES <kernel>...] [KIND <kind>] [UFUNC]):
# plug-in names from the manifest, e.g. for add_dependencies lists.
# mextoolbox_stage_helpers(<dir>): copies the gateway helpers into <dir>.
include(${CMAKE_CURRENT_LIST_DIR}/Manifest.cmake)
manifest_load(${CMAKE_SOURCE_DIR})
set_property(DIRECTORY ${CMAKE_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${MANIFEST_FILE})

# The gateway helper headers (mex_args.hpp, size_arith.hpp, the lane layer
# lanes.hpp, the thread pool pool.hpp) staged in a directory of their own, as the MATLAB build script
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
  find_package(Threads REQUIRED)
  target_link_libraries(plugin_helpers INTERFACE Threads::Threads)
endfunction()

function(_listed_libraries out)
  set(libs)
  foreach(use IN LISTS ARGN)
    if(use STREQUAL "mex")
      list(APPEND libs mexhost)
    else()
      list(APPEND libs ${use})
    endif()
  endforeach()
  set(${out} ${libs} PARENT_SCOPE)
endfunction()

# Each plug-in is built from <dir>/gateways/<name>_mex.cpp and the kernels it
# uses; in the Octave build its help text <dir>/help/<name>.m and the
# subsystem's drivers go beside it.
function(add_listed_plugins dir)
  if(NOT dir IN_LIST MANIFEST_SUBSYSTEMS)
    message(FATAL_ERROR "plugins.json lists no subsystem ${dir}")
  endif()
  _plugin_helpers_target()
  foreach(k IN LISTS MANIFEST_${dir}_KERNELS)
    add_kernel_library(${k} ${MANIFEST_KERNEL_${k}_SOURCES})
    _listed_libraries(libs ${MANIFEST_KERNEL_${k}_USES})
    target_link_libraries(${k} PUBLIC plugin_helpers ${libs})
  endforeach()
  foreach(p IN LISTS MANIFEST_${dir}_PLUGINS)
    # The helpers too, for a gateway that needs no kernel.
    _listed_libraries(libs ${MANIFEST_PLUGIN_${p}_USES})
    add_mex_plugin(${p} SOURCES gateways/${p}_mex.cpp LIBRARIES ${libs} plugin_helpers)
    if(MEXTOOLBOX_OCTAVE)
      configure_file(help/${p}.m ${MEX_PLUGIN_DIR}/${p}.m COPYONLY)
    endif()
  endforeach()
  if(MEXTOOLBOX_OCTAVE)
    foreach(d IN LISTS MANIFEST_${dir}_DRIVERS)
      configure_file(${d}.m ${MEX_PLUGIN_DIR}/${d}.m COPYONLY)
    endforeach()
  endif()
endfunction()

function(mextoolbox_plugins out)
  manifest_plugins(names ${ARGN})
  set(${out} ${names} PARENT_SCOPE)
endfunction()

function(mextoolbox_stage_helpers dir)
  foreach(helper IN LISTS MANIFEST_HELPERS)
    get_filename_component(name ${helper} NAME)
    configure_file(${CMAKE_SOURCE_DIR}/${helper} ${dir}/${name} COPYONLY)
  endforeach()
endfunction()

# The Octave toolbox directory's contents page, made from the manifest.
if(MEXTOOLBOX_OCTAVE)
  manifest_contents_m(_contents)
  manifest_write(${MEX_PLUGIN_DIR}/Contents.m "${_contents}")
endif()
