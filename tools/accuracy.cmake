# Accuracy commands: each prints its section of docs/accuracy.md from the
# committed reference grids, calling the plug-ins through the host.

# Accuracy of the gamma-side plug-ins against the reference grids (docs/accuracy.md).
add_executable(gamma_accuracy ${CMAKE_SOURCE_DIR}/tools/accuracy/gamma_accuracy.cpp)
target_include_directories(gamma_accuracy PRIVATE ${CMAKE_SOURCE_DIR}/tools/accuracy)
target_link_libraries(gamma_accuracy PRIVATE mexhost)
target_compile_definitions(gamma_accuracy PRIVATE
  GAMMA_ACCURACY_DATA_DIR="${CMAKE_SOURCE_DIR}/tests/data" MEX_PLUGIN_DIR="${MEX_PLUGIN_DIR}")
mextoolbox_plugins(_gamma_side SUBSYSTEM distributions USES distgamma)
add_dependencies(gamma_accuracy ${_gamma_side})

# Accuracy of the beta-side plug-ins against the reference grids (docs/accuracy.md).
add_executable(beta_accuracy ${CMAKE_SOURCE_DIR}/tools/accuracy/beta_accuracy.cpp)
target_include_directories(beta_accuracy PRIVATE ${CMAKE_SOURCE_DIR}/tools/accuracy)
target_link_libraries(beta_accuracy PRIVATE mexhost)
target_compile_definitions(beta_accuracy PRIVATE
  BETA_ACCURACY_DATA_DIR="${CMAKE_SOURCE_DIR}/tests/data" MEX_PLUGIN_DIR="${MEX_PLUGIN_DIR}")
mextoolbox_plugins(_beta_side SUBSYSTEM distributions USES distbeta)
add_dependencies(beta_accuracy ${_beta_side})

# The generator of tests/data/beta_noncentral_f_bits.txt (the library's
# noncentral F lower tails, bit for bit).
add_executable(gen_noncentral_f_bits ${CMAKE_SOURCE_DIR}/tools/refdata/gen_noncentral_f_bits.cpp)
target_link_libraries(gen_noncentral_f_bits PRIVATE distbeta)

# The gamma, chi-square and Poisson kernels beside Boost.Math on the
# distribution reference tables (docs/accuracy.md); built on request only.
add_executable(dist_vs_boost_gamma EXCLUDE_FROM_ALL ${CMAKE_SOURCE_DIR}/tools/accuracy/dist_vs_boost_gamma.cpp)
target_include_directories(dist_vs_boost_gamma PRIVATE ${CMAKE_SOURCE_DIR}/tests/distributions)
target_link_libraries(dist_vs_boost_gamma PRIVATE distgamma_functions)
target_compile_definitions(dist_vs_boost_gamma PRIVATE TEST_DATA_DIR="${CMAKE_SOURCE_DIR}/tests/data")

# The beta and F kernels beside Boost.Math on the mpmath tables
# (docs/accuracy.md); built on request only.
find_package(Boost QUIET)
if(Boost_FOUND)
  add_executable(dist_vs_boost_beta EXCLUDE_FROM_ALL ${CMAKE_SOURCE_DIR}/tools/accuracy/dist_vs_boost_beta.cpp)
  target_include_directories(dist_vs_boost_beta PRIVATE ${CMAKE_SOURCE_DIR}/tests/distributions)
  target_link_libraries(dist_vs_boost_beta PRIVATE distbeta_functions Boost::headers)
  target_compile_definitions(dist_vs_boost_beta PRIVATE DIST_TABLE_DIR="${CMAKE_SOURCE_DIR}/tests/data/dist")
  # The peer's F quantile, inlined here, trips GCC's maybe-uninitialized analysis.
  target_compile_options(dist_vs_boost_beta PRIVATE -Wno-maybe-uninitialized)
endif()

# The normal, Student t and negative binomial kernels beside Boost.Math on
# their reference tables (docs/accuracy.md); built on request only.
find_package(Boost QUIET)
if(Boost_FOUND)
  add_executable(dist_vs_boost_tnn EXCLUDE_FROM_ALL ${CMAKE_SOURCE_DIR}/tools/accuracy/dist_vs_boost_tnn.cpp)
  target_include_directories(dist_vs_boost_tnn PRIVATE ${CMAKE_SOURCE_DIR}/tests/distributions)
  target_link_libraries(dist_vs_boost_tnn PRIVATE diststudent distnegbinomial Boost::headers)
  target_compile_definitions(dist_vs_boost_tnn PRIVATE DIST_TABLE_DIR="${CMAKE_SOURCE_DIR}/tests/data/dist")
endif()
