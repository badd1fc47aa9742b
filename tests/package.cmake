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

# The README's API examples, built into one program whose output must match
# the README's output blocks.
add_custom_command(OUTPUT ${package_work}/readme/examples.cpp ${package_work}/readme/expected.txt
  COMMAND bash ${package_tests}/readme_examples.sh ${PROJECT_SOURCE_DIR}/README.md ${package_work}/readme
  DEPENDS ${PROJECT_SOURCE_DIR}/README.md ${package_tests}/readme_examples.sh)
add_executable(readme_examples ${package_work}/readme/examples.cpp)
target_link_libraries(readme_examples PRIVATE quadratic::solver quadratic_warnings)
add_test(NAME package.readme COMMAND bash -c "\"$0\" >\"$1.out\" && diff -u \"$1\" \"$1.out\""
  $<TARGET_FILE:readme_examples> ${package_work}/readme/expected.txt)
