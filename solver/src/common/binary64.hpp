// √D: the double square root's shortest decimal text, and the value it reads as.
#ifndef QUADRATIC_BINARY64_HPP
#define QUADRATIC_BINARY64_HPP

#include <cstddef>
#include <cstdint>
#include <string>

namespace quadratic::detail {

// The correctly rounded square root of v ≥ 0 (or +inf). Where doubles are
// computed in a wider format (x87: FLT_EVAL_METHOD 2), std::sqrt rounds
// twice, to the 64-bit significand and then to the double's 53 bits, and
// is now and then one unit in the last place off; there MPFR's square root
// at 53 bits gives the nearest double instead.
double square_root(double v);

// The shortest decimal text that reads back as `v` (v ≥ 0 or +inf):
// positional with at least one digit after the point for 0.0001 ≤ v < 1e16,
// otherwise the first digit, optionally a point and the other digits, then
// e, the exponent's sign and at least two exponent digits; inf for infinity.
//   8.0, 1.4142135623730951, 0.0001, 1e+16, 1.5e-05, 7.220522835545291e+18,
//   0e+00, inf
std::string shortest_text(double v);

// The same text written to `out`, which has room for shortest_text_room
// characters; returns its length.
inline constexpr std::size_t shortest_text_room = 32;
std::size_t shortest_text(double v, char* out);

// The value that text reads as, for a finite v > 0, without the text: the
// coefficient c of `digits` digits (at most 17) and the exponent e of its
// last digit, c·10^e, as written: the ".0" of a positional integral text
// is a digit of c.
//   8.0 → 80, −1;  1.4142135623730951 → 14142135623730951, −16;
//   0.0001 → 1, −4;  1.5e-05 → 15, −6;  1e+16 → 1, 16
struct shortest_decimal {
    std::uint64_t c;
    int e;
    int digits;
};
shortest_decimal shortest_value(double v);

}  // namespace quadratic::detail

#endif  // QUADRATIC_BINARY64_HPP
