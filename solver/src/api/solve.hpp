// discriminant without throwing: the working's failure handed back as a value, for the console.
#ifndef QUADRATIC_API_SOLVE_HPP
#define QUADRATIC_API_SOLVE_HPP

#include <optional>

#include "quadratic/solver.hpp"

namespace quadratic::detail {

// discriminant(a, b, c, func, true) into `res` (empty on entry), without
// throwing: nothing when it solved, or the failure that discriminant would
// throw, with the same kind and description (`res` is then to be dropped).
// A failed allocation still throws std::bad_alloc. Unwinding a throw costs
// a failing line many times its working; the console reports failures
// from this value instead.
std::optional<error> solve_into(coefficient a, coefficient b, coefficient c, kind func, solution& res);

}  // namespace quadratic::detail

#endif  // QUADRATIC_API_SOLVE_HPP
