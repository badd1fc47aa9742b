// Describes the binary layout of every public type of <quadratic/solver.hpp>
// as a caller compiled against it sees it: each enumeration's underlying
// size and the value of each enumerator, each class's size, alignment, data
// size (where a derived class may place its first member: a member added at
// the end shows here even when it fits in the tail padding), the offsets of
// its public members and the properties that decide how it is passed and
// copied. abi_types.sh compares the output with the description stored in
// solver/abi/.
//
// The enumerators and the names of the public types come from the header
// itself (abi_types.sh writes them into abi_types.inc), so that an
// enumerator or a type added, removed or reordered there shows too; a type
// named there that this program does not describe is reported as such.
#include <cstddef>
#include <iostream>
#include <quadratic/solver.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace {

// A class derived from T whose only member lands at T's data size.
template <class T>
struct tail : T {
    template <class... Args>
    explicit tail(Args&&... args) : T(std::forward<Args>(args)...) {}
    char last = 0;
};

std::ptrdiff_t distance(const void* from, const void* to) {
    return static_cast<const char*>(to) - static_cast<const char*>(from);
}

template <class T>
void properties(std::string_view name) {
    std::cout << name << ": size " << sizeof(T) << ", align " << alignof(T);
    std::cout << (std::is_trivially_copyable_v<T> ? ", trivially copyable" : "")
              << (std::is_trivially_destructible_v<T> ? ", trivially destructible" : "")
              << (std::is_standard_layout_v<T> ? ", standard layout" : "")
              << (std::is_polymorphic_v<T> ? ", polymorphic" : "")
              << (std::has_virtual_destructor_v<T> ? ", virtual destructor" : "")
              << (std::is_nothrow_move_constructible_v<T> ? ", nothrow move" : "")
              << (std::is_default_constructible_v<T> ? ", default constructible" : "") << '\n';
}

// A class: its properties, data size and the given members' offsets.
template <class T, class... Args>
void record(std::string_view name, const T& sample, const tail<T>& tailed, Args... members) {
    properties<T>(name);
    std::cout << name << ": data size " << distance(&tailed, &tailed.last) << '\n';
    ((std::cout << name << "::" << members.first << " at " << distance(&sample, &(sample.*members.second)) << '\n'),
     ...);
}

template <class M>
std::pair<std::string_view, M> member(std::string_view name, M pointer) {
    return {name, pointer};
}

template <class E>
void enumeration(std::string_view name) {
    using U = std::underlying_type_t<E>;
    std::cout << name << ": enumeration of " << sizeof(U) << " byte(s), " << (std::is_signed_v<U> ? "" : "un")
              << "signed\n";
}

template <class E>
void enumerator(std::string_view type, std::string_view name, E value) {
    std::cout << type << "::" << name << " = " << static_cast<long long>(value) << '\n';
}

// The public types this program knows how to describe; false for another.
bool describe(std::string_view name) {
    using namespace quadratic;
    if (name == "kind") {
        enumeration<kind>(name);
    } else if (name == "failure") {
        enumeration<failure>(name);
    } else if (name == "decimal") {
        const decimal sample{};
        record(name, sample, tail<decimal>());
    } else if (name == "rational") {
        const rational sample{};
        record(name, sample, tail<rational>(), member("value", &rational::value));
    } else if (name == "number") {
        properties<number>(name);
        std::cout << name << ": " << std::variant_size_v<number> << " alternatives, 0 "
                  << (std::is_same_v<std::variant_alternative_t<0, number>, decimal> ? "decimal" : "another type")
                  << ", 1 "
                  << (std::is_same_v<std::variant_alternative_t<1, number>, rational> ? "rational" : "another type")
                  << '\n';
    } else if (name == "solution") {
        const solution sample{};
        record(name, sample, tail<solution>(), member("discr", &solution::discr), member("Dsqrt", &solution::Dsqrt),
               member("Xs", &solution::Xs));
    } else if (name == "roots") {
        properties<roots>(name);
        std::cout << name << ": a vector of number: " << (std::is_same_v<roots, std::vector<number>> ? "yes" : "no")
                  << '\n';
    } else if (name == "coefficient") {
        const coefficient sample("1");
        record(name, sample, tail<coefficient>("1"), member("value", &coefficient::value));
    } else if (name == "step_kind") {
        enumeration<step_kind>(name);
    } else if (name == "step") {
        const step sample{};
        record(name, sample, tail<step>(), member("what", &step::what), member("operands", &step::operands),
               member("result", &step::result), member("rounded", &step::rounded));
    } else if (name == "working") {
        const working sample{};
        record(name, sample, tail<working>(), member("func", &working::func), member("steps", &working::steps),
               member("failed", &working::failed), member("description", &working::description));
    } else if (name == "workspace") {
        const workspace sample{};
        record(name, sample, tail<workspace>(), member("records", &workspace::records),
               member("coefficients", &workspace::coefficients));
    } else if (name == "error") {
        const error sample(failure::input, "x");
        record(name, sample, tail<error>(failure::input, "x"), member("what_failed", &error::what_failed));
        std::cout << name << ": derived from std::runtime_error: "
                  << (std::is_base_of_v<std::runtime_error, error> ? "yes" : "no") << '\n';
    } else {
        return false;
    }
    return true;
}

}  // namespace

int main() {
    int status = 0;
    // QUADRATIC_TYPE(name) for each public type, QUADRATIC_ENUMERATOR(type,
    // name) for each enumerator, in the header's order.
#define QUADRATIC_TYPE(name)                                                            \
    if (!describe(#name)) {                                                             \
        std::cout << #name << ": a public type that abi_types.cpp does not describe\n"; \
        status = 1;                                                                     \
    }
#define QUADRATIC_ENUMERATOR(type, name) enumerator(#type, #name, quadratic::type::name);
#include "abi_types.inc"
#undef QUADRATIC_TYPE
#undef QUADRATIC_ENUMERATOR
    return status;
}
