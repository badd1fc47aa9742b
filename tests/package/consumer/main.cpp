// Uses the three entry points of the installed library, and catches one of
// its failures (which needs the exception's type information exported).
#include <iostream>
#include <quadratic/solver.hpp>
#include <variant>

int main() {
    const auto res = std::get<quadratic::solution>(quadratic::discriminant("2", "-4", "-6", quadratic::Frc, true));
    quadratic::print_res(res);
    std::cout << quadratic::to_multipliers("2", res.Xs) << '\n';

    const auto xs = std::get<quadratic::roots>(quadratic::discriminant("1", "1.50", "0"));
    std::cout << quadratic::to_multipliers("1", xs, "t") << '\n';

    try {
        quadratic::discriminant("0", "-1", "1");
        std::cout << "no failure\n";
    } catch (const quadratic::error& e) {
        std::cout << "division by zero: " << (e.what_failed == quadratic::failure::division_by_zero) << '\n';
    }
    std::cout << quadratic::VERSION << '\n';
}
