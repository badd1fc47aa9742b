// The consumer's own library, which links the library's target.
#include <quadratic/solver.hpp>
#include <string_view>

std::string_view user_library_version();
std::string_view user_library_version() { return quadratic::VERSION; }
