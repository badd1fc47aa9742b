# The General Decimal Arithmetic test cases run through the decimal layer.
# They live beside the clone; QUADRATIC_DECTEST_DIR in the environment
# overrides the folder when the test runs.
cmake_path(SET quadratic_dectest_default NORMALIZE "${PROJECT_SOURCE_DIR}/../shared/dectest")
set(QUADRATIC_DECTEST_DIR "${quadratic_dectest_default}"
    CACHE PATH "Folder of the General Decimal Arithmetic *.decTest files")

add_executable(conformance_test conformance_test.cpp)
target_include_directories(conformance_test PRIVATE ${PROJECT_SOURCE_DIR}/solver/src)
target_compile_definitions(conformance_test PRIVATE QUADRATIC_DECTEST_DEFAULT_DIR="${QUADRATIC_DECTEST_DIR}")
target_link_libraries(conformance_test PRIVATE quadratic::solver_internal GTest::gtest_main quadratic_warnings)
gtest_discover_tests(conformance_test DISCOVERY_TIMEOUT 60)
if(NOT IS_DIRECTORY "${QUADRATIC_DECTEST_DIR}")
  message(STATUS "GeneralDecimalArithmetic: its test cases are not in ${QUADRATIC_DECTEST_DIR} (they stay outside the "
    "source package); the test will say it skipped, unless QUADRATIC_DECTEST_DIR names their folder when it runs")
endif()
