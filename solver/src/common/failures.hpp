// The failures' descriptions, thrown once the working's values are gone.
//
// The descriptions the library's failures carry, in one place.
//
// The rule the failure path relies on: a failure is thrown only from a
// frame that holds no value with a destructor, and no frame it unwinds
// through holds one either. The unwinder then passes every frame without
// stopping to clean up; each such stop costs about as much as a new throw
// (some 25,000 instructions), which would be most of a failing line's cost.
// So the working reports what stopped it instead of throwing, its values
// are dropped, and only then is the failure raised; the functions below
// build their exception objects in frames of their own.
#ifndef QUADRATIC_FAILURES_HPP
#define QUADRATIC_FAILURES_HPP

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "quadratic/solver.hpp"

namespace quadratic::detail {

[[noreturn]] void throw_unreadable(std::string_view text, kind func);
// A decimal numeral of more than `limit` digits.
[[noreturn]] void throw_too_many_digits(std::string_view text, std::int64_t limit);
// A rational whose numerator or denominator would have more than `limit` digits.
[[noreturn]] void throw_too_large_for_fractions(std::string_view text, std::size_t limit);
[[noreturn]] void throw_zero_denominator(std::string_view text);
// 2·a is zero: a division by zero, or an invalid operation 0/0.
[[noreturn]] void throw_division_by_zero();
[[noreturn]] void throw_zero_by_zero();
[[noreturn]] void throw_invalid_operation();
[[noreturn]] void throw_overflow();
[[noreturn]] void throw_beyond_double();

}  // namespace quadratic::detail

#endif  // QUADRATIC_FAILURES_HPP
