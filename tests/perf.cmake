# The fast paths of the number layers (small decimals, long products, small
# and long rationals) checked against the libraries' own results on seeded
# random operands: correctness tests, built as fast_path_tests. (The speed
# of those paths is measured in bench/.)
add_executable(fast_path_tests
  ${CMAKE_CURRENT_SOURCE_DIR}/product_test.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/small_test.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/small_rational_test.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/long_rational_test.cpp
)
target_include_directories(fast_path_tests PRIVATE ${PROJECT_SOURCE_DIR}/solver/src)
target_link_libraries(fast_path_tests PRIVATE quadratic::solver_internal PkgConfig::MPFR GTest::gtest_main quadratic_warnings)
gtest_discover_tests(fast_path_tests DISCOVERY_TIMEOUT 60)
