// `Dec`: an operation's settings (precision, rounding, exponent range) and the conditions it raises.
#ifndef QUADRATIC_DEC_CONTEXT_HPP
#define QUADRATIC_DEC_CONTEXT_HPP

#include <cstdint>

namespace quadratic::detail {

// The eight rounding modes of the arithmetic.
enum class rounding : unsigned char { ceiling, up, half_up, half_even, half_down, down, floor, zero_five_up };

// Settings of an operation. The program uses `dec_context` throughout.
struct context {
    std::int32_t digits = 28;  // precision
    rounding round = rounding::half_even;
    std::int32_t emax = 999999;
    std::int32_t emin = -999999;
    bool clamp = false;
};
inline constexpr context dec_context{};

// The widest settings the decimal library admits: its exponents and its
// number of digits.
inline constexpr std::int32_t max_exponent = 999999999;

// Conditions an operation may raise, as a bit set.
namespace cond {
inline constexpr std::uint32_t conversion_syntax = 0x1;
inline constexpr std::uint32_t division_by_zero = 0x2;
inline constexpr std::uint32_t division_impossible = 0x4;
inline constexpr std::uint32_t division_undefined = 0x8;
inline constexpr std::uint32_t insufficient_storage = 0x10;
inline constexpr std::uint32_t inexact = 0x20;
inline constexpr std::uint32_t invalid_context = 0x40;
inline constexpr std::uint32_t invalid_operation = 0x80;
inline constexpr std::uint32_t overflow = 0x200;
inline constexpr std::uint32_t clamped = 0x400;
inline constexpr std::uint32_t rounded = 0x800;
inline constexpr std::uint32_t subnormal = 0x1000;
inline constexpr std::uint32_t underflow = 0x2000;
// The conditions that end an operation with a failure; all others pass.
inline constexpr std::uint32_t failing = conversion_syntax | division_by_zero | division_impossible |
                                         division_undefined | insufficient_storage | invalid_context |
                                         invalid_operation | overflow;
}  // namespace cond

}  // namespace quadratic::detail

#endif  // QUADRATIC_DEC_CONTEXT_HPP
