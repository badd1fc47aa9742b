// One line: its fields and options, the calls into the library, the line's own failures.
//
// One line of the console session, as plain functions: what the program
// writes for a line, without any input or output of its own. The loops
// (batch.cpp, terminal.cpp) read the lines and write what these functions
// append; tests, fuzz targets and benchmarks call them directly by linking
// the CMake target quadratic::console.
#ifndef QUADRATIC_CONSOLE_SESSION_HPP
#define QUADRATIC_CONSOLE_SESSION_HPP

#include <cstddef>
#include <string>
#include <string_view>

#include "quadratic/solver.hpp"

namespace quadratic::console {

// The usage banner, written once before the first prompt (five lines).
inline constexpr std::string_view banner =
    "Ввід:\n"
    "            a b c [змінна] [-f (для звичайних дробів)]\n"
    "          \n"
    "            [] - опціонально\n"
    "          \n";

// Written before every line is read; no newline.
inline constexpr std::string_view prompt = ": ";

// Written at the end of input, after the last prompt.
inline constexpr std::string_view farewell = "\n";

// Limits of one line. A longer field or line is a one-line failure; the
// loop reads and discards the rest of an over-long line in chunks.
// The longest field is the longest numeral the solver reads (4 MiB).
inline constexpr std::size_t max_field_bytes = longest_numeral;
inline constexpr std::size_t max_line_bytes = std::size_t{64} << 20;  // 64 MiB

// Handles one input line and appends to `out` exactly what the program
// writes for it after the prompt: either the report (an empty line, D, √D,
// the roots), then, when there is a root, an empty line and the factored
// form; or one line that describes the failure. Every line appended ends in
// a newline. `line` is the line's content without its line ending; it may
// hold any bytes. Never throws (except when `out` itself cannot grow), and
// throws nothing at all on the success path.
//
//   handle_line("1 -5 6", out) appends
//       "\nD = 1\n√D = 1\nx1 = 3\nx2 = 2\n\n(x - 3)(x - 2)\n"
//   handle_line("1 0 1", out) appends "\nD = -4\n√D = None\nНемає коренів\n"
//   handle_line("1 2", out) appends one description line
void handle_line(std::string_view line, std::string& out);
// The same with the storage the library writes over from line to line
// (workspace) kept by the caller; the form above keeps one of its own.
void handle_line(std::string_view line, std::string& out, workspace& storage);

// With `on`, handle_line writes before each line's answer (or its failure)
// the working step by step, as plain text: an empty line,
// "Хід розв'язання:", then one line a step ("  b² = (-5)² = 25", ...;
// "— крок не вдався" after the step that failed). Off by default; the
// program turns it on for --steps.
void show_steps(bool on) noexcept;

// Appends the failure line for a line longer than max_line_bytes, which
// the loop never holds whole.
void append_line_too_long(std::string& out);

// True for the bytes that separate fields, at the start of `rest`: the
// number of bytes of the separator there, or 0. Separators are blank, tab,
// line feed, carriage return, vertical tab, form feed, and the Unicode
// spaces U+0085, U+00A0, U+1680, U+2000–U+200A, U+2028, U+2029, U+202F,
// U+205F and U+3000 in UTF-8.
std::size_t separator_at(std::string_view rest) noexcept;

// Length of the longest prefix of `text` that is valid UTF-8 (no overlong
// forms, surrogates or code points beyond U+10FFFF); text.size() when all
// of it is.
std::size_t valid_utf8_prefix(std::string_view text) noexcept;

}  // namespace quadratic::console

#endif  // QUADRATIC_CONSOLE_SESSION_HPP
