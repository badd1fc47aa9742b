// steps_of: the working of one equation with each step recorded as it is performed.
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "api/general_ops.hpp"
#include "common/binary64.hpp"
#include "common/working.hpp"
#include "dec/decimal.hpp"
#include "frc/rational.hpp"
#include "quadratic/solver.hpp"

namespace quadratic {

namespace {

using detail::step_name;

// These overloads let record take values, ready-made strings and unread coefficients alike as
// operands; a coefficient given as text is logged exactly as the caller wrote it.
std::string text(const decimal& d) { return detail::to_text(d); }
std::string text(const rational& r) { return detail::to_text(r); }
std::string text(const std::string& s) { return s; }
std::string text(const coefficient& c) {
    if (const auto* t = std::get_if<std::string_view>(&c.value)) return std::string(*t);
    return to_string(*std::get<const number*>(c.value));
}

// The general operations of the kind (general_ops.hpp), each step written
// to `log` as it is performed: its operands before, its result after.
template <class Ops>
struct recorder {
    using value = typename Ops::value;
    Ops ops;
    std::vector<step>& log;
    std::string d_double;  // the double nearest to D, as to_double wrote it

    // Reads the status the last decimal operation left, so it must be asked before the next one
    // runs. Rational operations are exact and have no status member, hence the compile-time
    // branch.
    bool rounded() const {
        if constexpr (std::is_same_v<value, decimal>)
            return (ops.status & detail::cond::inexact) != 0;
        else
            return false;
    }
    template <class... Operands>
    bool record(bool done, step_name what, const value& result, const Operands&... operands) {
        // The operation has already run when this body starts, since its outcome is an argument,
        // so `result` must be a different object from the operands or its new value would be
        // logged as theirs. A failed step is logged too, with an empty result and not marked
        // rounded.
        log.push_back(step{what, {text(operands)...}, done ? text(result) : std::string(), done && rounded()});
        return done;
    }

    bool read(step_name k, value& r, const coefficient& in) { return record(ops.read(k, r, in), k, r, in); }
    bool square(step_name k, value& r, const value& x) { return record(ops.square(k, r, x), k, r, x); }
    bool times(step_name k, value& r, int n, const value& x) {
        // The factor is logged as an operand of its own: n = 4 gives the operands "4" and the text
        // of x.
        return record(ops.times(k, r, n, x), k, r, std::to_string(n), x);
    }
    bool multiply(step_name k, value& r, const value& x, const value& y) {
        return record(ops.multiply(k, r, x, y), k, r, x, y);
    }
    bool add(step_name k, value& r, const value& x, const value& y) { return record(ops.add(k, r, x, y), k, r, x, y); }
    bool subtract(step_name k, value& r, const value& x, const value& y) {
        return record(ops.subtract(k, r, x, y), k, r, x, y);
    }
    bool minus(step_name k, value& r, const value& x) { return record(ops.minus(k, r, x), k, r, x); }
    bool divide(step_name k, value& r, const value& x, const value& y) {
        return record(ops.divide(k, r, x, y), k, r, x, y);
    }
    bool compare(const value& d, int& sign) {
        const bool done = ops.compare(d, sign);
        // The result is a relation, not a value, so record does not fit. `sign` is looked at only
        // on success, because a failed decimal comparison leaves it unset; -1 gives "< 0".
        log.push_back(step{step_kind::compare, {text(d)}, !done ? "" : sign > 0 ? "> 0" : sign < 0 ? "< 0" : "= 0"});
        return done;
    }
    bool to_double(const value& d, double& v) {
        const bool done = ops.to_double(d, v);
        // Kept for read_root, which logs it as the square root's operand, so to_double has to come
        // first.
        if (done) d_double = detail::shortest_text(v);
        log.push_back(step{step_kind::to_double, {text(d)}, done ? d_double : std::string()});
        return done;
    }
    // The square root's text between the double and √D.
    bool read_root(value& r, double root) {
        const std::string root_text = detail::shortest_text(root);
        // One call logs two steps: the square root from double to double, then the reading of its
        // text into the kind.
        log.push_back(step{step_kind::square_root, {d_double}, root_text});
        return record(ops.read_root(r, root), step_kind::read_root, r, root_text);
    }
    bool zero_root(value& r) { return record(ops.zero_root(r), step_kind::zero_root, r, std::string("0")); }
};

template <class Ops>
working record_working(const coefficient& a, const coefficient& b, const coefficient& c, kind func) {
    working w;
    w.func = func;
    // The recorder writes straight into `w.steps` by reference, so the steps up to a failure stay
    // in the returned working.
    recorder<Ops> ops{Ops{}, w.steps, {}};
    detail::results<typename Ops::value> values;
    // The computed values are dropped; only their logged texts are kept.
    if (!detail::work_through(ops, a, b, c, values)) {
        // The reason for stopping lies in the wrapped operations. The coefficients go along
        // because an unreadable one is diagnosed from its text.
        const error e = detail::failure_of(ops.ops.stopped, a, b, c, func);
        w.failed = e.what_failed;
        w.description = e.what();
    }
    return w;
}

}  // namespace

working steps_of(coefficient a, coefficient b, coefficient c, kind func) {
    if (func == Dec) return record_working<detail::decimal_ops>(a, b, c, func);
    return record_working<detail::rational_ops>(a, b, c, func);
}

}  // namespace quadratic
