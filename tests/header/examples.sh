#!/usr/bin/env bash
# Turns the worked examples in the comments of solver.hpp into a program that
# checks them. An example is a comment line "//   name(…)" calling one of
# the header's functions, followed on the same line or the next comment line
# by what it gives:
#   → "text"            the call's value is that text
#   writes "text"       the call writes that text to standard output
#   appends "text"      the call appends that text to the string `out`
#   → solution{…}       the record's texts: D, √D ("√D empty" when there is
#   → roots{…}          none) and the roots, as to_string writes them
# Any other example is compiled only. The program prints every example that
# does not hold and exits with status 1 if there is one.
# Usage: examples.sh solver.hpp examples.cpp
set -euo pipefail
header=$1 out=$2
mkdir -p "$(dirname "$out")"
{
  cat <<'PRELUDE'
// Generated from solver.hpp by tests/header/examples.sh.
#include <quadratic/solver.hpp>

#include <iostream>
#include <sstream>
#include <string>
#include <variant>

namespace {

using namespace quadratic;

int failures = 0;

void check(const std::string& got, const std::string& want, int line) {
    if (got == want) return;
    std::cout << "solver.hpp:" << line << ": the example gives\n  " << got << "\nnot\n  " << want << "\n";
    ++failures;
}

std::string list(const std::vector<number>& xs) {
    std::string s;
    for (const number& x : xs) s += (s.empty() ? "" : ", ") + to_string(x);
    return "{" + s + "}";
}

std::string described(const std::variant<solution, roots>& r) {
    if (const auto* xs = std::get_if<roots>(&r)) return "roots" + list(*xs);
    const solution& s = std::get<solution>(r);
    return "solution{D = " + to_string(s.discr) + ", √D " + (s.Dsqrt ? "= " + to_string(*s.Dsqrt) : "empty") +
           ", Xs = " + list(s.Xs) + "}";
}

}  // namespace

int main() {
PRELUDE
  awk '
    function emit(call, result, line) {
      n++
      if (result ~ /^→ "/) {
        printf "    check(std::string(%s), %s, %d);\n", call, substr(result, 5), line
      } else if (result ~ /^writes "/) {
        printf "    {\n        std::ostringstream out;\n        auto* was = std::cout.rdbuf(out.rdbuf());\n"
        printf "        %s;\n        std::cout.rdbuf(was);\n        check(out.str(), %s, %d);\n    }\n", call, substr(result, 8), line
      } else if (result ~ /^appends "/) {
        printf "    {\n        std::string out;\n        %s;\n        check(out, %s, %d);\n    }\n", call, substr(result, 9), line
      } else if (result ~ /^→ (solution|roots)\{/) {
        printf "    check(described(%s), \"%s\", %d);\n", call, substr(result, 5), line
      } else {
        printf "    static_cast<void>(%s);\n", call
      }
    }
    # An example waiting for its result on the next line.
    pending != "" {
      rest = $0
      sub(/^\/\/ +/, "", rest)
      if ($0 ~ /^\/\/ +(→|writes|appends) /) { emit(pending, rest, at); pending = ""; next }
      emit(pending, "", at); pending = ""
    }
    /^\/\/   [a-z_]+\(/ && !/^\/\/   (Dec|Frc):/ {
      text = substr($0, 6)
      at = NR
      i = index(text, " → ")
      if (i > 0) {
        call = substr(text, 1, i - 1); sub(/ +$/, "", call)
        emit(call, substr(text, i + 1), at)
      } else {
        pending = text; sub(/ +$/, "", pending)
      }
    }
    END {
      if (n < 10) { print "solver.hpp: only " n " examples found" > "/dev/stderr"; exit 1 }
    }' "$header"
  printf '    return failures == 0 ? 0 : 1;\n}\n'
} >"$out.new"
if cmp -s "$out.new" "$out"; then rm "$out.new"; else mv "$out.new" "$out"; fi
