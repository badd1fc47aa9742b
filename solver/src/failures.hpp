// The descriptions the library's failures carry, in one place.
#ifndef QUADRATIC_FAILURES_HPP
#define QUADRATIC_FAILURES_HPP

#include <string_view>

#include "quadratic/solver.hpp"

namespace quadratic::detail {

[[noreturn]] void throw_unreadable(std::string_view text, kind func);
[[noreturn]] void throw_exponent_range(std::string_view text, kind func);
[[noreturn]] void throw_zero_denominator(std::string_view text);
[[noreturn]] void throw_division_by_zero();
[[noreturn]] void throw_invalid_operation();
[[noreturn]] void throw_overflow();
[[noreturn]] void throw_beyond_double();

}  // namespace quadratic::detail

#endif  // QUADRATIC_FAILURES_HPP
