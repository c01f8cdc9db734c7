# Tests of the full-precision noncentral chi-square and F functions.
add_gtest(noncentral_functions_test SOURCES noncentral_functions_test.cpp LIBRARIES distnoncentral)
