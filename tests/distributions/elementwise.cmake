# The frame of the plug-ins that are element-wise over every argument.
add_gtest(elementwise_gateway_test SOURCES elementwise_gateway_test.cpp LIBRARIES distnormal)
target_link_libraries(elementwise_gateway_test PRIVATE ${CMAKE_DL_LIBS})
add_dependencies(elementwise_gateway_test normal_cdf)

# Every plug-in that exports its element-wise kernel.
mextoolbox_plugins(_ufuncs UFUNC)
list(JOIN _ufuncs "," _ufunc_list)
add_gtest(ufunc_plugins_test SOURCES ufunc_plugins_test.cpp)
target_compile_definitions(ufunc_plugins_test PRIVATE UFUNC_PLUGINS="${_ufunc_list}")
target_link_libraries(ufunc_plugins_test PRIVATE ${CMAKE_DL_LIBS})
add_dependencies(ufunc_plugins_test ${_ufuncs})
