// print_res to standard output, apart: programs that never print to std::cout skip its initialisation.
#include <iostream>

#include "quadratic/solver.hpp"

namespace quadratic {

void print_res(const solution& res, std::string_view var) { print_res(res, var, std::cout); }

}  // namespace quadratic
