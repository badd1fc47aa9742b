// quadratic — solve a·x² + b·x + c = 0 over the reals and show the working.
//
// The one public header of the solver library. Everything a caller needs is
// declared here; the number facilities behind it live in the library's
// sources. All functions are plain functions over plain values.
//
// Two number kinds are offered:
//   Dec — decimal floating point, 28 significant digits, rounding half-even,
//         exponents within ±999999; coefficients are read exactly.
//   Frc — exact rationals of unbounded size, always in lowest terms.
// The square root of the discriminant is always taken in binary64 (double)
// and its shortest decimal text is read back into the chosen kind.
//
// Failures are thrown as `quadratic::error` (a std::runtime_error) whose
// what() is a complete one-line description in Ukrainian, ready to print.
#ifndef QUADRATIC_SOLVER_HPP
#define QUADRATIC_SOLVER_HPP

#include <gmpxx.h>

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// The library is built with hidden visibility; only what is marked here is
// exported from the shared object.
#define QUADRATIC_API __attribute__((visibility("default")))

namespace quadratic {

// The library's version text. Nothing in the program prints it.
inline constexpr std::string_view VERSION = "1.10.2-001";

// ---------------------------------------------------------------------------
// Number kinds and working numbers
// ---------------------------------------------------------------------------

// Names a number kind; passed to `discriminant` as `func`.
enum class kind : unsigned char { dec, frc };
inline constexpr kind Dec = kind::dec;  // decimal floating point, the default
inline constexpr kind Frc = kind::frc;  // exact rationals

namespace detail {
struct decimal_access;
}

// A decimal floating-point number: sign, coefficient of any length, exponent,
// or one of the special values Infinity, NaN and sNaN. A value type that owns
// its storage; numbers of up to 81 digits need no heap allocation.
struct QUADRATIC_API decimal {
    decimal() noexcept;  // +0 (exponent 0)
    decimal(const decimal& other);
    decimal(decimal&& other) noexcept;
    decimal& operator=(const decimal& other);
    decimal& operator=(decimal&& other) noexcept;
    ~decimal();

private:
    // Raw storage, laid out as the decimal library expects; only the
    // library's own sources look inside (through detail::decimal_access).
    friend struct detail::decimal_access;
    static constexpr std::size_t inline_bytes = 64;
    alignas(8) unsigned char inline_storage[inline_bytes];
    unsigned char* heap = nullptr;
    std::size_t heap_bytes = 0;
};

// An exact rational number, always in lowest terms with a positive
// denominator.
struct rational {
    mpq_class value;
};

// A working number: a value of one of the two kinds.
using number = std::variant<decimal, rational>;

// The kind a working number belongs to.
QUADRATIC_API kind kind_of(const number& n) noexcept;

// Reads `text` as a number of kind `func`, exactly (nothing is rounded).
// A Dec number keeps every digit and its exponent as written, however long
// the exponent: to_string gives it back. (The working takes an exponent
// beyond ±999999999 as if it were at that edge, where every result is the
// same overflow or underflow.) A Frc zero is zero whatever its exponent.
//   Dec: "1.50" → 1.50, "5." → 5, ".5" → 0.5, "-1e3" → -1E+3, "inf" → Infinity,
//        "-12.5E+1000000005" → -1.25E+1000000006
//   Frc: "6/4" → 3/2, "0.1" → 1/10, "1.5e2" → 150, "-3/2" → -3/2, "0e99999" → 0
// Throws quadratic::error when the text is no number of the kind
// ("abc", "3/-4", "1/0", "inf" in Frc), when a Dec numeral has more than
// 999999999 digits, or when a nonzero Frc numeral would make an integer, or
// a power of ten under it, of more than 4194304 digits (1e4194304,
// 1e-4194305).
QUADRATIC_API number read_number(std::string_view text, kind func);

// The text form of a working number.
//   Dec: 3.0, 2.2500, 0.00001, 1E+3, -1.5, Infinity
//   Frc: 8, -1, -3/2
QUADRATIC_API std::string to_string(const number& n);

// The display form: the text form with zeros after a decimal point removed
// (and the point too when nothing follows it), when only digits follow the
// point. 3.0 → 3, 2.50 → 2.5, 0.00 → 0, -1.50 → -1.5; 10, 1/10 and 1E+10 stay.
QUADRATIC_API std::string display(const number& n);

// ---------------------------------------------------------------------------
// Solving
// ---------------------------------------------------------------------------

// The solution record: the discriminant D, its square root (empty when D is
// negative) and the real roots in the order the formula gives them.
struct solution {
    number discr;
    std::optional<number> Dsqrt;
    std::vector<number> Xs;
};

// The roots alone, as `discriminant` returns them with full output off.
using roots = std::vector<number>;

// A coefficient as `discriminant` takes it: a text, read in the chosen kind,
// or a working number, taken unchanged when it is of that kind (a number of
// the other kind is read again through its text form).
struct QUADRATIC_API coefficient {
    coefficient(std::string_view t) noexcept : value(t) {}
    coefficient(const char* t) noexcept : value(std::string_view(t)) {}
    coefficient(const std::string& t) noexcept : value(std::string_view(t)) {}
    coefficient(const number& n) noexcept : value(&n) {}
    std::variant<std::string_view, const number*> value;
};

// Solves a·x² + b·x + c = 0 in kind `func`.
//
// D = b² − (4·a)·c, each step one operation of the kind (in Dec rounded to
// 28 digits at that step; b² is the standard's power, so a zero b gives 0
// whatever its exponent: 0.00 squared is 0, not 0.0000). For D > 0, √D is
// the correctly rounded binary64 square root of D, written as its shortest
// decimal text and read back in the kind; the roots are (−b + √D)/(2·a) and
// (−b − √D)/(2·a), in that order.
// For D = 0, √D is 0 and the root is −b/(2·a); for D < 0 there is no root.
//
// With `full_output` on the result holds a `solution`; off, only the `roots`.
//
//   discriminant("1", "-5", "6", Dec, true)
//       → solution{D = 1, √D = 1.0, Xs = {3.0, 2.0}}
//   discriminant("2", "-4", "-6", Frc, true)
//       → solution{D = 64, √D = 8, Xs = {3, -1}}
//   discriminant("1", "1.50", "0", Dec, true)
//       → solution{D = 2.2500, √D = 1.5, Xs = {0.00, -1.50}}
//   discriminant("1", "0", "1", Dec, true)
//       → solution{D = -4, √D empty, Xs = {}}
//   discriminant("1", "-5", "6")  → roots{3.0, 2.0}
//
// Throws quadratic::error: a coefficient the kind cannot read (a is read
// before b, b before c); a zero 2·a, at the first division by it: in Frc a
// division by zero, in Dec a division by zero when the dividend is not zero
// (an infinite one included) and an invalid operation when it is (0/0); an
// invalid operation or overflow in Dec (NaN, ∞ − ∞, an exponent beyond
// ±999999); and in Frc a D beyond the range of doubles. Nothing is printed.
QUADRATIC_API std::variant<solution, roots> discriminant(coefficient a, coefficient b, coefficient c, kind func = Dec,
                                                         bool full_output = false);

// What went wrong; the description (what()) says it in words.
enum class failure : unsigned char {
    unreadable,         // a text that is no number of the kind
    division_by_zero,   // 2·a is zero (in Dec: and the dividend is not)
    invalid_operation,  // NaN, 0/0 (a zero 2·a under a zero dividend), ∞ − ∞, ∞ · 0 and the like
    overflow,           // a result beyond the decimal exponent range
    beyond_double,      // a rational D beyond the range of doubles
    input,              // a line the console cannot take (too few fields, ...)
};

// ---------------------------------------------------------------------------
// The working, step by step
// ---------------------------------------------------------------------------

// What one step of the working computes. The steps come in this order;
// a line that solves takes those of its branch (D > 0: to_double to root2;
// D = 0: zero_root, minus_b, two_a, root; D < 0: none after compare), and
// a failing line stops at the step that failed.
enum class step_kind : unsigned char {
    read_a,        // a read in the kind: operands {a as given}, result its value
    read_b,        // b, the same
    read_c,        // c, the same
    b_squared,     // b²: operands {b}
    four_a,        // 4·a: operands {4, a}
    four_a_c,      // (4·a)·c: operands {4·a, c}
    discriminant,  // D = b² − (4·a)·c: operands {b², (4·a)·c}
    compare,       // D against zero: operands {D}; result "> 0", "= 0" or "< 0"
    to_double,     // the double nearest to D: operands {D}; result its shortest text
    square_root,   // that double's correctly rounded square root: operands {the double's text};
                   // result the root's shortest text (the square-root text)
    read_root,     // √D: operands {the square-root text}; result that text read in the kind
    zero_root,     // √D for D = 0: operands {"0"}; result "0" read in the kind
    minus_b,       // −b: operands {b}
    sum,           // −b + √D: operands {−b, √D}
    two_a,         // 2·a: operands {2, a}
    root1,         // x1 = (−b + √D) / (2·a): operands {−b + √D, 2·a}
    difference,    // −b − √D: operands {−b, √D}
    root2,         // x2 = (−b − √D) / (2·a): operands {−b − √D, 2·a}
    root,          // the one root for D = 0, x = −b / (2·a): operands {−b, 2·a}
};

// One step as it was performed. Numbers are texts in the line's kind
// (to_string); doubles are shortest texts in the square-root text's form.
struct step {
    step_kind what;
    std::vector<std::string> operands;  // in the operation's order
    std::string result;                 // empty for the step that failed
    bool rounded = false;               // Dec: the exact result had to be rounded to 28 digits
};

// The working of one line: its steps as performed, in order, and what
// stopped it, if anything (the last step is then the one that failed).
struct working {
    kind func = Dec;
    std::vector<step> steps;
    std::optional<failure> failed;
    std::string description;  // the failure's description (error::what()), empty when none
};

// The working that discriminant(a, b, c, func, true) performs, step by
// step: the same operations on the same values, so that the last D, √D
// and roots recorded are the solution record's, text for text. Failures
// are in the result, never thrown (except std::bad_alloc).
//
// For a = "1", b = "-5", c = "6" in Dec, the steps as {operands} result:
//     read_a {1} 1, read_b {-5} -5, read_c {6} 6, b_squared {-5} 25,
//     four_a {4, 1} 4, four_a_c {4, 6} 24, discriminant {25, 24} 1,
//     compare {1} "> 0", to_double {1} 1.0, square_root {1.0} 1.0,
//     read_root {1.0} 1.0, minus_b {-5} 5, sum {5, 1.0} 6.0,
//     two_a {2, 1} 2, root1 {6.0, 2} 3.0, difference {5, 1.0} 4.0,
//     root2 {4.0, 2} 2.0
// For "1", "0", "-2" in Frc: square_root {8.0} 2.8284271247461903, then
//     read_root {2.8284271247461903} 28284271247461903/10000000000000000.
// For "0.3333333333333333333333333333", "0", "-3" in Dec: four_a
//     {4, 0.3333333333333333333333333333} 1.333333333333333333333333333,
//     rounded.
// For "0", "1", "1" in Dec: the last step root1 {0.0, 0}, failed with
//     failure::invalid_operation (0/0); for "1", "x", "1": read_b {x},
//     failed with failure::unreadable.
QUADRATIC_API working steps_of(coefficient a, coefficient b, coefficient c, kind func = Dec);

// ---------------------------------------------------------------------------
// Result texts
// ---------------------------------------------------------------------------

// Writes the report of a solution record: an empty line, "D = " and the full
// text form of D, "√D = " and the display form of √D (or "None"), then the
// roots labelled with `var` ("x1 = 3", "x2 = 2"; one root as "x = -1"), or
// "Немає коренів" when there is none. Every line ends in a newline.
//
//   print_res(std::get<solution>(discriminant("1", "-5", "6", Dec, true)))
//       writes "\nD = 1\n√D = 1\nx1 = 3\nx2 = 2\n"
QUADRATIC_API void print_res(const solution& res, std::string_view var = "x");
QUADRATIC_API void print_res(const solution& res, std::string_view var, std::ostream& out);

// Appends the report that print_res writes to `out`.
QUADRATIC_API void append_res(std::string& out, const solution& res, std::string_view var = "x");

// Appends the whole answer to one equation, as the program writes it: the
// report (append_res) and, when there is a root, an empty line, the factored
// form built from the first coefficient's text `a` (to_multipliers) and a
// newline. Each root is written as text once, however long.
//
//   append_answer(out, std::get<solution>(discriminant("2", "-4", "-6", Frc, true)), "2")
//       appends "\nD = 64\n√D = 8\nx1 = 3\nx2 = -1\n\n2(x - 3)(x + 1)\n"
QUADRATIC_API void append_answer(std::string& out, const solution& res, std::string_view a, std::string_view var = "x");

// Builds the factored form from the first coefficient's text `a` (used as
// typed, except that exactly "1" gives nothing and exactly "-1" gives "-")
// and the roots: "(x - r)" for a positive root, "(x + |r|)" for a negative
// one, "x" for a zero root, and "^2" after a single root.
//
//   to_multipliers("1", std::get<roots>(discriminant("1", "-5", "6")))                 → "(x - 3)(x - 2)"
//   to_multipliers("2", std::get<roots>(discriminant("2", "-4", "-6", Frc)))           → "2(x - 3)(x + 1)"
//   to_multipliers("-1", std::get<roots>(discriminant("-1", "4", "-4")))               → "-(x - 2)^2"
//   to_multipliers("3", std::get<roots>(discriminant("3", "0", "0")))                  → "3x^2"
//   to_multipliers("1/2", std::get<roots>(discriminant("1/2", "-3/2", "1", Frc)), "t") → "1/2(t - 2)(t - 1)"
QUADRATIC_API std::string to_multipliers(std::string_view a, const std::vector<number>& xs, std::string_view var = "x");
// The same with a working number as the first coefficient, taken by its text form.
QUADRATIC_API std::string to_multipliers(const number& a, const std::vector<number>& xs, std::string_view var = "x");

// ---------------------------------------------------------------------------
// The program's answer, line after line, without throwing
// ---------------------------------------------------------------------------

// The longest coefficient text the program takes: 4 MiB. (In Frc no value
// is made whose numerator or denominator would take more digits.)
inline constexpr std::size_t longest_numeral = std::size_t{4} << 20;

// Storage that append_line_answer writes over from one line to the next,
// so that a caller answering line after line allocates little: a
// solution record of each kind and the Frc working's coefficients. The
// caller keeps it (one per thread that answers); it holds nothing to read.
struct workspace {
    solution records[2];
    rational coefficients[3];
};

// Appends to `out` the program's answer to the equation with the
// coefficient texts a, b and c (as typed) in kind `func`, the variable
// `var`: the report and, when there is a root, an empty line and the
// factored form (append_answer on discriminant's record, byte for byte);
// or, when the line fails, the failure's description and a newline. Gives
// back nothing when the line solved, else what failed. Nothing is thrown
// for a failing line (only std::bad_alloc when memory runs out).
//
// For "1", "-5", "6" in Dec with the variable x: nothing failed, and the
//     text appended is "\nD = 1\n√D = 1\nx1 = 3\nx2 = 2\n\n(x - 3)(x - 2)\n".
// For "0", "1", "1" in Frc: failure::division_by_zero, and the text
//     appended is the description of that division and a newline.
QUADRATIC_API std::optional<failure> append_line_answer(std::string& out, std::string_view a, std::string_view b,
                                                        std::string_view c, kind func, std::string_view var,
                                                        workspace& storage);

// The length of the longest prefix of `text` that is valid UTF-8 (no
// overlong forms, surrogates or code points beyond U+10FFFF): text.size()
// when all of it is. The program refuses a line that is not.
QUADRATIC_API std::size_t valid_unicode_prefix(std::string_view text) noexcept;

// ---------------------------------------------------------------------------
// Failures
// ---------------------------------------------------------------------------

// The one exception type of the library and the program.
struct QUADRATIC_API error : std::runtime_error {
    error(failure failed, const std::string& description) : std::runtime_error(description), what_failed(failed) {}
    failure what_failed;
};

// Quotes a piece of user input for a description: at most 40 characters
// (then "…"), control characters escaped as \n, \t or \xHH, between « and ».
QUADRATIC_API std::string quote(std::string_view text);

}  // namespace quadratic

#endif  // QUADRATIC_SOLVER_HPP
