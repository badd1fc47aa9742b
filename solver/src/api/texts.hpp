// The console's answer written straight from the values of the workings on small values.
#ifndef QUADRATIC_API_TEXTS_HPP
#define QUADRATIC_API_TEXTS_HPP

#include <string>
#include <string_view>

#include "dec/small_working.hpp"
#include "frc/small_rational.hpp"

namespace quadratic::detail {

// Appends what append_answer appends for the record that store(s, …)
// makes, written from the small values themselves: the same bytes. False,
// with nothing appended, for an `a` or a variable longer than 64 bytes.
bool append_answer(std::string& out, const small_solution& s, std::string_view a, std::string_view var);
// The same for the values of the `Frc` working in machine integers, and
// the record that store(s, …) makes; false also for a numerator or a
// denominator past 64 bits.
bool append_answer(std::string& out, const small_q_solution& s, std::string_view a, std::string_view var);

}  // namespace quadratic::detail

#endif  // QUADRATIC_API_TEXTS_HPP
