# Tests of the full-precision noncentral chi-square and F functions.
add_gtest(noncentral_functions_test SOURCES noncentral_functions_test.cpp LIBRARIES distnoncentral)

# Our errors beside Boost.Math's on the same table rows (docs/accuracy.md);
# built on request: cmake --build build --target dist_vs_boost_noncentral.
find_package(Boost QUIET)
if(Boost_FOUND)
  add_executable(dist_vs_boost_noncentral EXCLUDE_FROM_ALL ${CMAKE_SOURCE_DIR}/tools/accuracy/dist_vs_boost_noncentral.cpp)
  target_include_directories(dist_vs_boost_noncentral PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(dist_vs_boost_noncentral PRIVATE distnoncentral Boost::headers)
  target_compile_definitions(dist_vs_boost_noncentral PRIVATE TEST_DATA_DIR="${TEST_DATA_DIR}")
endif()
