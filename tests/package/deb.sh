#!/usr/bin/env bash
# Checks the Debian packages that deb_build.sh made: names, versions and
# fields, dependencies, control files (the shared library's ldconfig
# trigger, shlibs and symbols files, no maintainer scripts), the files of
# each package, the copyright files and changelogs, the program (linked to
# the shared library and the system's C++ runtime) and manual page unpacked
# into the scratch root, and that apt could install the three on a machine
# that has none of their dependencies yet (this needs apt's package lists).
# Nothing is installed into the system.
# Usage: deb.sh work-dir source-dir quadratic
set -euo pipefail
work=$(realpath "$1") source=$2 program=$3
# The release's version (debian/changelog's newest entry) and the version
# built: the release's, or a snapshot after it (scripts/source-package).
release=$(dpkg-parsechangelog -l "$source/debian/changelog" -S Version)
built_changelog=$(echo "$(realpath "$1")"/a/quadratic-*/debian/changelog)
version=$(dpkg-parsechangelog -l "$built_changelog" -S Version)
arch=$(dpkg --print-architecture)
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
root=$work/root
status=0
fail() { echo "$*"; status=1; }

debs=$work/a
lib=$debs/libquadratic-solver2_${version}_$arch.deb
dev=$debs/libquadratic-solver-dev_${version}_$arch.deb
prog=$debs/quadratic_${version}_$arch.deb
for deb in "$lib" "$dev" "$prog" "$debs/libquadratic-solver2-dbgsym_${version}_$arch.deb" \
  "$debs/quadratic-dbgsym_${version}_$arch.deb"; do
  [[ -f $deb ]] || { echo "missing: $deb (found: $(ls "$debs"))"; exit 1; }
done
(($(find "$debs" -name '*.deb' | wc -l) == 5)) || fail "other packages than three and two -dbgsym: $(ls "$debs")"

# The release's version is the library's VERSION text; a snapshot's is
# ${release%-*}+N.ID-1 and sorts after it. The release's entry bears the
# release date that CMakeLists.txt holds.
grep -qF "VERSION = \"$release\"" "$source/solver/include/quadratic/solver.hpp" ||
  fail "debian/changelog's version $release is not solver.hpp's VERSION"
if [[ $version != "$release" ]]; then
  [[ $version =~ ^${release%-*}\+[0-9]+\.[0-9a-f]{10}-1$ ]] && dpkg --compare-versions "$version" gt "$release" ||
    fail "the snapshot's version $version is not one after $release"
fi
release_date=$(sed -n 's/^set(QUADRATIC_RELEASE_DATE \([0-9-]*\))$/\1/p' "$source/CMakeLists.txt")
[[ $(date -u -d "$(dpkg-parsechangelog -l "$source/debian/changelog" -S Date)" +%F) == "$release_date" ]] ||
  fail "debian/changelog's entry of $release is not dated $release_date, the release date in CMakeLists.txt"

# --- Control fields -------------------------------------------------------
field() { dpkg-deb -f "$1" "$2"; }
has_depends() { # package, dependency as written (a name, or a name with its version)
  local depends
  depends=$(field "$1" Depends)
  [[ ", $depends," == *", $2"[\ ,]* ]] || fail "$(basename "$1"): Depends lacks $2: $depends"
}
for deb in "$lib" "$dev" "$prog"; do
  name=$(basename "$deb")
  [[ $(field "$deb" Package) == "${name%%_*}" ]] || fail "$name: Package $(field "$deb" Package)"
  [[ $(field "$deb" Version) == "$version" ]] || fail "$name: Version $(field "$deb" Version)"
  [[ $(field "$deb" Maintainer) =~ ^[^\<\>]+\ \<[^@\ ]+@[^@\ ]+\.[^@\ ]+\>$ ]] || fail "$name: Maintainer $(field "$deb" Maintainer)"
  summary=$(field "$deb" Description | sed -n 1p)
  [[ ${summary%% *} != "${name%%_*}" ]] || fail "$name: the summary starts with the package's name: $summary"
  (($(field "$deb" Description | wc -l) >= 3)) || fail "$name: no long description"
done
for dependency in libgmp10 libmpfr6 libstdc++6 libc6; do has_depends "$lib" "$dependency"; done
for dependency in "libquadratic-solver2 (= $version)" libgmp-dev libmpfr-dev pkg-config; do
  has_depends "$dev" "$dependency"
done
for dependency in libquadratic-solver2 libgmp10 libicu72 libtinfo6 libstdc++6 libc6; do has_depends "$prog" "$dependency"; done
for deb in "$lib" "$dev"; do
  [[ $(field "$deb" Multi-Arch) == same ]] || fail "$(basename "$deb"): Multi-Arch $(field "$deb" Multi-Arch)"
  [[ $(field "$deb" Built-Using) == "$(dpkg-query -W -f='${source:Package} (= ${source:Version})' "libdfp-dev:$arch")" ]] ||
    fail "$(basename "$deb"): Built-Using $(field "$deb" Built-Using), not decNumber's source package"
done
[[ -z $(field "$prog" Built-Using) ]] || fail "quadratic: Built-Using $(field "$prog" Built-Using), but it holds no decNumber"

# --- Control files --------------------------------------------------------
control_files() { dpkg-deb --ctrl-tarfile "$1" | tar -t | sed 's|^\./||' | grep -v '^$' | sort | tr '\n' ' '; }
[[ $(control_files "$lib") == "control md5sums shlibs symbols triggers " ]] || fail "libquadratic-solver2 control files: $(control_files "$lib")"
for deb in "$dev" "$prog"; do
  [[ $(control_files "$deb") == "control md5sums " ]] || fail "$(basename "$deb") control files: $(control_files "$deb")"
done
[[ $(dpkg-deb -I "$lib" triggers | grep -v '^#') == "activate-noawait ldconfig" ]] || fail "triggers: $(dpkg-deb -I "$lib" triggers)"
# The shlibs file asks for the newest symbol's version.
newest=$(awk '/^ / { print $2 }' "$source"/debian/libquadratic-solver2.symbols | sort -V | tail -n 1)
[[ $(dpkg-deb -I "$lib" shlibs) == "libquadratic_solver 2 libquadratic-solver2 (>= $newest)" ]] ||
  fail "shlibs: $(dpkg-deb -I "$lib" shlibs)"

# --- Files ----------------------------------------------------------------
listing() { dpkg-deb -c "$1" | awk '$1 !~ /^d/ { sub(/^\.\//, "", $6); print $6, $7, $8 }' | sed 's/ *$//' | sort; }
libdir=usr/lib/$multiarch
expect_files() { # package, then its files (and links) in sorted order
  local deb=$1
  shift
  diff -u <(printf '%s\n' "$@" | sort) <(listing "$deb") >"$work/files.diff" ||
    fail "$(basename "$deb") holds other files than expected:"$'\n'"$(cat "$work/files.diff")"
}
doc() { echo "usr/share/doc/$1/changelog.Debian.gz" "usr/share/doc/$1/copyright"; }
# shellcheck disable=SC2046
expect_files "$lib" $(doc libquadratic-solver2) "$libdir/libquadratic_solver.so.2.10.2" \
  "$libdir/libquadratic_solver.so.2 -> libquadratic_solver.so.2.10.2"
# shellcheck disable=SC2046
expect_files "$dev" $(doc libquadratic-solver-dev) usr/include/quadratic/solver.hpp "$libdir/libquadratic_solver.a" \
  "$libdir/libquadratic_solver.so -> libquadratic_solver.so.2" "$libdir/pkgconfig/quadratic.pc" \
  "$libdir/cmake/quadratic/quadratic-config.cmake" "$libdir/cmake/quadratic/quadratic-config-version.cmake" \
  "$libdir/cmake/quadratic/quadratic-targets.cmake" "$libdir/cmake/quadratic/quadratic-targets-none.cmake"
# shellcheck disable=SC2046
expect_files "$prog" $(doc quadratic) usr/bin/quadratic usr/share/man/man1/quadratic.1.gz
soname=$(readelf -d "$root/$libdir/libquadratic_solver.so.2.10.2" | sed -n 's/.*(SONAME).*\[\(.*\)\]/\1/p')
[[ $soname == libquadratic_solver.so.2 ]] || fail "SONAME: $soname"
# The symbols file lists exactly what the library exports.
diff -u <(dpkg-deb -I "$lib" symbols | sed -n 's/^ \([^ @]*\)@[^ ]* .*/\1/p' | sort) \
  <(nm -D --defined-only "$root/$libdir/libquadratic_solver.so.2.10.2" | awk '{ sub(/@.*/, "", $3); print $3 }' | sort) >"$work/symbols.diff" ||
  fail "the symbols file and the library's exports differ:"$'\n'"$(cat "$work/symbols.diff")"

# --- Copyright files and changelogs ---------------------------------------
for package in libquadratic-solver2 libquadratic-solver-dev quadratic; do
  copyright=$root/usr/share/doc/$package/copyright
  [[ $(head -n 1 "$copyright") == "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" ]] ||
    fail "$package: copyright is not in the machine-readable format"
  cmp -s "$copyright" "$source/debian/copyright" || fail "$package: copyright is not debian/copyright"
  # The license text is the one in LICENSE.
  diff <(sed -n '/^Permission is hereby/,$p' "$source/LICENSE" | sed 's/^$/./') \
    <(sed -n '/^License: Expat$/,/^$/p' "$copyright" | sed -n '/^ Permission is hereby/,/^$/p' | sed '/^$/d; s/^ //') \
    >/dev/null || fail "$package: the Expat text differs from LICENSE"
  changelog=$root/usr/share/doc/$package/changelog.Debian.gz
  [[ $(zcat "$changelog") == "$(cat "$built_changelog")" ]] ||
    fail "$package: changelog starts with $(zcat "$changelog" | sed -n 1p)"
done

# --- The program and its manual page --------------------------------------
# The page as in the tree, but for its title line, which the build fills in
# with the release's date and version.
zcat "$root/usr/share/man/man1/quadratic.1.gz" | sed '/^\.TH /d' | cmp -s - <(sed '/^\.TH /d' "$source/package/quadratic.1") ||
  fail "the packaged manual page differs from package/quadratic.1"
zcat "$root/usr/share/man/man1/quadratic.1.gz" | grep -E '^\.TH QUADRATIC 1 "[0-9]{4}-[0-9]{2}-[0-9]{2}" "quadratic [0-9.]+" ' >/dev/null ||
  fail "the packaged manual page's title line has no date or version"
# The packaged program uses the packaged shared library and the system's C++
# runtime, and carries no copy of the solver or decNumber.
needed=$(readelf -d "$root/usr/bin/quadratic" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p' | sort | tr '\n' ' ')
for so in libquadratic_solver.so.2 libstdc++.so.6 libgcc_s.so.1; do
  [[ " $needed" == *" $so "* ]] || fail "usr/bin/quadratic does not load $so: $needed"
done
nm -D --undefined-only "$root/usr/bin/quadratic" | grep ' _ZN9quadratic18append_line_answer' >/dev/null ||
  fail "usr/bin/quadratic does not take append_line_answer from the shared library"
# Its full symbol table (in its -dbgsym package) defines none of the
# library's, decNumber's or the C++ runtime's functions (the templates it
# instantiates itself aside).
rm -rf "$work/dbgsym"
dpkg-deb -x "$debs/quadratic-dbgsym_${version}_$arch.deb" "$work/dbgsym"
debug=$(find "$work/dbgsym/usr/lib/debug" -name '*.debug')
(($(nm --defined-only "$debug" | wc -l) > 20)) || fail "quadratic-dbgsym has no symbol table: $debug"
strays=$(nm --defined-only "$debug" | awk '{ print $3 }' |
  grep -E '^(_ZN9quadratic(12discriminant|9print_res|14to_multipliers|18append_line_answer|8steps_of).*|dec(Number|Context).*|__cxa_throw|__gxx_personality_v0|_Znwm|_ZSt9terminatev|_Unwind_RaiseException)$' | head || true)
[[ -z $strays ]] || fail "usr/bin/quadratic carries copies of the library or the runtime: $strays"
input=$'1 -5 6\n2 -4 -6 -f\n1 2\n'
cmp -s <("$program" <<<"$input") <(LD_LIBRARY_PATH=$root/$libdir "$root/usr/bin/quadratic" <<<"$input") ||
  fail "the packaged program answers differently from the built one"
ldd_lib=$(LD_LIBRARY_PATH=$root/$libdir ldd "$root/usr/bin/quadratic" | grep 'libquadratic_solver\.so\.2 ' || true)
[[ $ldd_lib == *"$root/$libdir/libquadratic_solver.so.2 "* ]] || fail "the packaged program loads another library: $ldd_lib"

# --- apt on a clean machine -----------------------------------------------
if compgen -G '/var/lib/apt/lists/*_Packages*' >/dev/null; then
  # An empty status file: apt plans as on a machine with nothing installed.
  : >"$work/status"
  if ! apt-get install -s -q -o Dir::State::status="$work/status" "$lib" "$dev" "$prog" >"$work/apt.log" 2>&1; then
    cat "$work/apt.log"
    fail "apt could not plan the installation on a clean machine"
  fi
  for package in libquadratic-solver2 libquadratic-solver-dev quadratic libgmp-dev libmpfr-dev libicu72 pkg-config; do
    grep -q "^Inst $package " "$work/apt.log" || fail "apt would not install $package"
  done
else
  fail "apt's package lists are missing (apt-get update fetches them)"
fi
exit $status
