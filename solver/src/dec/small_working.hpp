// `Dec` fast path: a line's whole working on small values, and its results stored as decimals.
#ifndef QUADRATIC_DEC_SMALL_WORKING_HPP
#define QUADRATIC_DEC_SMALL_WORKING_HPP

#include <string_view>

#include "common/working.hpp"
#include "dec/small_decimal.hpp"
#include "quadratic/solver.hpp"

namespace quadratic::detail {

// D, √D and the roots of one equation as small values (working.hpp).
using small_solution = results<small>;

// The whole working of one equation read from the texts a, b and c (D, √D
// through the double's shortest value, the roots), when every value from
// the coefficients to the roots is small (small_decimal.hpp) and no step
// fails: `out` then holds the values the step-by-step working gives. False
// otherwise; the step-by-step working then takes the line.
bool small_working(std::string_view a, std::string_view b, std::string_view c, small_solution& out);

// The values stored as decimals into `res` (empty, or a previous
// equation's solution whose values it writes over: reuse.hpp).
void store(const small_solution& s, solution& res);

}  // namespace quadratic::detail

#endif  // QUADRATIC_DEC_SMALL_WORKING_HPP
