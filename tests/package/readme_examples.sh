#!/usr/bin/env bash
# Turns the README's API examples into a program and the text it must print.
# In the section "## Library API" each ```cpp block is a piece of the body of
# main, and the ```text block after it is exactly what that piece prints.
# Writes examples.cpp and expected.txt into the output folder; each example's
# output is preceded by a line "== example N ==".
# Usage: readme_examples.sh README.md output-folder
set -euo pipefail
readme=$1 out=$2
mkdir -p "$out"
awk -v cpp="$out/examples.cpp.new" -v txt="$out/expected.txt.new" '
  BEGIN {
    print "// Generated from README.md by tests/package/readme_examples.sh." > cpp
    print "#include <quadratic/solver.hpp>\n\n#include <iostream>\n\nint main() {" > cpp
    printf "" > txt
  }
  /^## / { api = ($0 == "## Library API"); next }
  !api { next }
  /^```/ {
    if (fence == "") {
      fence = substr($0, 4)
      if (fence == "cpp") {
        if (pending) { print "README.md:" NR ": an example without its ```text block" > "/dev/stderr"; exit 1 }
        n++
        pending = 1
        printf "    std::cout << \"== example %d ==\\n\";\n    {\n#line %d \"%s\"\n", n, NR + 1, FILENAME > cpp
        print "== example " n " ==" > txt
      } else if (fence != "text" && pending) {
        print "README.md:" NR ": an example without its ```text block" > "/dev/stderr"; exit 1
      }
    } else {
      if (fence == "cpp") print "    }" > cpp
      if (fence == "text") pending = 0
      fence = ""
    }
    next
  }
  fence == "cpp" { print "    " $0 > cpp }
  fence == "text" && pending { print > txt }
  END {
    if (pending || n < 5) { print "README.md: " n " API examples, the last without output?" > "/dev/stderr"; exit 1 }
    print "}" > cpp
  }' "$readme"
# Leave unchanged files alone, so that nothing is rebuilt for nothing.
for f in examples.cpp expected.txt; do
  if cmp -s "$out/$f.new" "$out/$f"; then rm "$out/$f.new"; else mv "$out/$f.new" "$out/$f"; fi
done
