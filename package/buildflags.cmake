# The flags Debian builds its packages with: what dpkg-buildflags gives with
# every hardening feature on (DEB_BUILD_MAINT_OPTIONS=hardening=+all): on
# bookworm -fstack-protector-strong, -D_FORTIFY_SOURCE=2, the format checks
# and -Wl,-z,relro -Wl,-z,now (g++ on Debian builds position-independent
# executables by default). They go where CMake puts
# $CXXFLAGS and $LDFLAGS, before the build type's flags, and without -g and
# -O2, so that the build type still chooses optimisation and debug
# information. -fno-ident leaves out the compiler's .comment section, which
# Debian's packaging tools would strip.
find_program(QUADRATIC_DPKG_BUILDFLAGS_PROGRAM dpkg-buildflags)
if(NOT QUADRATIC_DPKG_BUILDFLAGS_PROGRAM)
  message(FATAL_ERROR "QUADRATIC_DPKG_BUILDFLAGS needs dpkg-buildflags (Debian: dpkg-dev; bash scripts/deps package)")
endif()
foreach(kind IN ITEMS CPPFLAGS CXXFLAGS LDFLAGS)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
      ${QUADRATIC_DPKG_BUILDFLAGS_PROGRAM} --get ${kind}
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  separate_arguments(flags UNIX_COMMAND "${flags}")
  list(FILTER flags EXCLUDE REGEX "^-(g|O[0-9s]?)$")
  list(JOIN flags " " dpkg_${kind})
endforeach()
string(PREPEND CMAKE_CXX_FLAGS "${dpkg_CPPFLAGS} ${dpkg_CXXFLAGS} -fno-ident ")
foreach(kind IN ITEMS EXE SHARED MODULE)
  string(PREPEND CMAKE_${kind}_LINKER_FLAGS "${dpkg_LDFLAGS} ")
endforeach()
message(STATUS "Debian build flags: ${dpkg_CPPFLAGS} ${dpkg_CXXFLAGS} -fno-ident; linker: ${dpkg_LDFLAGS}")
