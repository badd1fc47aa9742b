// √D: the double square root's shortest decimal text.
#ifndef QUADRATIC_BINARY64_HPP
#define QUADRATIC_BINARY64_HPP

#include <cstddef>
#include <string>

namespace quadratic::detail {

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

}  // namespace quadratic::detail

#endif  // QUADRATIC_BINARY64_HPP
