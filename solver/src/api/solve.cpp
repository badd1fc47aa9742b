// discriminant: the working of one equation, from reading a, b and c to the roots.
#include "api/solve.hpp"

#include <cmath>
#include <cstdint>
#include <new>
#include <type_traits>
#include <utility>

#include "api/texts.hpp"
#include "common/binary64.hpp"
#include "common/failures.hpp"
#include "common/reuse.hpp"
#include "dec/decimal.hpp"
#include "dec/small_working.hpp"
#include "frc/rational.hpp"
#include "frc/small_rational.hpp"
#include "quadratic/solver.hpp"

namespace quadratic {

namespace {

// The decimals 2 and 4, made once.
const decimal& small_int(int v) {
    static const decimal two = detail::decimal_from_int(2), four = detail::decimal_from_int(4);
    return v == 2 ? two : four;
}

// The working does not throw: each step reports whether it went through,
// and what stopped it. The failure is raised once the working has returned
// and all its values are gone (see failures.hpp).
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

// Dec steps: the primitives under the program's context. The conditions
// that fail (cond::failing) stop the working, as what they name.
bool settle(std::uint32_t status, stop& s) {
    using namespace detail::cond;
    if ((status & failing) == 0) return true;
    if (status & insufficient_storage) throw std::bad_alloc();
    s = (status & division_by_zero) ? stop::division_by_zero
        : (status & overflow)       ? stop::overflow
                                    : stop::invalid_operation;
    return false;
}
bool multiply(decimal& r, const decimal& x, const decimal& y, stop& s) {
    return settle(detail::multiply(r, x, y, detail::dec_context), s);
}
bool square(decimal& r, const decimal& x, stop& s) { return settle(detail::square(r, x, detail::dec_context), s); }
bool add(decimal& r, const decimal& x, const decimal& y, stop& s) {
    return settle(detail::add(r, x, y, detail::dec_context), s);
}
bool subtract(decimal& r, const decimal& x, const decimal& y, stop& s) {
    return settle(detail::subtract(r, x, y, detail::dec_context), s);
}
bool divide(decimal& r, const decimal& x, const decimal& y, stop& s) {
    return settle(detail::divide(r, x, y, detail::dec_context), s);
}
bool minus(decimal& r, const decimal& x, stop& s) { return settle(detail::minus(r, x, detail::dec_context), s); }
// D > 0 by the signalling comparison with zero: a NaN is an invalid operation.
bool is_positive(const decimal& d, bool& positive, stop& s) {
    if (detail::is_nan(d)) {
        s = stop::invalid_operation;
        return false;
    }
    positive = detail::sign(d) > 0;
    return true;
}
bool is_zero_value(const decimal& d) { return detail::is_zero(d); }
bool to_double(const decimal& d, double& v, stop&) {
    v = detail::to_double(d);
    return true;
}
bool try_read(decimal& r, std::string_view text) { return detail::try_read_decimal(r, text); }
// A caller's value as the working takes it (a decimal read as written with
// an exponent beyond the working's range: the held one).
void held(decimal& d) { detail::as_held(d); }
void held(rational&) {}
// Frc reading; the working is rational.hpp's.
bool try_read(rational& r, std::string_view text, bool as_written = false) {
    return detail::try_read_rational(r, text, as_written) == detail::read_outcome::read;
}

// The divisor 2·a is zero only when the equation is not quadratic: an
// invalid operation when the dividend is zero (0/0) and a division by zero
// otherwise, an infinite dividend included (it would otherwise give an
// infinite "root" without any condition).
bool divide_by_two_a(decimal& r, const decimal& dividend, const decimal& two_a, stop& s) {
    if (is_zero_value(two_a)) {
        s = is_zero_value(dividend) ? stop::zero_by_zero : stop::division_by_zero;
        return false;
    }
    return divide(r, dividend, two_a, s);
}

// `as_written`: a long rational "p/q" may stay out of lowest terms, for
// long_working to reduce.
template <class T>
bool try_coefficient(const coefficient& c, T& out, bool as_written = false) {
    if (const auto* text = std::get_if<std::string_view>(&c.value)) {
        if constexpr (std::is_same_v<T, rational>) return try_read(out, *text, as_written);
        return try_read(out, *text);
    }
    const number& n = *std::get<const number*>(c.value);
    if (const auto* same = std::get_if<T>(&n)) {
        out = *same;
        held(out);
        return true;
    }
    return try_read(out, to_string(n));
}

// The working of one equation into `res`; what stopped it, if anything.
// Kept out of line: a failure then unwinds through small frames only,
// whose tables of call sites the unwinder reads quickly.

// Dec: one step after another, as the working goes.
[[gnu::noinline]] stop step_by_step(const coefficient& ca, const coefficient& cb, const coefficient& cc,
                                    solution& res) {
    decimal a, b, c;
    if (!try_coefficient(ca, a)) return stop::unreadable_a;
    if (!try_coefficient(cb, b)) return stop::unreadable_b;
    if (!try_coefficient(cc, c)) return stop::unreadable_c;

    // b², then 4·a, then (4·a)·c: the order decides which failure is
    // reported.
    stop s = stop::none;
    decimal b_squared, four_a, four_a_c, d;
    if (!square(b_squared, b, s) || !multiply(four_a, small_int(4), a, s) || !multiply(four_a_c, four_a, c, s) ||
        !subtract(d, b_squared, four_a_c, s))
        return s;

    // −b and 2·a serve both roots: the same operations on the same values,
    // so computing them once changes no result.
    bool positive = false;
    if (!is_positive(d, positive, s)) return s;
    if (positive) {
        double v;
        if (!to_double(d, v, s)) return s;
        char text[detail::shortest_text_room];
        const std::size_t length = detail::shortest_text(std::sqrt(v), text);
        decimal sqrt_d;
        if (!try_read(sqrt_d, std::string_view(text, length))) return stop::invalid_operation;
        decimal minus_b, sum, two_a, x1, difference, x2;
        if (!minus(minus_b, b, s) || !add(sum, minus_b, sqrt_d, s) || !multiply(two_a, small_int(2), a, s) ||
            !divide_by_two_a(x1, sum, two_a, s) || !subtract(difference, minus_b, sqrt_d, s) ||
            !divide_by_two_a(x2, difference, two_a, s))
            return s;
        detail::reuse_sqrt<decimal>(res) = std::move(sqrt_d);
        detail::reuse_root<decimal>(res, 0) = std::move(x1);
        detail::reuse_root<decimal>(res, 1) = std::move(x2);
        detail::keep_roots(res, 2);
    } else if (is_zero_value(d)) {
        decimal zero, minus_b, two_a, x;
        if (!try_read(zero, "0") || !minus(minus_b, b, s) || !multiply(two_a, small_int(2), a, s) ||
            !divide_by_two_a(x, minus_b, two_a, s))
            return s;
        detail::reuse_sqrt<decimal>(res) = std::move(zero);
        detail::reuse_root<decimal>(res, 0) = std::move(x);
        detail::keep_roots(res, 1);
    } else {
        res.Dsqrt.reset();
        detail::keep_roots(res, 0);
    }
    detail::reuse_as<decimal>(res.discr) = std::move(d);
    return stop::none;
}

// Dec: on small values when a, b and c are short texts, step by step otherwise.
stop work(const coefficient& ca, const coefficient& cb, const coefficient& cc, solution& res, const decimal*) {
    const auto* a_text = std::get_if<std::string_view>(&ca.value);
    const auto* b_text = std::get_if<std::string_view>(&cb.value);
    const auto* c_text = std::get_if<std::string_view>(&cc.value);
    if (a_text && b_text && c_text) {
        detail::small_solution values;
        if (detail::small_working(*a_text, *b_text, *c_text, values)) {
            detail::store(values, res);
            return stop::none;
        }
    }
    return step_by_step(ca, cb, cc, res);
}

// The coefficients of the Frc working, kept from one equation to the next
// so that reading them allocates nothing once they have room for a
// machine word.
struct rational_scratch {
    rational a, b, c;
};
rational_scratch& frc_scratch() {
    thread_local rational_scratch held;
    return held;
}
// Storage for more than two limbs in the numerator or the denominator.
bool holds_long(const rational& r) {
    mpq_srcptr q = r.value.get_mpq_t();
    return mpq_numref(q)->_mp_alloc > 2 || mpq_denref(q)->_mp_alloc > 2;
}

// Frc: the whole working in machine integers into `values` (`small` then
// set, `res` untouched), or on GMP's rationals with few gcds into `res`
// (rational.hpp).
stop work_rational(const coefficient& ca, const coefficient& cb, const coefficient& cc, solution& res,
                   detail::small_q_solution& values, bool& small) {
    // A long "p/q" for a or c is read as written (machine-word values are
    // always reduced, as small_working needs). The coefficients are read
    // into values kept from the previous equation: a read sets numerator
    // and denominator both, in the storage they already have.
    rational_scratch& held = frc_scratch();
    rational &a = held.a, &b = held.b, &c = held.c;
    if (!try_coefficient(ca, a, true)) return stop::unreadable_a;
    if (!try_coefficient(cb, b)) return stop::unreadable_b;
    if (!try_coefficient(cc, c, true)) return stop::unreadable_c;
    if (detail::sign(a) == 0) {
        // Not quadratic. The working goes as far as its division by 2·a =
        // 0, unless D = b² (4·a·c being 0) lies beyond the doubles: its
        // square root, before that division, then fails first.
        double v;
        if (detail::sign(b) != 0 && !detail::to_double(detail::multiply(b, b), v)) return stop::beyond_double;
        return stop::division_by_zero;
    }
    if (detail::small_working(a, b, c, values)) {
        small = true;
        return stop::none;
    }
    res = solution{};
    if (!detail::long_working(a, b, c, res)) return stop::beyond_double;
    return stop::none;
}

[[gnu::noinline]] stop work_frc(const coefficient& ca, const coefficient& cb, const coefficient& cc, solution& res,
                                detail::small_q_solution& values, bool& small) {
    const stop s = work_rational(ca, cb, cc, res, values, small);
    // Long coefficients are not kept for the next equation.
    for (rational* r : {&frc_scratch().a, &frc_scratch().b, &frc_scratch().c})
        if (holds_long(*r)) *r = rational{};
    return s;
}

stop work(const coefficient& ca, const coefficient& cb, const coefficient& cc, solution& res, const rational*) {
    detail::small_q_solution values;
    bool small = false;
    const stop s = work_frc(ca, cb, cc, res, values, small);
    if (small) detail::store(values, res);
    return s;
}

// The reader's diagnosis of a text it refused.
error read_failure(std::string_view text, const decimal*) { return detail::read_failure(text); }
error read_failure(std::string_view text, const rational*) {
    detail::read_outcome outcome;
    {
        rational r;
        outcome = detail::try_read_rational(r, text);
    }
    return detail::read_failure(text, outcome);
}

// The failure of a coefficient that did not read: a text's straight from
// the reader's diagnosis, a number's (of the other kind) from its text's.
template <class T>
error unreadable(const coefficient& c) {
    if (const auto* text = std::get_if<std::string_view>(&c.value))
        return read_failure(*text, static_cast<T*>(nullptr));
    return read_failure(to_string(*std::get<const number*>(c.value)), static_cast<T*>(nullptr));
}

// The failure that stopped the working, built.
template <class T>
error failure_of(stop s, const coefficient& ca, const coefficient& cb, const coefficient& cc) {
    switch (s) {
        case stop::unreadable_a:
            return unreadable<T>(ca);
        case stop::unreadable_b:
            return unreadable<T>(cb);
        case stop::unreadable_c:
            return unreadable<T>(cc);
        case stop::division_by_zero:
            return detail::division_by_zero_error();
        case stop::zero_by_zero:
            return detail::zero_by_zero_error();
        case stop::overflow:
            return detail::overflow_error();
        case stop::beyond_double:
            return detail::beyond_double_error();
        default:
            return detail::invalid_operation_error();
    }
}

// Thrown from a frame that holds no value (failures.hpp).
template <class T>
[[noreturn]] void raise(stop s, const coefficient& ca, const coefficient& cb, const coefficient& cc) {
    throw failure_of<T>(s, ca, cb, cc);
}

template <class T>
std::variant<solution, roots> solve(const coefficient& ca, const coefficient& cb, const coefficient& cc,
                                    bool full_output) {
    stop s;
    {
        // The record is built where it is returned from: moving a GMP
        // rational allocates anew.
        std::variant<solution, roots> out(std::in_place_index<0>);
        s = work(ca, cb, cc, std::get<0>(out), static_cast<T*>(nullptr));
        if (s == stop::none) {
            if (!full_output) out = roots(std::move(std::get<0>(out).Xs));
            return out;
        }
    }
    raise<T>(s, ca, cb, cc);
}

}  // namespace

namespace detail {

std::optional<error> solve_into(coefficient a, coefficient b, coefficient c, kind func, solution& res) {
    if (func == Dec) {
        const stop s = work(a, b, c, res, static_cast<const decimal*>(nullptr));
        if (s == stop::none) [[likely]]
            return std::nullopt;
        return failure_of<decimal>(s, a, b, c);
    }
    const stop s = work(a, b, c, res, static_cast<const rational*>(nullptr));
    if (s == stop::none) [[likely]]
        return std::nullopt;
    return failure_of<rational>(s, a, b, c);
}

std::optional<error> answer_into(std::string_view a, std::string_view b, std::string_view c, kind func, solution& res,
                                 std::string& out, std::string_view var) {
    const coefficient ca(a), cb(b), cc(c);
    if (func == Dec) {
        // The answer straight from the small working's values, which are
        // stored only for an answer that takes the general way.
        small_solution values;
        if (small_working(a, b, c, values)) {
            if (!append_answer(out, values, a, var)) {
                store(values, res);
                quadratic::append_answer(out, res, a, var);
            }
            return std::nullopt;
        }
        if (const stop s = step_by_step(ca, cb, cc, res); s != stop::none) return failure_of<decimal>(s, ca, cb, cc);
    } else {
        // The same for the working in machine integers.
        small_q_solution values;
        bool small = false;
        if (const stop s = work_frc(ca, cb, cc, res, values, small); s != stop::none)
            return failure_of<rational>(s, ca, cb, cc);
        if (small) {
            if (append_answer(out, values, a, var)) return std::nullopt;
            store(values, res);
        }
    }
    quadratic::append_answer(out, res, a, var);
    return std::nullopt;
}

}  // namespace detail

kind kind_of(const number& n) noexcept { return std::holds_alternative<decimal>(n) ? Dec : Frc; }

number read_number(std::string_view text, kind func) {
    if (func == Dec) return detail::read_decimal(text, true);
    return detail::read_rational(text);
}

std::variant<solution, roots> discriminant(coefficient a, coefficient b, coefficient c, kind func, bool full_output) {
    if (func == Dec) return solve<decimal>(a, b, c, full_output);
    return solve<rational>(a, b, c, full_output);
}

}  // namespace quadratic
