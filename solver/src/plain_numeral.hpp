// Plain decimal numerals of any length read straight into units.
//
// A plain numeral is an optional sign, digits with an optional decimal
// point (at least one digit on one side of it), and an optional exponent:
// e or E, an optional sign and digits. Its value is read exactly: the
// coefficient is every digit after the leading zeros, the exponent the one
// written less the digits after the point.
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
#include <string_view>

#include "long_product.hpp"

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

// Parses `text` as a plain numeral with an exponent of at most nine
// digits (leading zeros aside); false for anything else — special values,
// text outside the syntax, longer exponents — which the caller then judges.
// One pass over the text.
bool parse_plain(std::string_view text, plain_numeral& n);

// Writes the coefficient of a parsed numeral as units_for(n.digits) units.
void plain_units(const plain_numeral& n, digit_unit* out);

}  // namespace quadratic::detail

#endif  // QUADRATIC_PLAIN_NUMERAL_HPP
