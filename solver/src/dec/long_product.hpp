// `Dec` fast path: products of long coefficients from their leading digits, on GMP integers.
//
// The product of two long decimal coefficients, for rounding.
//
// decNumber multiplies coefficients digit group by digit group, in time
// quadratic in their length. For long coefficients the decimal layer takes
// the product's leading digits from here instead and lets decNumber round
// them once. Nothing here knows decNumber: a coefficient is an array of
// units, each holding three decimal digits (0..999), least significant unit
// first, with its count of digits (decNumber's own layout of a
// coefficient).
#ifndef QUADRATIC_LONG_PRODUCT_HPP
#define QUADRATIC_LONG_PRODUCT_HPP

#include <cstdint>

namespace quadratic::detail {

// One unit of a coefficient: three decimal digits, 0..999.
using digit_unit = std::uint16_t;
inline constexpr int digits_per_unit = 3;

// Units of a coefficient of `digits` digits.
constexpr std::int64_t units_for(std::int64_t digits) {
    return (digits < 1 ? 1 : digits + digits_per_unit - 1) / digits_per_unit;
}

// Where the digits of a product stand: the product is `head`·10^shift,
// `head` being the coefficient written to `out`, of `digits` digits.
struct product_head {
    std::int32_t digits;
    std::int64_t shift;
};

// Operands longer than the precision and this many digits more are taken
// from their leading digits.
inline constexpr std::int32_t leading_margin = 12;

// The product of the coefficients x (x_digits digits) and y (y_digits
// digits), both nonzero and without leading zeros, shortened for rounding
// to `precision` digits (precision ≥ 1).
//
// The result is written to `out` as units, without leading zeros (room for
// units_for(std::min(precision, x_digits + y_digits) + 3) units): either the whole
// product (shift 0), or, when it is longer than precision + 2 digits, its
// exact leading digits (at least precision + 1 of them) followed, when any
// digit cut off is not zero, by one more digit 1 that stands for them.
// Such a number rounds to `precision` digits in every rounding mode, also
// when the result is subnormal and rounds at a higher digit, exactly as the
// whole product does, with the same inexact and rounded conditions.
//
//   999 × 999, precision 28         → 998001, shift 0
//   (10^40 + 1) × 3, precision 2   → 30001 (3000 exact, then the sticky 1), shift 36
//   (10^30 − 1)², precision 2      → 9991 (999 exact, then the sticky 1), shift 56
//   1000 × 5000, precision 2       → 5000 (the zeros below set aside), shift 3
//
// The product is taken from the operands' first precision + leading_margin
// digits when that settles its leading digits, which it does but for
// products within a few units of the last such digit of a boundary, and
// from more digits, up to all of them, when not: in time independent of
// the operands' length for almost all of them, and for the rest in about
// a third more time than the exact product at most. Trailing zeros are
// counted, never converted. x and y may be the same array (a square). Throws
// std::bad_alloc when memory runs out.
product_head long_product(const digit_unit* x, std::int32_t x_digits, const digit_unit* y, std::int32_t y_digits,
                          std::int32_t precision, digit_unit* out);

// The exponent for a head of a product whose operands' exponents add up to
// `exponent`: exponent + head.shift, unless that lies far beyond the range
// of a context of `precision` digits and exponents emin…emax. There only
// the side matters: any value above Emax overflows alike, and any below a
// tenth of the smallest subnormal rounds alike (to zero or to that
// subnormal, by the mode and the sign); such exponents are brought to the
// edge, within decNumber's range.
std::int32_t head_exponent(std::int64_t exponent, const product_head& head, std::int32_t precision, std::int32_t emin,
                           std::int32_t emax);

}  // namespace quadratic::detail

#endif  // QUADRATIC_LONG_PRODUCT_HPP
