// `Dec`: scanned finite numerals into units; short coefficients' texts and the display form's trim.
//
// A finite numeral's value is read exactly: the coefficient is every digit
// after the leading zeros, the exponent the one written less the digits
// after the point.
//
//   "-0012.50"   → negative, coefficient 1250, exponent -2
//   ".5e+3"      → coefficient 5, exponent 2
//   "000"        → coefficient 0, exponent 0
//
// Nothing here knows decNumber: the coefficient is written as units of
// three digits, least significant first (long_product.hpp's layout).
#ifndef QUADRATIC_PLAIN_NUMERAL_HPP
#define QUADRATIC_PLAIN_NUMERAL_HPP

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/numeral.hpp"
#include "dec/long_product.hpp"

namespace quadratic::detail {

struct plain_numeral {
    bool negative = false;
    std::int64_t digits = 1;    // of the coefficient, without leading zeros; 1 for zero
    std::int64_t exponent = 0;  // of the coefficient's last digit
    // The coefficient's digits: those before the point from the first
    // nonzero one, then those after it (or only these, from the first
    // nonzero one, when none before it is).
    std::string_view whole, fraction;
};

// The coefficient of a scanned finite numeral (numeral.hpp): its digits
// from the first nonzero one, their number, and the exponent of its last
// digit (exact, or near ±exponent_cap for an exponent written that long).
plain_numeral plain_of(const numeral& s);

// Writes the coefficient of a parsed numeral as units_for(n.digits) units.
void plain_units(const plain_numeral& n, digit_unit* out);

// The length of the display form of a to-scientific-string text: when
// only digits follow its point, the zeros that end them go, and then the
// point when no digit is left after it. A text without a point, or with an
// exponent after it, is its own display form.
//   "12.50" → 4 ("12.5"), "-3.000" → 2 ("-3"), "1.000E+80" → 9, "100" → 3
std::size_t display_length(std::string_view text);
// The same for a text known to end in the digits after its point, which
// begin at `fraction` (the point at fraction − 1).
std::size_t display_length(std::string_view text, std::size_t fraction);

// Appends the to-scientific-string text of the finite value with the
// coefficient in `units` (`digits` digits, at most 64), `exponent` and sign;
// false, with nothing appended, for a longer coefficient. With `display`,
// its display form (display_length).
//   1250, exponent -2, negative → "-12.50" (display: "-12.5")
//   5, exponent 2 → "5E+2";  123, exponent -8 → "0.00000123";  1, exponent -7 → "1E-7"
bool append_units_text(std::string& out, const digit_unit* units, std::int32_t digits, std::int32_t exponent,
                       bool negative, bool display);
// The same written to `out`, which has room for units_text_room characters:
// the text's length, or 0 (nothing written) for a longer coefficient.
inline constexpr std::size_t units_text_room = 136;
std::size_t write_units_text(char* out, const digit_unit* units, std::int32_t digits, std::int32_t exponent,
                             bool negative, bool display);

// The same from the coefficient's n digits (1 ≤ n ≤ 64, no leading zero
// unless n is 1) in `figures`, which has room for figures_room characters:
// the digits are copied 64 bytes at a time, whatever follows them. The
// exponent lies within the working's range.
inline constexpr std::size_t figures_room = 128;
std::size_t write_figures_text(char* out, const char* figures, int n, std::int64_t exponent, bool negative,
                               bool display);

}  // namespace quadratic::detail

#endif  // QUADRATIC_PLAIN_NUMERAL_HPP
