# Tests of the beta side of the distribution library and its plug-ins.
add_gtest(beta_library_test
  SOURCES incbeta_test.cpp beta_family_test.cpp noncentral_f_test.cpp
  LIBRARIES distbeta)

add_gtest(beta_plugins_test SOURCES beta_plugins_test.cpp LIBRARIES distbeta)
target_include_directories(beta_plugins_test PRIVATE ${CMAKE_SOURCE_DIR}/tools/accuracy)
mextoolbox_plugins(_beta_side SUBSYSTEM distributions USES distbeta)
add_dependencies(beta_plugins_test ${_beta_side})

# Column evaluations in vector lanes against the one-point functions.
add_gtest(cdf_lanes_test SOURCES cdf_lanes_test.cpp LIBRARIES distbeta)

# The beta and F distribution kernels against the mpmath tables.
add_gtest(beta_functions_test SOURCES beta_functions_test.cpp LIBRARIES distbeta_functions)
add_gtest(beta_functions_plugins_test SOURCES beta_functions_plugins_test.cpp LIBRARIES distbeta_functions)
mextoolbox_plugins(_beta_functions SUBSYSTEM distributions USES distbeta_functions)
add_dependencies(beta_functions_plugins_test ${_beta_functions})
