# Result texts: display form, print_res, to_multipliers.
add_executable(texts_tests texts_test.cpp)
target_link_libraries(texts_tests PRIVATE quadratic::solver GTest::gtest_main quadratic_warnings)
gtest_discover_tests(texts_tests DISCOVERY_TIMEOUT 60)
