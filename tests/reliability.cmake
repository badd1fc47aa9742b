# Reliability: differential tests against exact arithmetic, the fuzz
# targets' seed corpora replayed as tests, hostile inputs and faults.

add_executable(differential_tests differential_test.cpp long_operand_test.cpp)
target_include_directories(differential_tests PRIVATE ${PROJECT_SOURCE_DIR}/solver/src)
target_link_libraries(differential_tests PRIVATE quadratic::solver_internal PkgConfig::GMPXX PkgConfig::GMP
  GTest::gtest_main quadratic_warnings)
gtest_discover_tests(differential_tests DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)

# The fuzz targets built with a replay main: every seed input runs as a
# test (also in the sanitizer build). fuzz/CMakeLists.txt builds the same
# targets with libFuzzer.
set(QUADRATIC_FUZZ_TARGETS dec_reader frc_reader line)
foreach(target IN LISTS QUADRATIC_FUZZ_TARGETS)
  add_executable(fuzz_replay_${target} ${PROJECT_SOURCE_DIR}/fuzz/${target}.cpp ${PROJECT_SOURCE_DIR}/fuzz/replay.cpp)
  target_include_directories(fuzz_replay_${target} PRIVATE ${PROJECT_SOURCE_DIR}/solver/src ${CMAKE_CURRENT_SOURCE_DIR})
  # g++ 12 at -O3 warns falsely about overlapping copies inside std::string's
  # concatenation (GCC bug 105651) in these targets' string building.
  target_compile_options(fuzz_replay_${target} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-restrict>)
  target_link_libraries(fuzz_replay_${target} PRIVATE quadratic::console quadratic::solver_internal PkgConfig::GMPXX
    PkgConfig::GMP quadratic_warnings)
  add_test(NAME fuzz_seeds.${target}
    COMMAND fuzz_replay_${target} ${PROJECT_SOURCE_DIR}/fuzz/corpus/${target})
endforeach()

# Hostile inputs and faults through the built program: every row must give
# its answer; time and memory are reported (also into hostile_inputs.txt in
# the build directory), and only the per-row watchdog fails on time.
add_test(NAME hostile_inputs COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/hostile_inputs.sh $<TARGET_FILE:quadratic>)
set_tests_properties(hostile_inputs PROPERTIES TIMEOUT 1500
  ENVIRONMENT "QUADRATIC_HOSTILE_REPORT=${CMAKE_BINARY_DIR}/hostile_inputs.txt")
