// The one scanner of the numeric grammar that both kinds read: one pass over a numeral's bytes.
//
// The grammar, for both kinds at once (each reader refuses the forms its
// kind does not take):
//
//   numeral  = [sign] (finite | ratio | special)
//   finite   = (digits [. [digits]] | . digits) [(e | E) [sign] digits]
//   ratio    = digits / digits                        (Frc only)
//   special  = Inf | Infinity | NaN [digits] | sNaN [digits], any case (Dec only)
//
// Digits are the ASCII bytes 0 to 9 and nothing else.
#ifndef QUADRATIC_NUMERAL_HPP
#define QUADRATIC_NUMERAL_HPP

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "quadratic/solver.hpp"

namespace quadratic::detail {

enum class numeral_form : unsigned char { none, finite, ratio, infinity, nan, snan };

// An exponent of more significant digits than 18 reads as ±exponent_cap:
// beyond every range a reader keeps, and far from the int64 edge, so that
// a reader may still subtract the number of fraction digits from it.
inline constexpr std::int64_t exponent_cap = 1000000000000000000;

// The longest numeral a line's field holds: the console takes fields of up
// to this many bytes, and `Frc` refuses a value whose numerator or
// denominator would take more digits than such a field holds (1e4194305,
// 1e-4194305), rather than build numbers that exhaust memory.
inline constexpr std::size_t longest_numeral = quadratic::longest_numeral;  // 4 MiB

// What the scanner finds. The views point into the scanned text.
struct numeral {
    numeral_form form = numeral_form::none;  // none: the text is outside the grammar
    bool negative = false;
    // finite: the digits before the point and after it, as written (leading
    // zeros kept; either may be empty, not both). ratio: the numerator's
    // digits in `whole`, the denominator's in `denominator`. nan, snan: the
    // payload's digits, as written, in `whole`.
    std::string_view whole, fraction, denominator;
    // finite: the exponent as written, 0 when none; ±exponent_cap when it has
    // more than 18 significant digits (the overflow mark).
    std::int64_t exponent = 0;
};

// Scans `text`, all of it, in one pass.
//   "-12.50"  → finite, negative, whole "12", fraction "50", exponent 0
//   ".5e+03"  → finite, whole "", fraction "5", exponent 3
//   "6/4"     → ratio, whole "6", denominator "4"
//   "-sNaN07" → snan, negative, whole "07"
//   "1e99999999999999999999" → finite, exponent exponent_cap
//   "1.2.3", "e5", "1/-2", "1:0", "" → none
numeral scan_numeral(std::string_view text);

}  // namespace quadratic::detail

#endif  // QUADRATIC_NUMERAL_HPP
