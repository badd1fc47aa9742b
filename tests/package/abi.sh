#!/usr/bin/env bash
# Guards the shared library's binary interface: compares the built library
# with the stored description of its SONAME, solver/abi/<SONAME>.abi
# (written by abidw), and fails on any change that abidiff reports, with
# its report. An incompatible change (a symbol gone, a public type of another
# size or layout) fails, and so does a compatible one, such as a function
# added: its description is then stored with --update, so that the next
# change is measured against it. A new SONAME needs a description of its own.
# The check needs the library's debug information (a RelWithDebInfo or Debug
# build) and a description of the same architecture; otherwise it is skipped
# (status 77), as it is where abidiff is missing (outside CI).
# Usage: abi.sh libquadratic_solver.so abi-dir
#        abi.sh --update libquadratic_solver.so abi-dir
set -euo pipefail
update=no
if [[ ${1:-} == --update ]]; then
  update=yes
  shift
fi
so=$(realpath "$1") abi_dir=$2
# abidiff is no build dependency of the Debian packages: their build skips
# the check; CI, which installs it, must not.
if ! command -v abidiff >/dev/null; then
  echo "skipped: abidiff is not installed (Debian package abigail-tools; bash scripts/deps test installs it)"
  [[ ${CI:-} == true ]] && exit 1
  exit 77
fi

soname=$(readelf -d "$so" | sed -n 's/.*(SONAME).*\[\(.*\)\]$/\1/p')
[[ -n $soname ]] || { echo "$so has no SONAME"; exit 1; }
stored=$abi_dir/$soname.abi
if ! readelf -S "$so" | grep '\.debug_info' >/dev/null; then
  echo "$so has no debug information: nothing to compare (build RelWithDebInfo)"
  exit 77
fi

if [[ $update == yes ]]; then
  abidw --no-corpus-path --no-comp-dir-path --no-show-locs --type-id-style hash --out-file "$stored" "$so"
  echo "stored the binary interface of $soname in $stored"
  exit 0
fi

if [[ ! -f $stored ]]; then
  echo "no stored description of the binary interface of $soname ($stored)."
  echo "A new SONAME is a deliberate break: store its description with"
  echo "  bash $0 --update $1 $abi_dir"
  exit 1
fi
stored_arch=$(grep -o -m1 "architecture='[^']*'" "$stored")
if [[ $stored_arch == "architecture='elf-amd-x86_64'" ]] &&
  ! readelf -h "$so" | grep 'Machine:.*X86-64' >/dev/null; then
  echo "the stored description is of x86-64, not of this machine"
  exit 77
fi

status=0
report=$(abidiff "$stored" "$so") || status=$?
((status == 0)) && exit 0
echo "$report"
if ((status & 3)); then
  echo "abidiff failed (status $status)"
elif ((status & 8)); then
  echo "INCOMPATIBLE change of the binary interface of $soname."
  echo "Make it compatible, or break deliberately: a new SONAME, version node and package"
  echo "name together, and the new SONAME's description stored (README, \"The binary interface\")."
else
  echo "The binary interface of $soname changed (status $status). If the change is"
  echo "compatible and meant (a symbol added, in a new version node), store it:"
  echo "  bash $0 --update $1 $abi_dir"
  echo "A change inside a public type that abidiff cannot call incompatible is one"
  echo "all the same when old callers may hold or copy the type."
fi
exit 1
