# Tests of the installable products: the shared library's exported symbols,
# a project built against the installed package, the Debian package, the
# manual page and the README's API examples.
set(package_tests ${PROJECT_SOURCE_DIR}/tests/package)
set(package_work ${CMAKE_CURRENT_BINARY_DIR}/package)

add_test(NAME package.exports COMMAND bash ${package_tests}/exports.sh
  $<TARGET_FILE:quadratic::solver> ${PROJECT_SOURCE_DIR}/solver/include/quadratic/solver.hpp)

add_test(NAME package.manual.groff COMMAND groff -k -ww -man -Tutf8 -z ${PROJECT_SOURCE_DIR}/package/quadratic.1)
set_tests_properties(package.manual.groff PROPERTIES FAIL_REGULAR_EXPRESSION ".")
if(TARGET quadratic)
  add_test(NAME package.manual.examples COMMAND bash ${package_tests}/manual.sh
    $<TARGET_FILE:quadratic> ${PROJECT_SOURCE_DIR}/package/quadratic.1)
endif()

# Building against the installed tree and packaging rebuild nothing of our
# code, so the sanitizer build leaves them to the plain one.
if(NOT QUADRATIC_SANITIZE)
  add_test(NAME package.consumer COMMAND bash ${package_tests}/consumer.sh
    ${PROJECT_BINARY_DIR} ${package_work}/consumer ${CMAKE_CXX_COMPILER})
  add_test(NAME package.deb COMMAND bash ${package_tests}/deb.sh
    ${PROJECT_BINARY_DIR} ${package_work}/deb ${PROJECT_SOURCE_DIR} $<$<TARGET_EXISTS:quadratic>:$<TARGET_FILE:quadratic>>)
  set_tests_properties(package.deb PROPERTIES SKIP_RETURN_CODE 77)
endif()

# The README's API examples: each ```cpp block of its "Library API" section
# is the body of one function of a program, and the ```text block after it
# is what that function must print.
set(readme ${PROJECT_SOURCE_DIR}/README.md)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${readme})
file(READ ${readme} text)
string(FIND "${text}" "\n## Library API\n" at)
if(at EQUAL -1)
  message(FATAL_ERROR "README.md has no section \"Library API\"")
endif()
math(EXPR at "${at} + 16")
string(SUBSTRING "${text}" ${at} -1 text)
string(FIND "${text}" "\n## " end)
string(SUBSTRING "${text}" 0 ${end} text)
set(functions "")
set(cases "")
set(count 0)
set(code "")
while(TRUE)
  string(FIND "${text}" "```" at)
  if(at EQUAL -1)
    break()
  endif()
  string(SUBSTRING "${text}" ${at} -1 text)
  string(FIND "${text}" "\n" eol)
  math(EXPR length "${eol} - 3")
  string(SUBSTRING "${text}" 3 ${length} language)
  math(EXPR eol "${eol} + 1")
  string(SUBSTRING "${text}" ${eol} -1 text)
  string(FIND "${text}" "```" end)
  string(SUBSTRING "${text}" 0 ${end} body)
  math(EXPR end "${end} + 3")
  string(SUBSTRING "${text}" ${end} -1 text)
  if(NOT code STREQUAL "" AND NOT language STREQUAL "text")
    message(FATAL_ERROR "README.md: an API example without its ```text block of output:\n${code}")
  elseif(language STREQUAL "cpp")
    set(code "${body}")
  elseif(NOT code STREQUAL "")
    math(EXPR count "${count} + 1")
    string(APPEND functions "static void example_${count}() {\n${code}}\n\n")
    string(APPEND cases "    case ${count}: example_${count}(); return 0;\n")
    file(CONFIGURE OUTPUT ${package_work}/readme/example_${count}.txt CONTENT "${body}" @ONLY)
    add_test(NAME package.readme.example_${count} COMMAND bash -c "\"$0\" $1 >\"$2\" && diff -u \"$3\" \"$2\""
      $<TARGET_FILE:readme_examples> ${count} ${package_work}/readme/example_${count}.out
      ${package_work}/readme/example_${count}.txt)
    set(code "")
  endif()
endwhile()

if(count LESS 5)
  message(FATAL_ERROR "README.md: found only ${count} API examples")
endif()
file(CONFIGURE OUTPUT ${package_work}/readme/examples.cpp @ONLY CONTENT [=[
// Generated from README.md by tests/package.cmake.
#include <quadratic/solver.hpp>

#include <iostream>

@functions@int main(int argc, char** argv) {
    switch (argc == 2 ? std::stoi(argv[1]) : 0) {
@cases@    default: return 2;
    }
}
]=])
add_executable(readme_examples ${package_work}/readme/examples.cpp)
target_link_libraries(readme_examples PRIVATE quadratic::solver quadratic_warnings)
