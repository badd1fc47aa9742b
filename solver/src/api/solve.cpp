// discriminant: the working of one equation, from reading a, b and c to the roots.
#include "api/solve.hpp"

#include <utility>

#include "api/general_ops.hpp"
#include "api/texts.hpp"
#include "common/failures.hpp"
#include "common/reuse.hpp"
#include "dec/decimal.hpp"
#include "dec/small_working.hpp"
#include "frc/rational.hpp"
#include "frc/small_rational.hpp"
#include "quadratic/solver.hpp"

namespace quadratic {

namespace {

using detail::stop;

// The working of one equation into `res`; what stopped it, if anything.
// Kept out of line: a failure then unwinds through small frames only,
// whose tables of call sites the unwinder reads quickly.

// Dec: one decNumber operation after another (common/working.hpp).
[[gnu::noinline]] stop step_by_step(const coefficient& ca, const coefficient& cb, const coefficient& cc,
                                    solution& res) {
    detail::decimal_ops ops;
    detail::results<decimal> values;
    if (!detail::work_through(ops, ca, cb, cc, values)) return ops.stopped;
    detail::store_results<decimal>(values, res, [](decimal& into, decimal& from) { into = std::move(from); });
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

// Storage for more than two limbs in the numerator or the denominator.
bool holds_long(const rational& r) {
    mpq_srcptr q = r.value.get_mpq_t();
    return mpq_numref(q)->_mp_alloc > 2 || mpq_denref(q)->_mp_alloc > 2;
}

// Frc: the whole working in machine integers into `values` (`small` then
// set, `res` untouched), or on GMP's rationals with few gcds into `res`
// (rational.hpp).
stop work_rational(const coefficient& ca, const coefficient& cb, const coefficient& cc, solution& res,
                   detail::small_q_solution& values, bool& small, rational (&held)[3]) {
    // A long "p/q" for a or c is read as written (machine-word values are
    // always reduced, as small_working needs). The coefficients are read
    // into `held`, which a caller may keep from the previous equation
    // (workspace): a read sets numerator and denominator both, in the
    // storage they already have.
    rational &a = held[0], &b = held[1], &c = held[2];
    if (!detail::read_coefficient(ca, a, true)) return stop::unreadable_a;
    if (!detail::read_coefficient(cb, b)) return stop::unreadable_b;
    if (!detail::read_coefficient(cc, c, true)) return stop::unreadable_c;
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
                                detail::small_q_solution& values, bool& small, rational (&held)[3]) {
    const stop s = work_rational(ca, cb, cc, res, values, small, held);
    // Long coefficients are not kept for the next equation.
    for (rational& r : held)
        if (holds_long(r)) r = rational{};
    return s;
}

stop work(const coefficient& ca, const coefficient& cb, const coefficient& cc, solution& res, const rational*) {
    detail::small_q_solution values;
    bool small = false;
    rational held[3];
    const stop s = work_frc(ca, cb, cc, res, values, small, held);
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

error failure_of(stop s, const coefficient& a, const coefficient& b, const coefficient& c, kind func) {
    if (func == Dec) return quadratic::failure_of<decimal>(s, a, b, c);
    return quadratic::failure_of<rational>(s, a, b, c);
}

std::optional<error> solve_into(coefficient a, coefficient b, coefficient c, kind func, solution& res) {
    if (func == Dec) {
        const stop s = work(a, b, c, res, static_cast<const decimal*>(nullptr));
        if (s == stop::none) [[likely]]
            return std::nullopt;
        return quadratic::failure_of<decimal>(s, a, b, c);
    }
    const stop s = work(a, b, c, res, static_cast<const rational*>(nullptr));
    if (s == stop::none) [[likely]]
        return std::nullopt;
    return quadratic::failure_of<rational>(s, a, b, c);
}

std::optional<error> answer_into(std::string_view a, std::string_view b, std::string_view c, kind func, solution& res,
                                 std::string& out, std::string_view var, rational (&held)[3]) {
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
        if (const stop s = step_by_step(ca, cb, cc, res); s != stop::none)
            return quadratic::failure_of<decimal>(s, ca, cb, cc);
    } else {
        // The same for the working in machine integers.
        small_q_solution values;
        bool small = false;
        if (const stop s = work_frc(ca, cb, cc, res, values, small, held); s != stop::none)
            return quadratic::failure_of<rational>(s, ca, cb, cc);
        if (small) {
            if (append_answer(out, values, a, var)) return std::nullopt;
            store(values, res);
        }
    }
    quadratic::append_answer(out, res, a, var);
    return std::nullopt;
}

}  // namespace detail

std::optional<failure> append_line_answer(std::string& out, std::string_view a, std::string_view b, std::string_view c,
                                          kind func, std::string_view var, workspace& storage) {
    solution& res = storage.records[func == Dec ? 0 : 1];
    const std::size_t start = out.size();
    std::optional<error> failed = detail::answer_into(a, b, c, func, res, out, var, storage.coefficients);
    // A long line's values are let go after it, not held until the next
    // long line.
    constexpr std::size_t long_line_bytes = 1024;
    if (a.size() + b.size() + c.size() + var.size() > long_line_bytes) res = solution{};
    if (!failed) [[likely]]
        return std::nullopt;
    out.resize(start);
    out += failed->what();
    out += '\n';
    return failed->what_failed;
}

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
