# Tests of the installable products: the shared library's exported symbols,
# a project built against the installed tree, the Debian packages, the
# manual page and the README's API examples.
set(package_tests ${PROJECT_SOURCE_DIR}/tests/package)
set(package_work ${CMAKE_CURRENT_BINARY_DIR}/package)

# The README's procedure for a compatible addition to the interface, on
# small stand-in libraries.
add_test(NAME package.abi_procedure COMMAND bash ${package_tests}/abi_procedure.sh ${package_work}/abi_procedure
  ${CMAKE_CXX_COMPILER})

# The Debian symbols file, where the tree has debian/ (not in the upstream
# tarball).
set(quadratic_symbols ${PROJECT_SOURCE_DIR}/debian/libquadratic-solver${QUADRATIC_SOVERSION}.symbols)
if(NOT EXISTS ${quadratic_symbols})
  set(quadratic_symbols "")
endif()
add_test(NAME package.exports COMMAND bash ${package_tests}/exports.sh
  $<TARGET_FILE:quadratic::solver> ${PROJECT_SOURCE_DIR}/solver/include/quadratic/solver.hpp QUADRATIC_${QUADRATIC_SOVERSION}
  ${PROJECT_SOURCE_DIR}/solver/exports.map
  $<$<BOOL:${quadratic_symbols}>:${quadratic_symbols}>)

# The manual page as installed: its title line filled in by the build.
set(manual_page ${PROJECT_BINARY_DIR}/package/quadratic.1)
add_test(NAME package.manual.groff COMMAND groff -k -ww -man -Tutf8 -z ${manual_page})
set_tests_properties(package.manual.groff PROPERTIES FAIL_REGULAR_EXPRESSION ".")
add_test(NAME package.manual.title COMMAND grep -qxF
  ".TH QUADRATIC 1 \"${QUADRATIC_RELEASE_DATE}\" \"quadratic ${PROJECT_VERSION}\" \"Команди користувача\"" ${manual_page})
if(NOT QUADRATIC_RELEASE_DATE MATCHES "^20[0-9][0-9]-[01][0-9]-[0-3][0-9]$")
  message(FATAL_ERROR "QUADRATIC_RELEASE_DATE is no date (YYYY-MM-DD): ${QUADRATIC_RELEASE_DATE}")
endif()
if(TARGET quadratic)
  add_test(NAME package.manual.examples COMMAND bash ${package_tests}/manual.sh $<TARGET_FILE:quadratic> ${manual_page})
endif()

# Building against the installed tree and packaging rebuild nothing of our
# code, so the sanitizer build leaves them to the plain one.
if(NOT QUADRATIC_SANITIZE)
  # The binary interface against its stored description. The description
  # is of a g++ build; clang's debug information differs in form.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    add_test(NAME package.abi COMMAND bash ${package_tests}/abi.sh $<TARGET_FILE:quadratic::solver>
      ${PROJECT_SOURCE_DIR}/solver/abi)
    set_tests_properties(package.abi PROPERTIES SKIP_RETURN_CODE 77)
    find_program(quadratic_abidiff abidiff)
    if(NOT quadratic_abidiff)
      message(STATUS "package.abi: abidiff (abigail-tools) is not installed; the test will say it skipped")
    endif()
  endif()

  # The static archive in a user's -fvisibility=hidden shared object.
  add_test(NAME package.static_exports COMMAND bash ${package_tests}/static_exports.sh
    $<TARGET_FILE:quadratic::solver_static> $<TARGET_FILE:quadratic::solver> ${PROJECT_SOURCE_DIR}/solver/include
    ${package_work}/static_exports ${CMAKE_CXX_COMPILER})

  if(QUADRATIC_INSTALL)
    add_test(NAME package.consumer COMMAND bash ${package_tests}/consumer.sh
      ${PROJECT_BINARY_DIR} ${package_work}/consumer ${CMAKE_CXX_COMPILER} ${CMAKE_INSTALL_PREFIX})
  endif()

  # The tests that build the library as another project's part or build
  # the Debian packages; off in the packages' own build (debian/rules),
  # which they would run again.
  option(QUADRATIC_PACKAGING_TESTS "Tests that build the Debian packages or the library as a subproject" ON)
  if(QUADRATIC_PACKAGING_TESTS)
    # The library as another project's subproject (add_subdirectory and
    # FetchContent), with only the library's dependencies to be found.
    add_test(NAME package.subproject COMMAND bash ${package_tests}/subproject.sh
      ${PROJECT_SOURCE_DIR} ${package_work}/subproject ${CMAKE_CXX_COMPILER})
    set_tests_properties(package.subproject PROPERTIES PROCESSORS 2)

    # The source package and the Debian packages, built once from the tree
    # (scripts/source-package) and then checked: by lintian, by their
    # contents, by building programs against the unpacked -dev package, by a
    # second build that must give the same bytes, and by their autopkgtest
    # tests with the packages installed for real (then purged; run alone, as
    # nothing else may see the installed files).
    set(deb_work ${package_work}/deb)
    add_test(NAME package.deb.build COMMAND bash ${package_tests}/deb_build.sh ${PROJECT_SOURCE_DIR} ${deb_work})
    set_tests_properties(package.deb.build PROPERTIES FIXTURES_SETUP deb PROCESSORS 2 TIMEOUT 900)
    add_test(NAME package.deb.lintian COMMAND bash ${package_tests}/deb_lintian.sh ${deb_work} ${PROJECT_SOURCE_DIR}/README.md)
    add_test(NAME package.deb.consumer COMMAND bash ${package_tests}/consumer.sh
      ${deb_work}/root/usr ${package_work}/deb-consumer ${CMAKE_CXX_COMPILER} /usr)
    add_test(NAME package.deb.reproducible COMMAND bash ${package_tests}/deb_reproducible.sh
      ${PROJECT_SOURCE_DIR} ${deb_work})
    add_test(NAME package.deb.autopkgtest COMMAND bash ${package_tests}/deb_autopkgtest.sh ${deb_work})
    set_tests_properties(package.deb.lintian package.deb.consumer package.deb.reproducible package.deb.autopkgtest
      PROPERTIES FIXTURES_REQUIRED deb)
    set_tests_properties(package.deb.reproducible PROPERTIES PROCESSORS 2 TIMEOUT 900)
    set_tests_properties(package.deb.autopkgtest PROPERTIES RUN_SERIAL ON SKIP_RETURN_CODE 77 TIMEOUT 900)
    # The packaged program must answer as the one this build tests.
    add_test(NAME package.deb.contents COMMAND bash ${package_tests}/deb.sh
      ${deb_work} ${PROJECT_SOURCE_DIR} $<TARGET_FILE:quadratic>)
    set_tests_properties(package.deb.contents PROPERTIES FIXTURES_REQUIRED deb)
    # The packages built from the source package in a clean buildd chroot
    # with exactly Build-Depends, as an unprivileged user without network,
    # with nocheck and with the tests on, and the i386 build of the
    # library's tests. It takes about half an hour on two busy cores, so a
    # build has it only when asked for (scripts/test asks).
    option(QUADRATIC_CHROOT_TEST "The package build in a clean buildd chroot (root, mmdebstrap, ~30 min)" OFF)
    if(QUADRATIC_CHROOT_TEST)
      add_test(NAME package.deb.chroot COMMAND bash ${package_tests}/deb_chroot.sh ${package_work}/deb-chroot ${deb_work})
      set_tests_properties(package.deb.chroot PROPERTIES FIXTURES_REQUIRED deb PROCESSORS 2 TIMEOUT 4800
        SKIP_RETURN_CODE 77)
    endif()
    # The upstream tarball alone, without debian/.
    add_test(NAME package.deb.upstream COMMAND bash ${package_tests}/deb_upstream.sh ${deb_work})
    set_tests_properties(package.deb.upstream PROPERTIES FIXTURES_REQUIRED deb PROCESSORS 2)

    # debian/rules' decisions (Built-Using, tests, cross builds), shown by make -n.
    add_test(NAME package.rules COMMAND bash ${package_tests}/rules.sh ${PROJECT_SOURCE_DIR} ${package_work}/rules)
    set_tests_properties(package.rules PROPERTIES SKIP_RETURN_CODE 77)
  endif()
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

# The public types as callers compiled against the header see them: the
# enumerators' values and each type's layout against the description stored
# in solver/abi/ (abi_types.sh), in every build, the package build's too.
# The header's list of types and enumerators is read afresh for each build.
set(abi_types_work ${package_work}/abi_types)
set(quadratic_header ${PROJECT_SOURCE_DIR}/solver/include/quadratic/solver.hpp)
add_custom_command(OUTPUT ${abi_types_work}/abi_types.inc
  COMMAND bash ${package_tests}/abi_types.sh list ${quadratic_header} ${abi_types_work}/abi_types.inc
  DEPENDS ${quadratic_header} ${package_tests}/abi_types.sh)
add_executable(abi_types ${package_tests}/abi_types.cpp ${abi_types_work}/abi_types.inc)
target_include_directories(abi_types PRIVATE ${abi_types_work})
target_link_libraries(abi_types PRIVATE quadratic::solver quadratic_warnings)
add_test(NAME package.abi.types COMMAND bash ${package_tests}/abi_types.sh $<TARGET_FILE:abi_types>
  $<TARGET_FILE:quadratic::solver> ${PROJECT_SOURCE_DIR}/solver/abi)
set_tests_properties(package.abi.types PROPERTIES SKIP_RETURN_CODE 77
  ENVIRONMENT "QUADRATIC_EMULATOR=${CMAKE_CROSSCOMPILING_EMULATOR}")
# The JavaScript module's names of the failure kinds, by their numbers.
if(EXISTS ${PROJECT_SOURCE_DIR}/web/package/index.mjs)
  add_test(NAME package.abi.module_failures COMMAND bash ${package_tests}/abi_types.sh module ${quadratic_header}
    ${PROJECT_SOURCE_DIR}/web/package/index.mjs)
endif()
