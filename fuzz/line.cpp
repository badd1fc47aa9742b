// Fuzz target: the handling of one input line, against a slow model.
//
// For any bytes, handle_line appends either one failure line (no other
// line break, no control characters, valid UTF-8) or a report. The model,
// written here from the program's rules and computing with exact
// arithmetic only, says which one and what the report holds:
//   - fields split at whitespace (ASCII and the Unicode spaces), the
//     variable name and the number kind chosen by the option fields, a
//     slash in a coefficient selecting Frc;
//   - Frc: exact GMP rationals; √D is the exact rational of the shortest
//     text of the double nearest to D;
//   - Dec: every step rounded to 28 digits by the exact decimal arithmetic
//     of exact.hpp (the ideal exponents show in the text), the same way
//     for √D's text.
// Lines whose coefficients are infinities or NaNs are only checked for
// their form; so are lines with an invalid UTF-8 byte or a field beyond
// the size limit, which must fail.
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "check.hpp"
#include "exact.hpp"
#include "session.hpp"

namespace {

namespace exact = quadratic::exact;
using exact::i64;
using quadratic::fuzz::violated;

// ---- Splitting ----

// The code point at s[i] and its length, or length 0 for invalid UTF-8.
std::size_t decode(std::string_view s, std::size_t i, char32_t& cp) {
    const auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = b(i);
    std::size_t n;
    char32_t min;
    if (c < 0x80) return cp = c, 1;
    if (c >= 0xC0 && c < 0xE0)
        n = 2, cp = c & 0x1F, min = 0x80;
    else if (c >= 0xE0 && c < 0xF0)
        n = 3, cp = c & 0x0F, min = 0x800;
    else if (c >= 0xF0 && c < 0xF8)
        n = 4, cp = c & 0x07, min = 0x10000;
    else
        return 0;
    if (i + n > s.size()) return 0;
    for (std::size_t k = 1; k < n; ++k) {
        if ((b(i + k) & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (b(i + k) & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return n;
}

bool is_space(char32_t cp) {
    switch (cp) {
        case ' ':
        case '\t':
        case '\n':
        case '\r':
        case '\v':
        case '\f':
        case 0x85:
        case 0xA0:
        case 0x1680:
        case 0x2028:
        case 0x2029:
        case 0x202F:
        case 0x205F:
        case 0x3000:
            return true;
        default:
            return cp >= 0x2000 && cp <= 0x200A;
    }
}

bool valid_utf8(std::string_view s) {
    char32_t cp = 0;
    for (std::size_t i = 0, n; i < s.size(); i += n)
        if ((n = decode(s, i, cp)) == 0) return false;
    return true;
}

std::vector<std::string_view> split(std::string_view s) {
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    bool in_field = false;
    char32_t cp = 0;
    for (std::size_t i = 0, n; i < s.size(); i += n) {
        n = decode(s, i, cp);
        if (is_space(cp)) {
            if (in_field) fields.push_back(s.substr(start, i - start));
            in_field = false;
        } else if (!in_field) {
            start = i;
            in_field = true;
        }
    }
    if (in_field) fields.push_back(s.substr(start));
    return fields;
}

// ---- The model's numbers, by kind ----

// A working number as the report shows it: its text form and its sign
// (-1, 0, 1).
struct shown {
    std::string text;
    int sign = 0;
};

// The display form: zeros after a point removed, then a bare point.
std::string display(const std::string& text) {
    const std::size_t point = text.find('.');
    if (point == std::string::npos) return text;
    for (std::size_t i = point + 1; i < text.size(); ++i)
        if (text[i] < '0' || text[i] > '9') return text;
    std::string s = text;
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
    return s;
}

// What the model expects of a line: a failure, a report, or only a
// well-formed answer (when the model does not follow the line's numbers).
struct expectation {
    enum { failure, report, either } what = either;
    std::string text;  // the whole report
};

struct solved {
    shown d;
    std::optional<shown> sqrt_d;
    std::vector<shown> xs;
};

shown from_rational(const mpq_class& q) { return {exact::text_of(q), sgn(q)}; }

std::optional<solved> solve_frc(std::string_view a_text, std::string_view b_text, std::string_view c_text) {
    mpq_class coef[3];
    const std::string_view texts[3] = {a_text, b_text, c_text};
    for (int i = 0; i < 3; ++i) {
        const exact::rational_numeral r = exact::read_rational_numeral(texts[i]);
        if (r.what != exact::rational_numeral::status::ok) return std::nullopt;
        coef[i] = r.value;
    }
    const mpq_class &a = coef[0], &b = coef[1], &c = coef[2];
    const mpq_class d = b * b - 4 * a * c;
    solved s{from_rational(d), std::nullopt, {}};
    if (sgn(d) < 0) return s;
    if (sgn(a) == 0) return std::nullopt;  // 2a is zero
    mpq_class root = 0;
    if (sgn(d) > 0) {
        bool overflow = false;
        const double dd = exact::exact_double(d.get_num(), d.get_den(), overflow);
        if (overflow) return std::nullopt;  // D beyond the doubles
        const exact::rational_numeral r = exact::read_rational_numeral(exact::sqrt_text(std::sqrt(dd)));
        if (r.what != exact::rational_numeral::status::ok) throw std::logic_error("model: sqrt text unreadable");
        root = r.value;
    }
    s.sqrt_d = from_rational(root);
    if (sgn(d) > 0) {
        s.xs.push_back(from_rational((-b + root) / (2 * a)));
        s.xs.push_back(from_rational((-b - root) / (2 * a)));
    } else {
        s.xs.push_back(from_rational(-b / (2 * a)));
    }
    return s;
}

// Dec: every step through the exact decimal arithmetic in the program's
// context; a failing condition ends the line.
struct dec_failed {};

const exact::operand& value_of(const exact::outcome& o) {
    if (o.conds & quadratic::detail::cond::failing) throw dec_failed{};
    if (o.special) throw std::logic_error("model: a special value where none can arise");
    return o.value;
}

shown from_operand(const exact::operand& v) {
    return {exact::sci_text(v.neg, v.coef, v.exp), v.coef == 0 ? 0 : (v.neg ? -1 : 1)};
}

// Returns nullopt for a failing line; throws `unknown` for lines the model
// does not follow (special values).
struct unknown {};

std::optional<solved> solve_dec(std::string_view a_text, std::string_view b_text, std::string_view c_text) {
    const auto& ctx = quadratic::detail::dec_context;
    exact::operand coef[3];
    const std::string_view texts[3] = {a_text, b_text, c_text};
    bool special = false;
    for (int i = 0; i < 3; ++i) {
        const auto r = exact::read_decimal_numeral(texts[i]);
        if (!r) return std::nullopt;
        if (r->what != exact::decimal_numeral::form::finite) special = true;
        coef[i] = exact::operand{r->neg, r->coef, r->exp};
    }
    if (special) throw unknown{};
    const exact::operand &a = coef[0], &b = coef[1], &c = coef[2];
    const exact::operand two{false, 2, 0}, four{false, 4, 0};
    try {
        const exact::operand bb = value_of(exact::exact_square(b, ctx));
        const exact::operand fa = value_of(exact::exact_multiply(four, a, ctx));
        const exact::operand fac = value_of(exact::exact_multiply(fa, c, ctx));
        const exact::operand d = value_of(exact::exact_add(bb, fac, true, ctx));
        solved s{from_operand(d), std::nullopt, {}};
        const int d_sign = d.coef == 0 ? 0 : (d.neg ? -1 : 1);
        if (d_sign < 0) return s;
        const exact::operand minus_b = value_of(exact::exact_minus(b, ctx));
        const exact::operand two_a = value_of(exact::exact_multiply(two, a, ctx));
        if (two_a.coef == 0) return std::nullopt;  // division by zero
        if (d_sign == 0) {
            s.sqrt_d = shown{"0", 0};
            s.xs.push_back(from_operand(value_of(exact::exact_divide(minus_b, two_a, ctx))));
            return s;
        }
        const double root = std::sqrt(exact::exact_double(d));
        if (std::isinf(root)) {
            // √D is Infinity: the roots are infinities of opposite signs.
            s.sqrt_d = shown{"Infinity", 1};
            const int first = two_a.neg ? -1 : 1;
            s.xs.push_back(shown{first > 0 ? "Infinity" : "-Infinity", first});
            s.xs.push_back(shown{first > 0 ? "-Infinity" : "Infinity", -first});
            return s;
        }
        const auto r = exact::read_decimal_numeral(exact::sqrt_text(root));
        if (!r) throw std::logic_error("model: sqrt text unreadable");
        const exact::operand sqrt_d{r->neg, r->coef, r->exp};
        s.sqrt_d = from_operand(sqrt_d);
        s.xs.push_back(from_operand(
            value_of(exact::exact_divide(value_of(exact::exact_add(minus_b, sqrt_d, false, ctx)), two_a, ctx))));
        s.xs.push_back(from_operand(
            value_of(exact::exact_divide(value_of(exact::exact_add(minus_b, sqrt_d, true, ctx)), two_a, ctx))));
        return s;
    } catch (const dec_failed&) {
        return std::nullopt;
    }
}

// ---- The report ----

std::string report_of(const solved& s, std::string_view a_text, std::string_view var) {
    std::string r = "\nD = " + s.d.text + "\n√D = " + (s.sqrt_d ? display(s.sqrt_d->text) : "None") + "\n";
    const std::string v(var);
    if (s.xs.size() == 2) {
        r += v + "1 = " + display(s.xs[0].text) + "\n" + v + "2 = " + display(s.xs[1].text) + "\n";
    } else if (s.xs.size() == 1) {
        r += v + " = " + display(s.xs[0].text) + "\n";
    } else {
        r += "Немає коренів\n";
    }
    if (s.xs.empty()) return r;
    r += "\n";
    r += a_text == "-1" ? std::string("-") : a_text == "1" ? std::string() : std::string(a_text);
    for (const shown& x : s.xs) {
        if (x.sign == 0) {
            r += v;
        } else {
            const std::string shown_text = display(x.text);
            r += "(" + v + (x.sign > 0 ? " - " + shown_text : " + " + shown_text.substr(1)) + ")";
        }
    }
    if (s.xs.size() == 1) r += "^2";
    return r + "\n";
}

expectation expect(std::string_view line) {
    if (!valid_utf8(line)) return {expectation::failure, {}};
    const std::vector<std::string_view> f = split(line);
    if (f.size() < 3) return {expectation::failure, {}};
    for (std::string_view field : f)
        if (field.size() > quadratic::console::max_field_bytes) return {expectation::failure, {}};
    std::string_view var = "x";
    bool frc = false;
    const std::size_t options = f.size() - 3;
    if (options >= 2 && f[4] == "-f")
        var = f[3], frc = true;
    else if (options >= 1 && f[3] == "-f")
        frc = true;
    else if (options >= 1)
        var = f[3];
    for (int i = 0; i < 3; ++i)
        if (f[i].find('/') != std::string_view::npos) frc = true;
    try {
        const std::optional<solved> s = frc ? solve_frc(f[0], f[1], f[2]) : solve_dec(f[0], f[1], f[2]);
        if (!s) return {expectation::failure, {}};
        return {expectation::report, report_of(*s, f[0], var)};
    } catch (const unknown&) {
        return {expectation::either, {}};
    }
}

void check_failure_line(std::string_view line, const std::string& out) {
    if (out.empty() || out.back() != '\n' || out.find('\n') != out.size() - 1 || out.size() < 2)
        violated("a failure is one non-empty line", line, out);
    if (!valid_utf8(out)) violated("a failure line is valid UTF-8", line, out);
    for (std::size_t i = 0; i + 1 < out.size(); ++i) {
        const auto c = static_cast<unsigned char>(out[i]);
        if (c < 0x20 || c == 0x7F) violated("a failure line holds no control characters", line, out);
    }
}

// The form of a report whose numbers the model does not follow.
void check_report_form(std::string_view line, const std::string& out) {
    if (out.rfind("\nD = ", 0) != 0 || out.find("\n√D = ") == std::string::npos || out.back() != '\n')
        violated("a report has its lines", line, out);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view line(reinterpret_cast<const char*>(data), size);
    std::string out;
    quadratic::console::handle_line(line, out);
    const bool is_report = !out.empty() && out.front() == '\n';
    const expectation want = expect(line);
    switch (want.what) {
        case expectation::failure:
            if (is_report) violated("the line fails", line, out);
            check_failure_line(line, out);
            break;
        case expectation::report:
            if (!is_report) violated("the line gives a report", line, "got: " + out + "\nwant: " + want.text);
            if (out != want.text)
                violated("the report agrees with the model", line, "got: " + out + "\nwant: " + want.text);
            break;
        case expectation::either:
            if (is_report)
                check_report_form(line, out);
            else
                check_failure_line(line, out);
            break;
    }
    return 0;
}
