// The numeric-string syntax of the General Decimal Arithmetic standard:
// which texts are numerals, and how many digits their values carry.
#ifndef QUADRATIC_NUMERAL_HPP
#define QUADRATIC_NUMERAL_HPP

#include <cstdint>
#include <string_view>

namespace quadratic::detail {

// The numeric-string syntax: [sign] (digits [. [digits]] | . digits)
// [(e|E) [sign] digits], or [sign] Inf, Infinity, NaN[digits], sNaN[digits]
// in any case. Returns the number of digits the value carries (the
// coefficient without leading zeros, or the NaN payload; at least 1), or -1
// when the text is outside the syntax.
//   "1.50" → 3, "-0.0012" → 2, "000" → 1, "1e5" → 1, "NaN12" → 2, "Inf" → 1,
//   "1.2.3" → -1, "e5" → -1, "" → -1
std::int64_t numeral_digits(std::string_view s);

}  // namespace quadratic::detail

#endif  // QUADRATIC_NUMERAL_HPP
