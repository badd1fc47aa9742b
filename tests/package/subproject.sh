#!/usr/bin/env bash
# Builds the library as a part of another project (tests/package/subproject),
# in an environment where only the library's dependencies can be found:
# pkg-config sees only gmp, gmpxx, mpfr and libdecnumber (no ICU), and
# find_package may not find GoogleTest or Google Benchmark. The project's
# global flags are a demanding consumer's, -Wall -Wextra -Wshadow
# -Wconversion -Wsign-conversion -Werror, which our targets must not take
# up; it exports a library of its own that links ours. Three times:
#   add_subdirectory of this tree and of a second copy of it (the second is
#     skipped), linking the static library; the project's install must then
#     hold its own files and nothing of ours;
#   FetchContent of a local git clone of the tree (its files as they are
#     now) with OVERRIDE_FIND_PACKAGE, linking the shared library with
#     QUADRATIC_INSTALL=ON; find_package(quadratic 1.10) must find the
#     fetched copy and find_package(quadratic 2) must not; the install must
#     hold the project's files and our library's, not our program;
#   add_subdirectory again with the other compiler (g++ or clang++-14).
# Each time only the library is built (no program, tests or manual page),
# the project's program answers as expected, and its CPack configuration is
# its own.
# Usage: subproject.sh source-dir work-dir c++-compiler
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source=$1 work=$2 cxx=$3
command -v git >/dev/null || { echo "git is missing (bash scripts/deps test installs it)"; exit 1; }
rm -rf "$work"
mkdir -p "$work/pc"
status=0
fail() { echo "$*"; status=1; }

for module in gmp gmpxx mpfr libdecnumber; do
  pc=$(pkg-config --variable=pcfiledir "$module")/$module.pc
  ln -s "$pc" "$work/pc/$module.pc"
done
export PKG_CONFIG_LIBDIR=$work/pc PKG_CONFIG_PATH=""
! pkg-config --exists icu-uc || { echo "ICU is still visible to pkg-config"; exit 1; }

# The local clone: the tree's files as git sees them, committed afresh.
git -C "$source" ls-files -z --cached --others --exclude-standard |
  while IFS= read -r -d '' f; do [[ -e $source/$f ]] && printf '%s\0' "$f"; done |
  tar -C "$source" --null -T - -cf - | { mkdir -p "$work/clone" && tar -C "$work/clone" -xf -; }
git -C "$work/clone" init -q -b main
git -C "$work/clone" add -A
git -C "$work/clone" -c user.name=test -c user.email=test@example.invalid commit -q -m tree

consumer_flags="-Wall -Wextra -Wshadow -Wconversion -Wsign-conversion -Werror"
check() { # name, compiler, then the configure's options
  local name=$1 compiler=$2 build=$work/$1
  shift 2
  if ! cmake -S "$here/subproject" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER="$compiler" \
    -DCMAKE_CXX_FLAGS="$consumer_flags" -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON \
    -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF "$@" >"$build.configure.log" 2>&1; then
    cat "$build.configure.log"
    fail "$name: configure failed"
    return
  fi
  # Nothing but the library is built.
  local extra
  extra=$(ninja -C "$build" -t targets all | grep -oE '^[^:]*(/quadratic|_tests|quadratic\.1\.gz|quadratic_console[^:]*|bench[^:]*)(:| )' || true)
  [[ -z $extra ]] || fail "$name: builds more than the library: $extra"
  cmake --build "$build" -j 2 >"$build.build.log" 2>&1 || { cat "$build.build.log"; fail "$name: build failed"; return; }
  "$build/user" >"$build.out" && diff -u "$here/consumer/expected.txt" "$build.out" || fail "$name: wrong output"
  grep -q '^set(CPACK_PACKAGE_NAME "quadratic-user")' "$build/CPackConfig.cmake" ||
    fail "$name: the project's CPack configuration was changed"
  cmake --install "$build" --prefix "$work/$name-prefix" >/dev/null
  (cd "$work/$name-prefix" && find . -type f -o -type l | sed 's|^\./||' | sort) >"$build.installed"
}

user_files=(lib/libuser_library.a lib/cmake/user/user-targets.cmake lib/cmake/user/user-targets-debug.cmake)
# The project's export names our target as the installed package does.
exports_ours() { # name, target
  grep -q "INTERFACE_LINK_LIBRARIES \"$2\"" "$work/$1-prefix/lib/cmake/user/user-targets.cmake" ||
    fail "$1: the project's exported library does not link $2"
}

check add_subdirectory "$cxx" -DQUADRATIC_VIA=add_subdirectory -DQUADRATIC_SOURCE="$source" \
  -DQUADRATIC_LINK=quadratic::solver_static -DQUADRATIC_SECOND_COPY="$work/clone"
diff -u <(printf '%s\n' bin/user "${user_files[@]}" | sort) "$work/add_subdirectory.installed" ||
  fail "add_subdirectory: the install holds other files than the project's"
exports_ours add_subdirectory quadratic::solver_static
grep -qF "the copy in $work/clone is skipped" "$work/add_subdirectory.configure.log" ||
  fail "add_subdirectory: the second copy of the tree was not skipped"

check FetchContent "$cxx" -DQUADRATIC_VIA=FetchContent -DQUADRATIC_SOURCE="$work/clone" -DQUADRATIC_LINK=quadratic::solver \
  -DQUADRATIC_INSTALL=ON
expected=$(printf '%s\n' bin/user "${user_files[@]}" include/quadratic/solver.hpp lib/libquadratic_solver.a \
  lib/libquadratic_solver.so lib/libquadratic_solver.so.2 "lib/libquadratic_solver.so.2.10.2" lib/pkgconfig/quadratic.pc \
  lib/cmake/quadratic/quadratic-config.cmake lib/cmake/quadratic/quadratic-config-version.cmake \
  lib/cmake/quadratic/quadratic-targets.cmake lib/cmake/quadratic/quadratic-targets-debug.cmake | sort)
diff -u <(echo "$expected") "$work/FetchContent.installed" ||
  fail "FetchContent: the install holds other files than the project's and the library's"
exports_ours FetchContent quadratic::solver

# Our sources under the consumer's flags with the other compiler too.
other=clang++-14
[[ $(basename "$cxx") != clang* ]] || other=g++
if command -v "$other" >/dev/null; then
  check other-compiler "$other" -DQUADRATIC_VIA=add_subdirectory -DQUADRATIC_SOURCE="$source"
else
  echo "skipped the build with $other: not installed (bash scripts/deps test installs it)"
fi
exit $status
