# The public header as its users meet it: alone, under strict warnings, with
# g++ and clang++ in C++17 and C++20, and its worked examples true.
set(header_tests ${PROJECT_SOURCE_DIR}/tests/header)
set(header_examples ${CMAKE_CURRENT_BINARY_DIR}/header/examples.cpp)
add_custom_command(OUTPUT ${header_examples}
  COMMAND bash ${header_tests}/examples.sh ${PROJECT_SOURCE_DIR}/solver/include/quadratic/solver.hpp ${header_examples}
  DEPENDS ${PROJECT_SOURCE_DIR}/solver/include/quadratic/solver.hpp ${header_tests}/examples.sh)
add_executable(header_examples ${header_examples})
target_link_libraries(header_examples PRIVATE quadratic::solver quadratic_warnings)
add_test(NAME header.examples COMMAND header_examples)
add_test(NAME header.compile COMMAND bash ${header_tests}/check.sh ${PROJECT_SOURCE_DIR}/solver/include
  ${header_examples} g++ clang++-14)
set_tests_properties(header.compile PROPERTIES SKIP_RETURN_CODE 77)
foreach(compiler IN ITEMS g++ clang++-14)
  find_program(quadratic_has_${compiler} ${compiler})
  if(NOT quadratic_has_${compiler})
    message(STATUS "header.compile: ${compiler} is not installed; the test checks with the other compiler and reports itself skipped")
  endif()
endforeach()
