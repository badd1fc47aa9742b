// Loads the hidden-visibility consumer and prints what it answers; an error
// that it lets through is caught here by the library's type.
#include <iostream>
#include <quadratic/solver.hpp>
#include <string>

std::string consumer_factored(const std::string& a, const std::string& b, const std::string& c);
std::string consumer_checked(const std::string& a, const std::string& b, const std::string& c);

int main() {
    std::cout << consumer_factored("1/2", "-3/2", "1") << consumer_checked("1", "-5", "6")
              << consumer_checked("0", "1", "1");
    try {
        std::cout << consumer_factored("1", "abc", "1");
    } catch (const quadratic::error& e) {
        std::cout << "passed through: " << static_cast<int>(e.what_failed) << "\n";
    }
}
