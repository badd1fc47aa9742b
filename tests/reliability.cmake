# Reliability: differential tests against exact arithmetic, the fuzz
# targets' seed corpora replayed as tests, hostile inputs and faults.

add_executable(differential_tests differential_test.cpp)
target_include_directories(differential_tests PRIVATE ${PROJECT_SOURCE_DIR}/solver/src)
target_link_libraries(differential_tests PRIVATE quadratic::solver_static PkgConfig::GMPXX PkgConfig::GMP
  GTest::gtest_main quadratic_warnings)
gtest_discover_tests(differential_tests DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
