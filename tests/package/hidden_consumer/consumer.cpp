// A shared object built with -fvisibility=hidden that carries the library's
// static archive. It exports its own two functions; it uses the same
// standard-library templates over the library's types as the library does,
// and catches the library's error type.
#include <quadratic/solver.hpp>
#include <string>
#include <variant>

#define CONSUMER_API __attribute__((visibility("default")))

CONSUMER_API std::string consumer_factored(const std::string& a, const std::string& b, const std::string& c) {
    const auto found = quadratic::discriminant(a, b, c, quadratic::Frc, true);
    const auto& res = std::get<quadratic::solution>(found);
    std::string out;
    quadratic::append_res(out, res);
    const quadratic::roots copied = res.Xs;
    return out + quadratic::to_multipliers(a, copied) + "\n";
}

// The failure's description, or the roots in Dec when there is none.
CONSUMER_API std::string consumer_checked(const std::string& a, const std::string& b, const std::string& c) {
    try {
        const auto found = quadratic::discriminant(a, b, c);
        std::string out;
        for (const quadratic::number& x : std::get<quadratic::roots>(found)) out += quadratic::display(x) + " ";
        return out + "\n";
    } catch (const quadratic::error& e) {
        return std::string("caught: ") + e.what() + "\n";
    }
}
