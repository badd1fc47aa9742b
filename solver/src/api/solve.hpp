// discriminant without throwing: the working's failure handed back as a value, for the console.
#ifndef QUADRATIC_API_SOLVE_HPP
#define QUADRATIC_API_SOLVE_HPP

#include <optional>
#include <string>
#include <string_view>

#include "quadratic/solver.hpp"

namespace quadratic::detail {

// discriminant(a, b, c, func, true) into `res`, without throwing: nothing
// when it solved, or the failure that discriminant would throw, with the
// same kind and description. `res` may hold a previous equation's
// solution. A line that solves sets all three parts of it: the workings
// on decimals and on machine-word rationals write over its values in the
// storage they have (common/reuse.hpp), so that a caller solving line
// after line into one `solution` allocates little; the long rational
// working starts from an empty record. A failing line leaves `res` partly
// written, partly the previous line's: nothing of use.
// A failed allocation still throws std::bad_alloc. Unwinding a throw costs
// a failing line many times its working; the console reports failures
// from this value instead.
std::optional<error> solve_into(coefficient a, coefficient b, coefficient c, kind func, solution& res);

// solve_into on the texts a, b and c, then, when it solved,
// append_answer(out, res, a, var): the same bytes and the same failure.
// The answer of a line that a working on small values took (`Dec`'s, or
// `Frc`'s in machine integers) is written from those values, and `res`
// then holds nothing of use.
// The coefficients of the Frc working are read into `held` (a caller's,
// kept from line to line, or new ones).
std::optional<error> answer_into(std::string_view a, std::string_view b, std::string_view c, kind func, solution& res,
                                 std::string& out, std::string_view var, rational (&held)[3]);

}  // namespace quadratic::detail

#endif  // QUADRATIC_API_SOLVE_HPP
