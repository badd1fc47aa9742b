# The fast paths of the number layers, checked against the libraries' own
# results on random operands.
add_executable(perf_tests
  ${CMAKE_CURRENT_SOURCE_DIR}/product_test.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/small_test.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/small_rational_test.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/long_rational_test.cpp
)
target_include_directories(perf_tests PRIVATE ${PROJECT_SOURCE_DIR}/solver/src)
target_link_libraries(perf_tests PRIVATE quadratic::solver_internal PkgConfig::MPFR GTest::gtest_main quadratic_warnings)
gtest_discover_tests(perf_tests DISCOVERY_TIMEOUT 60)
