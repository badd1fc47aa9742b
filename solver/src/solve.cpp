// discriminant: the working of one equation in either number kind.
#include <cmath>
#include <type_traits>
#include <utility>

#include "binary64.hpp"
#include "decimal.hpp"
#include "failures.hpp"
#include "quadratic/solver.hpp"
#include "rational.hpp"

namespace quadratic {

namespace {

// The kind-specific steps, as overloads over the two value types.
decimal read_as(std::string_view text, const decimal*) { return detail::read_decimal(text); }
rational read_as(std::string_view text, const rational*) { return detail::read_rational(text); }

decimal small_int(int v, const decimal*) { return detail::decimal_from_int(v); }
// The rationals 2 and 4, made once.
const rational& small_int(int v, const rational*) {
    static const rational two{mpq_class(2)}, four{mpq_class(4)};
    return v == 2 ? two : four;
}

// D > 0, with NaN an invalid operation (Dec's signalling comparison).
bool is_positive(const decimal& d) { return detail::compare_signal(d, decimal()) > 0; }
bool is_positive(const rational& d) { return detail::sign(d) > 0; }
bool is_zero_value(const decimal& d) { return detail::is_zero(d); }
bool is_zero_value(const rational& d) { return detail::sign(d) == 0; }

// The divisor 2·a is zero only when the equation is not quadratic; that is
// a division by zero whatever the dividend (an infinite dividend would
// otherwise give an infinite "root" without any condition).
template <class T>
T divide_by_two_a(const T& dividend, const T& two_a) {
    if (is_zero_value(two_a)) detail::throw_division_by_zero();
    return detail::divide(dividend, two_a);
}

template <class T>
T coefficient_as(const coefficient& c) {
    if (const auto* text = std::get_if<std::string_view>(&c.value)) return read_as(*text, static_cast<T*>(nullptr));
    const number& n = *std::get<const number*>(c.value);
    if (const auto* same = std::get_if<T>(&n)) return *same;
    return read_as(to_string(n), static_cast<T*>(nullptr));
}

template <class T>
std::variant<solution, roots> solve(const coefficient& ca, const coefficient& cb, const coefficient& cc,
                                    bool full_output) {
    using detail::add;
    using detail::minus;
    using detail::multiply;
    using detail::subtract;
    constexpr T* tag = nullptr;

    const T a = coefficient_as<T>(ca);
    const T b = coefficient_as<T>(cb);
    const T c = coefficient_as<T>(cc);

    // The record is built where it is returned from: moving a GMP rational
    // allocates anew.
    std::variant<solution, roots> out(std::in_place_index<0>);
    solution& res = std::get<0>(out);
    if constexpr (std::is_same_v<T, rational>) {
        if (detail::small_working(a, b, c, res)) {
            if (!full_output) out = roots(std::move(res.Xs));
            return out;
        }
        res = solution{};
    }

    // One step after another, as the working goes (b², then 4·a, then
    // (4·a)·c): the order decides which failure is reported, and the order
    // in which a compiler evaluates function arguments is unspecified.
    const T b_squared = multiply(b, b);
    const T four_a_c = multiply(multiply(small_int(4, tag), a), c);
    T d = subtract(b_squared, four_a_c);

    // −b and 2·a serve both roots: the same operations on the same values,
    // so computing them once changes no result.
    if (is_positive(d)) {
        char text[detail::shortest_text_room];
        const std::size_t length = detail::shortest_text(std::sqrt(detail::to_double(d)), text);
        T sqrt_d = read_as(std::string_view(text, length), tag);
        const T minus_b = minus(b);
        const T sum = add(minus_b, sqrt_d);
        const T two_a = multiply(small_int(2, tag), a);
        T x1 = divide_by_two_a(sum, two_a);
        const T difference = subtract(minus_b, sqrt_d);
        T x2 = divide_by_two_a(difference, two_a);
        res.Dsqrt.emplace(std::move(sqrt_d));
        res.Xs.reserve(2);
        res.Xs.emplace_back(std::move(x1));
        res.Xs.emplace_back(std::move(x2));
    } else if (is_zero_value(d)) {
        const T minus_b = minus(b);
        T x = divide_by_two_a(minus_b, multiply(small_int(2, tag), a));
        res.Dsqrt.emplace(read_as("0", tag));
        res.Xs.emplace_back(std::move(x));
    }
    res.discr.emplace<T>(std::move(d));
    if (!full_output) out = roots(std::move(res.Xs));
    return out;
}

}  // namespace

kind kind_of(const number& n) noexcept { return std::holds_alternative<decimal>(n) ? Dec : Frc; }

number read_number(std::string_view text, kind func) {
    if (func == Dec) return detail::read_decimal(text);
    return detail::read_rational(text);
}

std::variant<solution, roots> discriminant(coefficient a, coefficient b, coefficient c, kind func,
                                           bool full_output) {
    if (func == Dec) return solve<decimal>(a, b, c, full_output);
    return solve<rational>(a, b, c, full_output);
}

}  // namespace quadratic
