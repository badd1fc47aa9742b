// The `Dec` layer: values, reading, texts, and arithmetic after the General Decimal Arithmetic standard.
//
// decimal.cpp (the value type and the operations) and kind.cpp (reading and
// texts) wrap the decNumber library and are, with small_working.cpp, the
// only files that include its headers (layout.hpp); numerals are scanned by common/numeral.cpp; each
// operation takes a fast path where one applies (small_decimal.cpp,
// long_product.cpp) and decNumber's otherwise. The README's Layout maps the other sources.
#ifndef QUADRATIC_DECIMAL_HPP
#define QUADRATIC_DECIMAL_HPP

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "dec/context.hpp"
#include "quadratic/solver.hpp"

namespace quadratic::detail {

// ---- Primitives: compute under `ctx` and return the conditions raised. ----
// They never throw (except std::bad_alloc) and never trap.

// Converts a numeric string under `ctx`, rounding to its precision (the
// standard's to-number conversion). Syntax errors give NaN and
// conversion_syntax.
std::uint32_t from_string(decimal& r, std::string_view text, const context& ctx);
std::uint32_t add(decimal& r, const decimal& a, const decimal& b, const context& ctx);
std::uint32_t subtract(decimal& r, const decimal& a, const decimal& b, const context& ctx);
std::uint32_t multiply(decimal& r, const decimal& a, const decimal& b, const context& ctx);
std::uint32_t divide(decimal& r, const decimal& a, const decimal& b, const context& ctx);
std::uint32_t minus(decimal& r, const decimal& a, const context& ctx);
std::uint32_t plus(decimal& r, const decimal& a, const context& ctx);
// The standard's power with the exponent 2: a zero, whatever its exponent
// and sign, gives 0 (exponent 0, sign +) and no condition; any other value
// gives the correctly rounded a × a, as `multiply` computes it.
//   0.00 → 0, -0E+5 → 0, 1.50 → 2.2500, -3 → 9, Infinity → Infinity
std::uint32_t square(decimal& r, const decimal& a, const context& ctx);
// Multiplication through GMP integers (long_product.hpp: the product's
// leading digits from the operands' leading digits, or from all of them
// when those do not settle it), whatever the operands' length; `multiply`
// takes this way when an operand is longer than the precision by more than
// leading_margin digits, or both are long. The same value, exponent and
// conditions as decnumber::multiply.
std::uint32_t multiply_by_integers(decimal& r, const decimal& a, const decimal& b, const context& ctx);
// Both coefficients at least this long go through GMP (measured crossover
// of the exact products).
inline constexpr std::int32_t product_crossover = 512;

// The standard's compare: r is -1, 0, 1 or NaN.
std::uint32_t compare(decimal& r, const decimal& a, const decimal& b, const context& ctx);

// The primitives above take fast paths where they can: small coefficients
// in 128-bit integers, long products through GMP. These are decNumber's
// own operations, the reference those paths are checked against.
namespace decnumber {
std::uint32_t from_string(decimal& r, std::string_view text, const context& ctx);
std::uint32_t add(decimal& r, const decimal& a, const decimal& b, const context& ctx);
std::uint32_t subtract(decimal& r, const decimal& a, const decimal& b, const context& ctx);
std::uint32_t multiply(decimal& r, const decimal& a, const decimal& b, const context& ctx);
std::uint32_t divide(decimal& r, const decimal& a, const decimal& b, const context& ctx);
std::uint32_t minus(decimal& r, const decimal& a, const context& ctx);
std::uint32_t plus(decimal& r, const decimal& a, const context& ctx);
void append_text(std::string& out, const decimal& a);
double to_double(const decimal& a);
}  // namespace decnumber

// ---- The `Dec` kind ----

// Reads a numeral exactly: every digit and the exponent as written, or,
// for an adjusted exponent beyond ±max_exponent, held at ±(max_exponent + 1)
// (kind.cpp's held_exponent: where the program's arithmetic gives the same
// results). With `as_written`, such a value also keeps the exponent as
// written, however long, for its text (to_text, append_display); the
// working takes it as held (as_held). Throws error(unreadable) for text
// outside the numeric-string syntax or a coefficient (or a NaN's payload)
// of more than max_exponent digits.
//   "1.50" → 1.50;  "-0E+7" → -0E+7;  "1E-1000000000000" → 1E-1000000000,
//   as written 1E-1000000000000
decimal read_decimal(std::string_view text, bool as_written = false);
// The same without throwing: false (r unspecified) where read_decimal
// throws, except that a failed allocation still throws std::bad_alloc.
bool try_read_decimal(decimal& r, std::string_view text, bool as_written = false);
// What read_decimal throws for a text that try_read_decimal refused: built,
// and thrown.
error read_failure(std::string_view text);
[[noreturn]] void throw_read_failure(std::string_view text);
// A value as the working takes it: one read as written becomes the held one.
void as_held(decimal& a) noexcept;
decimal decimal_from_int(std::int32_t v);

// Numeric equality with zero (0.00 is zero); false for NaN.
bool is_zero(const decimal& a) noexcept;
bool is_nan(const decimal& a) noexcept;
// Sign of the value: -1, 0 or 1 (for NaN the sign bit decides).
int sign(const decimal& a) noexcept;

// The to-scientific-string text (3.0, 1E+3, -Infinity, NaN).
std::string to_text(const decimal& a);
void append_text(std::string& out, const decimal& a);
// The display form (zeros ending a fraction removed, and then a bare
// point: plain_numeral.hpp's display_length), without the sign when
// `absolute` is set.
void append_display(std::string& out, const decimal& a, bool absolute);
// At least the room append_text and append_display take while they write.
std::size_t text_room(const decimal& a) noexcept;

// The text (or with `display` the display form) of a finite value of at
// most 64 digits written to `out`, which has room for short_text_room
// characters: its length, or 0 (nothing written) for any other value.
inline constexpr std::size_t short_text_room = 136;
std::size_t write_short_text(char* out, const decimal& a, bool display);

// The double nearest to the exact value; beyond the range of doubles ±inf.
double to_double(const decimal& a);

}  // namespace quadratic::detail

#endif  // QUADRATIC_DECIMAL_HPP
