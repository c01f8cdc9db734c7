# cmake -DROOT=<repository root> [-DPRINT_USED=ON] -P CheckMexApi.cmake
#
# The plug-in sources (every gateway and kernel source plugins.json names,
# the gateway helpers, and the headers they include) build with any host's
# mex:
#  - they call only the documented C MEX API (the names below; mx*, mex*
#    and mw* identifiers outside it are refused), and docs/matlab.md lists
#    exactly the API names they use, in its section "The C MEX API the
#    plug-ins use";
#  - their quoted includes are "mex.h", the gateway helpers or headers of
#    the plug-in directories (which are then checked too): nothing of this
#    project's host library (mexhost.hpp, host/src);
#  - their system includes are the standard C and C++ headers, the x86
#    intrinsics header used by the vectorised kernels, or <pthread.h> for
#    the thread pool's fork handler.
cmake_minimum_required(VERSION 3.19)
if(NOT ROOT)
  message(FATAL_ERROR "usage: cmake -DROOT=<repository root> -P CheckMexApi.cmake")
endif()

# The documented C Matrix and C MEX API (types, constants and functions).
set(documented
  mxArray mxChar mxLogical mxClassID mxComplexity mxREAL mxCOMPLEX
  mxUNKNOWN_CLASS mxCELL_CLASS mxSTRUCT_CLASS mxLOGICAL_CLASS mxCHAR_CLASS mxVOID_CLASS
  mxDOUBLE_CLASS mxSINGLE_CLASS mxINT8_CLASS mxUINT8_CLASS mxINT16_CLASS mxUINT16_CLASS
  mxINT32_CLASS mxUINT32_CLASS mxINT64_CLASS mxUINT64_CLASS mxFUNCTION_CLASS
  mwSize mwIndex mwSignedIndex
  mxArrayToString mxCalloc mxMalloc mxRealloc mxFree
  mxCreateCellArray mxCreateCellMatrix mxCreateCharArray mxCreateCharMatrixFromStrings
  mxCreateDoubleMatrix mxCreateDoubleScalar mxCreateLogicalArray mxCreateLogicalMatrix
  mxCreateLogicalScalar mxCreateNumericArray mxCreateNumericMatrix mxCreateSparse
  mxCreateSparseLogicalMatrix mxCreateString mxCreateStructArray mxCreateStructMatrix
  mxDestroyArray mxDuplicateArray
  mxGetCell mxGetClassID mxGetClassName mxGetData mxGetDimensions mxGetElementSize mxGetEps
  mxGetField mxGetFieldByNumber mxGetImagData mxGetInf mxGetIr mxGetJc mxGetLogicals mxGetM
  mxGetN mxGetNaN mxGetNumberOfDimensions mxGetNumberOfElements mxGetNumberOfFields mxGetNzmax
  mxGetPi mxGetPr mxGetScalar mxGetString
  mxIsCell mxIsChar mxIsClass mxIsComplex mxIsDouble mxIsEmpty mxIsFinite mxIsFunctionHandle
  mxIsInf mxIsInt8 mxIsInt16 mxIsInt32 mxIsInt64 mxIsLogical mxIsNaN mxIsNumeric mxIsScalar
  mxIsSingle mxIsSparse mxIsStruct mxIsUint8 mxIsUint16 mxIsUint32 mxIsUint64
  mxSetCell mxSetData mxSetDimensions mxSetField mxSetImagData mxSetIr mxSetJc mxSetM mxSetN
  mxSetNzmax mxSetPi mxSetPr
  mexFunction mexErrMsgTxt mexErrMsgIdAndTxt mexWarnMsgTxt mexWarnMsgIdAndTxt mexPrintf
  mexCallMATLAB mexCallMATLABWithTrap mexEvalString mexFunctionName mexGetVariable
  mexGetVariablePtr mexPutVariable mexIsLocked mexLock mexUnlock mexMakeArrayPersistent
  mexMakeMemoryPersistent mexAtExit)

set(std_headers
  algorithm array atomic bitset cassert cctype cerrno cfenv cfloat chrono cinttypes climits
  cmath complex condition_variable cstdarg cstddef cstdint cstdio cstdlib cstring ctime deque exception
  fstream functional initializer_list iterator limits list map memory mutex new numeric optional
  random set sstream stdexcept string string_view thread tuple type_traits unordered_map
  unordered_set utility vector
  # C headers of the plain-C interface headers (mex_elementwise.h).
  stddef.h
  # POSIX, for the thread pool's fork handler (parallel/pool.hpp).
  pthread.h
  emmintrin.h immintrin.h)

# The files: the gateways and kernel sources of the list, the gateway
# helpers, and every header they include from the plug-in directories.
include(${CMAKE_CURRENT_LIST_DIR}/Manifest.cmake)
manifest_load(${ROOT})
set(files)
foreach(h IN LISTS MANIFEST_HELPERS)
  list(APPEND files ${ROOT}/${h})
endforeach()
set(header_dirs)
foreach(dir IN LISTS MANIFEST_SUBSYSTEMS)
  list(APPEND header_dirs ${ROOT}/${dir})
endforeach()
foreach(k IN LISTS MANIFEST_KERNELS)
  foreach(src IN LISTS MANIFEST_KERNEL_${k}_SOURCES)
    list(APPEND files ${ROOT}/${MANIFEST_KERNEL_${k}_DIR}/${src})
  endforeach()
endforeach()
foreach(p IN LISTS MANIFEST_PLUGINS)
  list(APPEND files ${ROOT}/${MANIFEST_PLUGIN_${p}_DIR}/gateways/${p}_mex.cpp)
endforeach()
list(REMOVE_DUPLICATES header_dirs)
set(helper_files ${files})

set(problems)
set(used)
set(pending ${files})
set(seen)
while(pending)
  list(POP_FRONT pending f)
  list(FIND seen ${f} at)
  if(NOT at EQUAL -1)
    continue()
  endif()
  list(APPEND seen ${f})
  get_filename_component(fdir ${f} DIRECTORY)
  file(READ ${f} text)
  file(RELATIVE_PATH rel ${ROOT} ${f})
  # Comments say what they like: only code counts. (Semicolons would split
  # the text as a CMake list.)
  string(REPLACE ";" " " text "${text}")
  string(REPLACE "[" " " text "${text}")
  string(REPLACE "]" " " text "${text}")
  string(REGEX REPLACE "/\\*([^*]|\\*+[^*/])*\\*+/" " " code "${text}")
  string(REGEX REPLACE "//[^\n]*" "" code "${code}")
  string(REGEX MATCHALL "#[ \t]*include[ \t]*[<\"][^>\"]+[>\"]" includes "${code}")
  foreach(inc IN LISTS includes)
    string(REGEX REPLACE "#[ \t]*include[ \t]*" "" inc "${inc}")
    string(SUBSTRING "${inc}" 1 -1 name)
    string(REGEX REPLACE "[>\"]$" "" name "${name}")
    if(inc MATCHES "^<")
      list(FIND std_headers "${name}" at)
      if(at EQUAL -1)
        list(APPEND problems "${rel}: includes <${name}>, not a standard header")
      endif()
    elseif(NOT name STREQUAL "mex.h")
      # Found beside the including file, among the helpers, or in a
      # directory of plug-in sources; anything else is outside them.
      set(found)
      foreach(d IN LISTS fdir header_dirs)
        if(NOT found AND EXISTS ${d}/${name})
          set(found ${d}/${name})
        endif()
      endforeach()
      foreach(h IN LISTS helper_files)
        get_filename_component(hn ${h} NAME)
        if(hn STREQUAL name)
          set(found ${h})
        endif()
      endforeach()
      if(found)
        list(APPEND pending ${found})
      else()
        list(APPEND problems "${rel}: includes \"${name}\", outside the plug-in sources")
      endif()
    endif()
  endforeach()
  # A string literal may hold any text.
  string(REGEX REPLACE "\"([^\"\\\\\n]|\\\\.)*\"" "\"\"" code "${code}")
  string(REGEX MATCHALL "(^|[^A-Za-z0-9_])(mx|mex|mw)[A-Z][A-Za-z0-9_]*" names "${code}")
  foreach(n IN LISTS names)
    string(REGEX REPLACE "^[^A-Za-z0-9_]" "" n "${n}")
    list(FIND documented "${n}" at)
    if(at EQUAL -1)
      list(APPEND problems "${rel}: ${n} is not part of the documented C MEX API")
    else()
      list(APPEND used ${n})
    endif()
  endforeach()
endwhile()
set(files ${seen})
list(REMOVE_DUPLICATES used)
list(SORT used)
if(PRINT_USED)
  # cmake -DROOT=... -DPRINT_USED=ON -P CheckMexApi.cmake: the names used,
  # for the list in docs/matlab.md.
  list(JOIN used " " text)
  message("${text}")
  return()
endif()

# The list in docs/matlab.md: names in backticks in its API section.
file(READ ${ROOT}/docs/matlab.md doc)
string(FIND "${doc}" "## The C MEX API the plug-ins use" start)
if(start EQUAL -1)
  list(APPEND problems "docs/matlab.md has no section \"The C MEX API the plug-ins use\"")
  set(listed)
else()
  string(SUBSTRING "${doc}" ${start} -1 section)
  string(SUBSTRING "${section}" 3 -1 rest)
  string(FIND "${rest}" "\n## " next)
  if(NOT next EQUAL -1)
    string(SUBSTRING "${rest}" 0 ${next} section)
  endif()
  string(REGEX MATCHALL "`(mx|mex|mw)[A-Z][A-Za-z0-9_]*`" listed "${section}")
  string(REPLACE "`" "" listed "${listed}")
  list(REMOVE_DUPLICATES listed)
endif()
foreach(n IN LISTS used)
  list(FIND listed ${n} at)
  if(at EQUAL -1)
    list(APPEND problems "${n} is used but not listed in docs/matlab.md")
  endif()
endforeach()
foreach(n IN LISTS listed)
  list(FIND used ${n} at)
  if(at EQUAL -1)
    list(APPEND problems "${n} is listed in docs/matlab.md but not used")
  endif()
endforeach()

list(LENGTH files nfiles)
list(LENGTH used nused)
if(problems)
  list(JOIN problems "\n  " text)
  message(FATAL_ERROR "plug-in sources outside the C MEX API:\n  ${text}")
endif()
message(STATUS "${nfiles} plug-in source files use ${nused} names of the documented C MEX API, all listed in docs/matlab.md")
