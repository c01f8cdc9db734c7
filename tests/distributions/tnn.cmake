# Kernels of the normal, Student t and negative binomial plug-ins against their
# reference tables.
add_gtest(tnn_kernels_test SOURCES tnn_kernels_test.cpp LIBRARIES distnormal diststudent distnegbinomial)
