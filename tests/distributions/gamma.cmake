# Tests of the gamma side of the distribution library and its plug-ins.
add_gtest(gamma_library_test
  SOURCES gamma_foundations_test.cpp incgamma_test.cpp gamma_family_test.cpp noncentral_chi2_test.cpp
  LIBRARIES distgamma)

add_gtest(gamma_plugins_test SOURCES gamma_plugins_test.cpp LIBRARIES distgamma)
target_include_directories(gamma_plugins_test PRIVATE ${CMAKE_SOURCE_DIR}/tools/accuracy)
mextoolbox_plugins(_gamma_side SUBSYSTEM distributions USES distgamma)
add_dependencies(gamma_plugins_test ${_gamma_side})

# The gamma, chi-square and Poisson kernels and plug-ins (gamma_functions.hpp).
add_gtest(gamma_functions_test SOURCES gamma_functions_test.cpp LIBRARIES distgamma_functions)
mextoolbox_plugins(_gamma_functions SUBSYSTEM distributions USES distgamma_functions)
add_dependencies(gamma_functions_test ${_gamma_functions})
