// print_res to standard output, kept apart so that programs which never
// print to std::cout do not pull in its initialisation.
#include <iostream>

#include "quadratic/solver.hpp"

namespace quadratic {

void print_res(const solution& res, std::string_view var) { print_res(res, var, std::cout); }

}  // namespace quadratic
