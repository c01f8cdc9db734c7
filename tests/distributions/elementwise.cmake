# The frame of the plug-ins that are element-wise over every argument.
add_gtest(elementwise_gateway_test SOURCES elementwise_gateway_test.cpp LIBRARIES distnormal)
target_link_libraries(elementwise_gateway_test PRIVATE ${CMAKE_DL_LIBS})
add_dependencies(elementwise_gateway_test normal_cdf)
