// Result texts for the console: the whole answer to one line at once.
#ifndef QUADRATIC_TEXTS_HPP
#define QUADRATIC_TEXTS_HPP

#include <string>
#include <string_view>

#include "quadratic/solver.hpp"

namespace quadratic::detail {

// Appends the report of `res` (append_res) and, when there is a root, an
// empty line, the factored form (to_multipliers with the first coefficient's
// text `a`) and a newline. Each root is converted to text once.
void append_answer(std::string& out, const solution& res, std::string_view a, std::string_view var);

}  // namespace quadratic::detail

#endif  // QUADRATIC_TEXTS_HPP
