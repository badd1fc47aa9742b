# The console: one line's handling in-process, and the built program
# `quadratic` with real standard input and output.
add_executable(console_tests console_session_test.cpp console_transcript_test.cpp console_keys_test.cpp
                             console_line_test.cpp console_editor_test.cpp)
target_link_libraries(console_tests PRIVATE quadratic::console quadratic_line_editor GTest::gtest_main quadratic_warnings)
target_compile_definitions(console_tests PRIVATE QUADRATIC_BINARY="$<TARGET_FILE:quadratic>")
add_dependencies(console_tests quadratic)
gtest_discover_tests(console_tests DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)

# The program at a real terminal (tmux windows, one per row of its table,
# under several TERM values, a test for each TERM so that they run side by
# side); skipped where tmux cannot run or no pseudo-terminal can be made.
# Each wait has its own bound and the first failing row ends the test; the
# timeout is only a last resort.
set(terminal_test ${CMAKE_CURRENT_SOURCE_DIR}/console_terminal_test.sh)
execute_process(COMMAND bash ${terminal_test} --list-terms OUTPUT_VARIABLE terminal_terms COMMAND_ERROR_IS_FATAL ANY)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${terminal_test})
string(REPLACE "\n" ";" terminal_terms "${terminal_terms}")
foreach(term IN LISTS terminal_terms)
  if(term)
    add_test(NAME console_terminal.${term} COMMAND bash ${terminal_test} $<TARGET_FILE:quadratic>)
    set_tests_properties(console_terminal.${term} PROPERTIES ENVIRONMENT TERMINAL_TEST_TERMS=${term}
      SKIP_RETURN_CODE 77 TIMEOUT 1800)
  endif()
endforeach()
