// The `Frc` layer on GMP: reading, texts, arithmetic, and a line's whole working in machine integers.
#ifndef QUADRATIC_RATIONAL_HPP
#define QUADRATIC_RATIONAL_HPP

#include <cstddef>
#include <string>
#include <string_view>

#include "frc/small_rational.hpp"
#include "quadratic/solver.hpp"

namespace quadratic::detail {

// Reads "p", "p/q" or a decimal numeral with an optional exponent, exactly.
// A zero is zero whatever its exponent; a nonzero decimal numeral whose
// value, written as an integer or as one over a power of ten, would have
// more than longest_numeral digits (numeral.hpp) is refused.
//   "6/4" → 3/2, "-0.1" → -1/10, "1.5e2" → 150, ".5" → 1/2, "0e99999999999" → 0
// Throws error(unreadable) for any other text, a zero denominator, or a
// value too large.
rational read_rational(std::string_view text);

// The same without throwing: reads into r and says how it went (r holds
// the value only when the outcome is `read`).
//
// With `as_written` a "p/q" whose numerator or denominator takes more than
// one machine word is left as written (the sign on p), not in lowest terms:
// for the working of long_working, which reduces it together with gcds it
// computes anyway. Everything else is read in lowest terms as always.
enum class read_outcome : unsigned char { read, unreadable, zero_denominator, too_large };
read_outcome try_read_rational(rational& r, std::string_view text, bool as_written = false);
// What read_rational throws for that outcome (not `read`): built, and thrown.
error read_failure(std::string_view text, read_outcome outcome);
[[noreturn]] void throw_read_failure(std::string_view text, read_outcome outcome);

// "8", "-1", "-3/2".
std::string to_text(const rational& a);
void append_text(std::string& out, const rational& a);
// At least the room append_text takes while it writes the text.
std::size_t text_room(const rational& a) noexcept;
// The text of a value whose numerator and denominator take a limb each
// written to `out`, which has room for short_rational_room characters: its
// length, or 0 (nothing written) for a longer value.
inline constexpr std::size_t short_rational_room = 48;
std::size_t write_short_text(char* out, const rational& a);

// The correctly rounded (to nearest, ties to even) double of the value;
// tiny values give subnormals or zero. Throws error(beyond_double) when the
// value rounds to ±infinity.
double to_double(const rational& a);
// The same without throwing: false when the value rounds to ±infinity.
bool to_double(const rational& a, double& out);

// Exact arithmetic; divide throws error(division_by_zero) for a zero divisor.
rational add(const rational& a, const rational& b);
rational subtract(const rational& a, const rational& b);
rational multiply(const rational& a, const rational& b);
rational divide(const rational& a, const rational& b);
rational minus(const rational& a);
int sign(const rational& a) noexcept;

// The whole working of one equation (D, √D, the roots) in machine
// integers, when a, b, c and every value on the way have numerators and
// denominators below 2^63 and a is not zero: `out` (small_rational.hpp)
// then holds what the generic working would give, the same values GMP
// would compute. False when some value is larger.
bool small_working(const rational& a, const rational& b, const rational& c, small_q_solution& out);
// The values stored into `res` (empty, or a previous equation's solution
// whose values it writes over: reuse.hpp).
void store(const small_q_solution& s, solution& res);

// The whole working of one equation for any values, a not zero, with few
// gcds of long numbers: a and c may come as written (try_read_rational's
// `as_written`), b in lowest terms. The gcds that lowest terms need (of a's
// and c's own numerator and denominator, the cross gcds of (4·a)·c, the
// denominators' gcd in D, the denominators' in the roots' divisions by
// 2·a) are all found from two gcds, of a's and of c's denominator with one
// product; those of the two roots' numerators with 2·a's from one more.
// The values are those the generic working computes step by step, GMP's
// operation after operation. False when D lies beyond the range of
// doubles; `res` (empty on entry) is then to be dropped.
bool long_working(const rational& a, const rational& b, const rational& c, solution& res);

}  // namespace quadratic::detail

#endif  // QUADRATIC_RATIONAL_HPP
