// Result texts: the display form, the report (append_res), the factored form (to_multipliers)
// and the console's whole answer (append_answer).
#include "api/texts.hpp"

#include <cstring>
#include <ostream>

#include "dec/decimal.hpp"
#include "frc/rational.hpp"
#include "quadratic/solver.hpp"

namespace quadratic {

namespace {

void append_number(std::string& out, const number& n) {
    if (const auto* d = std::get_if<decimal>(&n)) {
        detail::append_text(out, *d);
    } else {
        detail::append_text(out, std::get<rational>(n));
    }
}

// The display form; with `absolute`, of the absolute value. A rational's
// text holds no point, so it is its own display form.
void append_display(std::string& out, const number& n, bool absolute = false) {
    if (const auto* d = std::get_if<decimal>(&n)) {
        detail::append_display(out, *d, absolute);
        return;
    }
    const std::size_t at = out.size();
    detail::append_text(out, std::get<rational>(n));
    if (absolute && out[at] == '-') out.erase(at, 1);
}

std::size_t text_room(const number& n) {
    if (const auto* d = std::get_if<decimal>(&n)) return detail::text_room(*d);
    return detail::text_room(std::get<rational>(n));
}

int sign_of(const number& n) {
    if (const auto* d = std::get_if<decimal>(&n)) return detail::sign(*d);
    return detail::sign(std::get<rational>(n));
}

}  // namespace

std::string to_string(const number& n) {
    std::string s;
    append_number(s, n);
    return s;
}

std::string display(const number& n) {
    std::string s;
    append_display(s, n);
    return s;
}

namespace {

// Where a root's display form stands in the text written so far.
struct span {
    std::size_t at = 0, size = 0;
};

// The report; each root's display form lands at `shown[i]`.
void append_report(std::string& out, const solution& res, std::string_view var, span (&shown)[2]) {
    const auto root = [&](std::size_t i) {
        shown[i].at = out.size();
        append_display(out, res.Xs[i]);
        shown[i].size = out.size() - shown[i].at;
    };
    out += "\nD = ";
    append_number(out, res.discr);
    out += "\n√D = ";
    if (res.Dsqrt) {
        append_display(out, *res.Dsqrt);
    } else {
        out += "None";
    }
    out += '\n';
    switch (res.Xs.size()) {
        case 0:
            out += "Немає коренів\n";
            break;
        case 1:
            out.append(var).append(" = ");
            root(0);
            out += '\n';
            break;
        default:  // two: discriminant gives no more
            for (std::size_t i = 0; i < 2; ++i) {
                out.append(var);
                out += static_cast<char>('1' + i);
                out.append(" = ");
                root(i);
                out += '\n';
            }
            break;
    }
}

// The factored form. With `shown`, each root's display form is copied from
// where the report wrote it in `out` (without its minus sign), not converted
// again: a long rational root takes far longer to convert than to copy.
void append_factors(std::string& out, std::string_view a, const std::vector<number>& xs, std::string_view var,
                    const span* shown = nullptr) {
    if (a == "-1") {
        out += '-';
    } else if (a != "1") {
        out.append(a);
    }
    for (std::size_t i = 0; i < xs.size(); ++i) {
        const int s = sign_of(xs[i]);
        if (s == 0) {
            out.append(var);
            continue;
        }
        out += '(';
        out.append(var).append(s > 0 ? " - " : " + ");
        if (shown != nullptr) {
            const std::size_t skip = s < 0 ? 1 : 0;
            out.append(out, shown[i].at + skip, shown[i].size - skip);
        } else {
            append_display(out, xs[i], s < 0);
        }
        out += ')';
    }
    if (xs.size() == 1) out += "^2";
}

// ---- The whole answer written at once, for values of short texts ----
//
// The same bytes as append_report and append_factors, composed in one
// buffer on the stack and appended once; for values whose texts are not
// short (write_short_text gives 0), or a long `a` or variable, nothing is
// written and the caller takes the way above.

// Room for the report and the factored form of short values: six texts of
// at most short_text_room characters (D, √D, the roots twice), `a` and the
// variable four times, and the fixed words.
constexpr std::size_t longest_short_field = 64;
constexpr std::size_t answer_room = 6 * detail::short_text_room + 5 * longest_short_field + 128;
static_assert(detail::short_rational_room <= detail::short_text_room);
static_assert(detail::units_text_room <= detail::short_text_room);
static_assert(detail::wide_q_text_room <= detail::short_text_room);

// The values of an answer as write_answer takes them: those of a solution
// record, or those of the workings on small values, Dec's (their texts
// are always short) and Frc's in machine integers (short within 64 bits);
// a root's sign is then the working's own.
std::size_t write_value(char* out, const number& n, bool display) {
    if (const auto* d = std::get_if<decimal>(&n)) return detail::write_short_text(out, *d, display);
    return detail::write_short_text(out, std::get<rational>(n));
}
std::size_t write_value(char* out, const detail::small& s, bool display) {
    return detail::write_small_text(out, s, display);
}
int sign_of(const detail::small& s) { return s.c == 0 ? 0 : s.neg ? -1 : 1; }

const number& discr_of(const solution& res) { return res.discr; }
const number* sqrt_of(const solution& res) { return res.Dsqrt ? &*res.Dsqrt : nullptr; }
std::size_t roots_of(const solution& res) { return res.Xs.size(); }
const number& root_of(const solution& res, std::size_t i) { return res.Xs[i]; }

const detail::small& discr_of(const detail::small_solution& s) { return s.discr; }
const detail::small* sqrt_of(const detail::small_solution& s) { return s.roots > 0 ? &s.sqrt : nullptr; }
std::size_t roots_of(const detail::small_solution& s) { return static_cast<std::size_t>(s.roots); }
const detail::small& root_of(const detail::small_solution& s, std::size_t i) { return s.x[i]; }

std::size_t write_value(char* out, const detail::wide_q& w, bool) { return detail::write_short_text(out, w); }
int sign_of(const detail::wide_q& w) { return w.num == 0 ? 0 : w.neg ? -1 : 1; }

const detail::wide_q& discr_of(const detail::small_q_solution& s) { return s.discr; }
const detail::wide_q* sqrt_of(const detail::small_q_solution& s) { return s.roots > 0 ? &s.sqrt : nullptr; }
std::size_t roots_of(const detail::small_q_solution& s) { return static_cast<std::size_t>(s.roots); }
const detail::wide_q& root_of(const detail::small_q_solution& s, std::size_t i) { return s.x[i]; }

char* put(char* p, std::string_view s) {
    std::memcpy(p, s.data(), s.size());
    return p + s.size();
}

// The answer into `buf` (answer_room bytes): its length, or 0.
template <class Values>
std::size_t write_answer(char* buf, const Values& res, std::string_view a, std::string_view var) {
    if (a.size() > longest_short_field || var.size() > longest_short_field) return 0;
    char* p = put(buf, "\nD = ");
    std::size_t n = write_value(p, discr_of(res), false);
    if (n == 0) return 0;
    p = put(p + n, "\n√D = ");
    if (const auto* sqrt_d = sqrt_of(res)) {
        if ((n = write_value(p, *sqrt_d, true)) == 0) return 0;
        p += n;
    } else {
        p = put(p, "None");
    }
    *p++ = '\n';
    span shown[2];
    const std::size_t roots = roots_of(res);
    if (roots == 0) return static_cast<std::size_t>(put(p, "Немає коренів\n") - buf);
    for (std::size_t i = 0; i < roots && i < 2; ++i) {
        p = put(p, var);
        if (roots > 1) *p++ = static_cast<char>('1' + i);
        p = put(p, " = ");
        shown[i].at = static_cast<std::size_t>(p - buf);
        if ((n = write_value(p, root_of(res, i), true)) == 0) return 0;
        shown[i].size = n;
        p += n;
        *p++ = '\n';
    }
    *p++ = '\n';
    if (a == "-1") {
        *p++ = '-';
    } else if (a != "1") {
        p = put(p, a);
    }
    for (std::size_t i = 0; i < roots && i < 2; ++i) {
        const int s = sign_of(root_of(res, i));
        if (s == 0) {
            p = put(p, var);
            continue;
        }
        *p++ = '(';
        p = put(p, var);
        p = put(p, s > 0 ? " - " : " + ");
        const std::size_t skip = s < 0 ? 1 : 0;
        p = put(p, std::string_view(buf + shown[i].at + skip, shown[i].size - skip));
        *p++ = ')';
    }
    if (roots == 1) p = put(p, "^2");
    *p++ = '\n';
    return static_cast<std::size_t>(p - buf);
}

// The answer written at once and appended: false, with nothing appended,
// when write_answer declines.
template <class Values>
bool append_at_once(std::string& out, const Values& res, std::string_view a, std::string_view var) {
    char buf[answer_room];
    const std::size_t length = write_answer(buf, res, a, var);
    if (length == 0) return false;
    out.append(buf, length);
    return true;
}

// Room for the report, and with `a` for the factored form after it, so
// that `out` grows once: the texts of long values are megabytes, and a
// string that doubles holds its old block beside one twice its size.
std::size_t room_for(const solution& res, std::string_view var, const std::string_view* a = nullptr) {
    const std::size_t words = 64;  // "D = ", "√D = ", "None", "Немає коренів" and the line ends
    std::size_t room = words + text_room(res.discr) + (res.Dsqrt ? text_room(*res.Dsqrt) : 0);
    for (const number& x : res.Xs) room += text_room(x) + var.size() + 8;
    if (a != nullptr) {
        room += a->size() + 8;
        for (const number& x : res.Xs) room += text_room(x) + var.size() + 8;
    }
    return room;
}

}  // namespace

void append_res(std::string& out, const solution& res, std::string_view var) {
    out.reserve(out.size() + room_for(res, var));
    span shown[2];
    append_report(out, res, var, shown);
}

void append_answer(std::string& out, const solution& res, std::string_view a, std::string_view var) {
    if (res.Xs.size() <= 2 && append_at_once(out, res, a, var)) return;
    // The room first: the factored form copies from `out` itself.
    out.reserve(out.size() + room_for(res, var, &a));
    span shown[2];
    append_report(out, res, var, shown);
    if (res.Xs.empty()) return;
    out += '\n';
    append_factors(out, a, res.Xs, var, shown);
    out += '\n';
}

namespace detail {

bool append_answer(std::string& out, const small_solution& s, std::string_view a, std::string_view var) {
    return append_at_once(out, s, a, var);
}

bool append_answer(std::string& out, const small_q_solution& s, std::string_view a, std::string_view var) {
    return append_at_once(out, s, a, var);
}

}  // namespace detail

void print_res(const solution& res, std::string_view var, std::ostream& out) {
    std::string text;
    append_res(text, res, var);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

std::string to_multipliers(std::string_view a, const std::vector<number>& xs, std::string_view var) {
    std::string out;
    out.reserve(a.size() + xs.size() * (var.size() + 40) + 3);
    append_factors(out, a, xs, var);
    return out;
}

std::string to_multipliers(const number& a, const std::vector<number>& xs, std::string_view var) {
    return to_multipliers(to_string(a), xs, var);
}

}  // namespace quadratic
