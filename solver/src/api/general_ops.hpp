// The working's operations on decimals and GMP rationals (common/working.hpp): the general representations.
//
// Each operation is one of the kind's arithmetic under the program's
// context. None throws: an operation that fails returns false and keeps
// in `stopped` what stopped the working; the failure is built from it
// once the working's values are gone (solve.cpp, steps.cpp).
#ifndef QUADRATIC_API_GENERAL_OPS_HPP
#define QUADRATIC_API_GENERAL_OPS_HPP

#include <cstdint>
#include <new>
#include <string_view>
#include <type_traits>
#include <variant>

#include "common/binary64.hpp"
#include "common/working.hpp"
#include "dec/decimal.hpp"
#include "frc/rational.hpp"
#include "quadratic/solver.hpp"

namespace quadratic::detail {

// What stopped a working.
enum class stop : unsigned char {
    none,
    unreadable_a,
    unreadable_b,
    unreadable_c,
    division_by_zero,
    zero_by_zero,
    invalid_operation,
    overflow,
    beyond_double
};

// The failure that `s` names, as discriminant throws it (api/solve.cpp).
error failure_of(stop s, const coefficient& a, const coefficient& b, const coefficient& c, kind func);

inline stop unreadable(step_name step) {
    return step == step_name::read_a   ? stop::unreadable_a
           : step == step_name::read_b ? stop::unreadable_b
                                       : stop::unreadable_c;
}

// A caller's value as the working takes it (a decimal read as written with
// an exponent beyond the working's range: the held one).
inline void held(decimal& d) { as_held(d); }
inline void held(rational&) {}
inline bool read_text(decimal& r, std::string_view text, bool) { return try_read_decimal(r, text); }
inline bool read_text(rational& r, std::string_view text, bool as_written) {
    return try_read_rational(r, text, as_written) == read_outcome::read;
}

// A coefficient as the working reads it: a text in the kind, a number of
// the kind unchanged, a number of the other kind through its text form.
// `as_written`: a long rational "p/q" may stay out of lowest terms, for
// long_working to reduce.
template <class T>
bool read_coefficient(const coefficient& c, T& out, bool as_written = false) {
    if (const auto* text = std::get_if<std::string_view>(&c.value)) return read_text(out, *text, as_written);
    const number& n = *std::get<const number*>(c.value);
    if (const auto* same = std::get_if<T>(&n)) {
        out = *same;
        held(out);
        return true;
    }
    return read_text(out, to_string(n), false);
}

// √D's text: the double root's shortest text, read in the kind.
template <class T>
bool read_shortest(T& r, double root) {
    char text[shortest_text_room];
    const std::size_t length = shortest_text(root, text);
    return read_text(r, std::string_view(text, length), false);
}

// Dec: each step one decNumber operation (with the layer's fast paths) under
// the program's context. `status` holds the last step's conditions.
struct decimal_ops {
    using value = decimal;
    stop stopped = stop::none;
    std::uint32_t status = 0;

    bool settle(std::uint32_t s) {
        status = s;
        if ((s & cond::failing) == 0) return true;
        if (s & cond::insufficient_storage) throw std::bad_alloc();
        stopped = (s & cond::division_by_zero) ? stop::division_by_zero
                  : (s & cond::overflow)       ? stop::overflow
                                               : stop::invalid_operation;
        return false;
    }
    bool read(step_name step, decimal& r, const coefficient& in) {
        status = 0;
        if (read_coefficient(in, r)) return true;
        stopped = unreadable(step);
        return false;
    }
    bool square(step_name, decimal& r, const decimal& x) { return settle(detail::square(r, x, dec_context)); }
    bool times(step_name, decimal& r, int k, const decimal& x) {
        return settle(detail::multiply(r, small_integer(k), x, dec_context));
    }
    bool multiply(step_name, decimal& r, const decimal& x, const decimal& y) {
        return settle(detail::multiply(r, x, y, dec_context));
    }
    bool add(step_name, decimal& r, const decimal& x, const decimal& y) {
        return settle(detail::add(r, x, y, dec_context));
    }
    bool subtract(step_name, decimal& r, const decimal& x, const decimal& y) {
        return settle(detail::subtract(r, x, y, dec_context));
    }
    bool minus(step_name, decimal& r, const decimal& x) { return settle(detail::minus(r, x, dec_context)); }
    // The signalling comparison with zero: a NaN is an invalid operation.
    bool compare(const decimal& d, int& sign) {
        if (is_nan(d)) {
            stopped = stop::invalid_operation;
            return false;
        }
        sign = is_zero(d) ? 0 : detail::sign(d);
        return true;
    }
    static bool to_double(const decimal& d, double& v) {
        v = detail::to_double(d);
        return true;
    }
    bool read_root(decimal& r, double root) {
        status = 0;
        if (read_shortest(r, root)) return true;
        stopped = stop::invalid_operation;
        return false;
    }
    bool zero_root(decimal& r) { return read_text(r, "0", false); }
    // The divisor 2·a is zero only when the equation is not quadratic: an
    // invalid operation when the dividend is zero (0/0) and a division by
    // zero otherwise, an infinite dividend included (it would otherwise
    // give an infinite "root" without any condition).
    bool divide(step_name, decimal& r, const decimal& x, const decimal& two_a) {
        if (is_zero(two_a)) {
            status = 0;
            stopped = is_zero(x) ? stop::zero_by_zero : stop::division_by_zero;
            return false;
        }
        return settle(detail::divide(r, x, two_a, dec_context));
    }

    // The decimals 2 and 4, made once.
    static const decimal& small_integer(int k) {
        static const decimal two = decimal_from_int(2), four = decimal_from_int(4);
        return k == 2 ? two : four;
    }
};

// Frc: each step one exact operation on GMP rationals.
struct rational_ops {
    using value = rational;
    stop stopped = stop::none;

    bool read(step_name step, rational& r, const coefficient& in) {
        if (read_coefficient(in, r)) return true;
        stopped = unreadable(step);
        return false;
    }
    static bool square(step_name, rational& r, const rational& x) {
        r = detail::multiply(x, x);
        return true;
    }
    static bool times(step_name, rational& r, int k, const rational& x) {
        r = detail::multiply(rational{mpq_class(k)}, x);
        return true;
    }
    static bool multiply(step_name, rational& r, const rational& x, const rational& y) {
        r = detail::multiply(x, y);
        return true;
    }
    static bool add(step_name, rational& r, const rational& x, const rational& y) {
        r = detail::add(x, y);
        return true;
    }
    static bool subtract(step_name, rational& r, const rational& x, const rational& y) {
        r = detail::subtract(x, y);
        return true;
    }
    static bool minus(step_name, rational& r, const rational& x) {
        r = detail::minus(x);
        return true;
    }
    static bool compare(const rational& d, int& sign) {
        sign = detail::sign(d);
        return true;
    }
    bool to_double(const rational& d, double& v) {
        if (detail::to_double(d, v)) return true;
        stopped = stop::beyond_double;
        return false;
    }
    bool read_root(rational& r, double root) {
        if (read_shortest(r, root)) return true;
        stopped = stop::invalid_operation;
        return false;
    }
    static bool zero_root(rational& r) {
        r = rational{};
        return true;
    }
    bool divide(step_name, rational& r, const rational& x, const rational& two_a) {
        if (detail::sign(two_a) == 0) {
            stopped = stop::division_by_zero;
            return false;
        }
        r = detail::divide(x, two_a);
        return true;
    }
};

}  // namespace quadratic::detail

#endif  // QUADRATIC_API_GENERAL_OPS_HPP
