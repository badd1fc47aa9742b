#!/usr/bin/env bash
# The public types of <quadratic/solver.hpp> as callers see them, which
# abidiff (package.abi) cannot follow where a type is only thrown (`error`
# and `failure`) and which the package build checks without abigail-tools:
#
#   list HEADER INC      writes the header's public types and enumerators, in
#                        its order, as QUADRATIC_TYPE(name) and
#                        QUADRATIC_ENUMERATOR(type, name) lines, for the
#                        program abi_types.cpp
#   [--update] PROGRAM LIBRARY ABI-DIR
#                        runs abi_types.cpp's program and compares what it
#                        says (enumerators' values; each type's size,
#                        alignment, data size, members' offsets and copy
#                        properties) with ABI-DIR/<SONAME>.types-<arch>, the
#                        stored description for the program's architecture;
#                        fails on any difference, with the difference.
#                        --update stores it instead. No stored description
#                        for the architecture: skipped (status 77), in CI
#                        failed. QUADRATIC_EMULATOR, when set, runs PROGRAM
#                        (a cross build's CMAKE_CROSSCOMPILING_EMULATOR).
#   module HEADER INDEX  checks that the JavaScript module's list of failure
#                        kinds (`const kinds = [...]` in INDEX) names
#                        `failure`'s enumerators in the header's order, which
#                        is their numbering.
set -euo pipefail

# The header's text without comments and without namespace detail.
header_text() {
  perl -0777 -pe 's{//[^\n]*}{}g; s{/\*.*?\*/}{}gs; s{namespace\s+detail\s*\{[^{}]*\}}{}gs' "$1"
}
# "type" lines for each enumeration, class and alias; "type name" lines for
# each enumerator, in the header's order.
public_names() {
  header_text "$1" | perl -0777 -ne '
    while (/\b(?:enum\s+class\s+(\w+)[^{;]*\{([^}]*)\}|(?:struct|class)\s+(?:QUADRATIC_API\s+)?(\w+)\s*(?::[^{;]*)?\{|using\s+(\w+)\s*=)/g) {
      if (defined $1) {
        my ($type, $body) = ($1, $2);
        print "$type\n";
        for (split /,/, $body) { print "$type $1\n" if /^\s*(\w+)/ }
      } else {
        print((defined $3 ? $3 : $4), "\n");
      }
    }'
}

case ${1:-} in
list)
  header=$2 inc=$3
  names=$(public_names "$header")
  [[ -n $names ]] || { echo "$header: no public types found"; exit 1; }
  awk 'NF == 1 { print "QUADRATIC_TYPE(" $1 ")" } NF == 2 { print "QUADRATIC_ENUMERATOR(" $1 ", " $2 ")" }' \
    <<<"$names" >"$inc.new"
  mv "$inc.new" "$inc"
  exit 0
  ;;
module)
  header=$2 index=$3
  declared=$(public_names "$header" | awk '$1 == "failure" && NF == 2 { print $2 }')
  listed=$(perl -0777 -ne 'print "$1\n" if /\bconst\s+kinds\s*=\s*\[([^\]]*)\]/' "$index" | grep -oE "[A-Za-z_]+")
  [[ -n $declared ]] || { echo "$header declares no enumerators of failure"; exit 1; }
  diff -u <(echo "$declared") <(echo "$listed") >/dev/null && exit 0
  echo "$index: its failure kinds (+) are not failure's enumerators in $header (-), in their order:"
  diff -u <(echo "$declared") <(echo "$listed") | tail -n +3
  exit 1
  ;;
esac

update=no
if [[ ${1:-} == --update ]]; then
  update=yes
  shift
fi
program=$1 so=$2 abi_dir=$3
soname=$(readelf -d "$so" | sed -n 's/.*(SONAME).*\[\(.*\)\]$/\1/p')
[[ -n $soname ]] || { echo "$so has no SONAME"; exit 1; }
machine=$(readelf -h "$program" | sed -n 's/^ *Machine: *//p')
case $machine in
  *X86-64*) arch=amd64 ;;
  *80386*) arch=i386 ;;
  *AArch64*) arch=arm64 ;;
  *) arch=$(tr -c 'A-Za-z0-9\n' - <<<"$machine") ;;
esac
stored=$abi_dir/$soname.types-$arch
described=$(${QUADRATIC_EMULATOR:-} "$program") || { echo "$described"; echo "$program failed"; exit 1; }

if [[ $update == yes ]]; then
  echo "$described" >"$stored"
  echo "stored the public types of $soname on $arch in $stored"
  exit 0
fi
if [[ ! -f $stored ]]; then
  echo "no stored description of the public types of $soname on $arch ($stored); store it with"
  echo "  bash $0 --update $program $so $abi_dir"
  # A new SONAME is a deliberate break, whose descriptions come with it;
  # another architecture may simply have none yet.
  compgen -G "$abi_dir/$soname.types-*" >/dev/null || exit 1
  [[ ${CI:-} == true ]] && exit 1
  exit 77
fi
diff -u "$stored" <(echo "$described") && exit 0
echo "The public types of $soname changed (- stored, + built). A caller compiled"
echo "against the old header holds, copies and reads them as stored: a change of"
echo "an enumerator's value or of a type's layout or copying is incompatible."
echo "Undo it, or break deliberately: a new SONAME, version node and package name"
echo "together (README, \"The binary interface\"). Then, or for a compatible"
echo "change (an enumerator added at the end, a new public type), store it:"
echo "  bash $0 --update $program $so $abi_dir"
exit 1
