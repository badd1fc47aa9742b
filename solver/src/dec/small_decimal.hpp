// `Dec` fast path: coefficients of up to 36 digits in 128-bit integers.
//
// Decimal arithmetic on small coefficients: finite values
// (-1)^neg · c · 10^e whose coefficient c has at most 36 digits, held in a
// 128-bit integer. These are the fast paths of the decimal layer; each
// operation computes the exact result, rounds it to the context once and
// returns it, or declines, and the caller then lets decNumber compute it.
// Nothing here knows decNumber's layout: decimal.cpp loads its values into
// `small` and stores the results back.
#ifndef QUADRATIC_SMALL_DECIMAL_HPP
#define QUADRATIC_SMALL_DECIMAL_HPP

#include <cstdint>
#include <string_view>

#include "common/wide.hpp"
#include "dec/context.hpp"
#include "dec/plain_numeral.hpp"

namespace quadratic::detail {

// Operands and results are kept in u128 up to this many digits.
inline constexpr int small_digits = 36;

// A finite value (-1)^neg · c · 10^e; c has `digits` digits (1 for zero).
struct small {
    u128 c;
    std::int64_t e;
    int digits;
    bool neg;
};

// The contexts the small operations serve (precision up to small_digits).
inline bool small_context(const context& ctx) { return ctx.digits >= 1 && ctx.digits <= small_digits; }

// Each operation puts the result into r and adds its conditions to
// `status`. It declines, returning false (r and status then mean nothing),
// when the result would touch the edges of the context (subnormal,
// overflow, clamping of the exponent), does not fit the integers, or would
// be rounded otherwise by decNumber. What it returns is exactly decNumber's
// result, exponent and conditions. The context must be a small_context.

bool small_add(small& r, const small& x, const small& y, const context& ctx, std::uint32_t& status);
bool small_subtract(small& r, const small& x, const small& y, const context& ctx, std::uint32_t& status);
// 0 − x and 0 + x, the zero taking x's exponent.
bool small_minus(small& r, const small& x, const context& ctx, std::uint32_t& status);
bool small_plus(small& r, const small& x, const context& ctx, std::uint32_t& status);
bool small_multiply(small& r, const small& x, const small& y, const context& ctx, std::uint32_t& status);
bool small_divide(small& r, const small& x, const small& y, const context& ctx, std::uint32_t& status);

// The value of a scanned finite numeral (numeral.hpp) whose coefficient
// has at most small_digits digits, its exponent exact (the caller judges
// its range); false for a longer coefficient.
bool read_small(small& r, const numeral& s);

// The same for the commonest texts, without the scanner: an optional sign,
// at most 19 digits, and a point between two of them, if any (-12.50,
// 7, +0.3); false for any other text, which the caller then scans.
bool read_short(small& r, std::string_view text);

// The to-scientific-string text of s, or with `display` its display form
// (plain_numeral.hpp), written to `out`, which has room for units_text_room
// characters: its length. The exponent lies within the working's range.
//   1250, exponent -2, negative → "-12.50" (display: "-12.5");  5, exponent 2 → "5E+2"
std::size_t write_small_text(char* out, const small& s, bool display);

// The nearest double when the coefficient and the power of ten are both
// exact doubles (one correctly rounded multiplication or division); false
// otherwise.
bool small_to_double(const small& s, double& d);

}  // namespace quadratic::detail

#endif  // QUADRATIC_SMALL_DECIMAL_HPP
