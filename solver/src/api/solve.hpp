// discriminant without throwing: the working's failure handed back as a value, for the console.
#ifndef QUADRATIC_API_SOLVE_HPP
#define QUADRATIC_API_SOLVE_HPP

#include <optional>

#include "quadratic/solver.hpp"

namespace quadratic::detail {

// discriminant(a, b, c, func, true) into `res`, without throwing: nothing
// when it solved, or the failure that discriminant would throw, with the
// same kind and description (`res` then holds nothing of use). `res` may
// hold a previous equation's solution: its values are written over in the
// storage they have (common/reuse.hpp), so that a caller solving line
// after line into one `solution` allocates little.
// A failed allocation still throws std::bad_alloc. Unwinding a throw costs
// a failing line many times its working; the console reports failures
// from this value instead.
std::optional<error> solve_into(coefficient a, coefficient b, coefficient c, kind func, solution& res);

}  // namespace quadratic::detail

#endif  // QUADRATIC_API_SOLVE_HPP
