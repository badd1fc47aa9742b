// Result texts: the display form, the report (append_res) and the factored form (to_multipliers).
#include <ostream>

#include "decimal.hpp"
#include "quadratic/solver.hpp"
#include "rational.hpp"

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
    // out may already hold text, so the sign is looked for where this number begins, not at the
    // front.
    if (absolute && out[at] == '-') out.erase(at, 1);
}

int sign_of(const number& n) {
    if (const auto* d = std::get_if<decimal>(&n)) return detail::sign(*d);
    return detail::sign(std::get<rational>(n));
}

}  // namespace

// coefficient_as in solve.cpp reads this text back when a coefficient is of the other number kind,
// so its form matters beyond printing.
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

// D is written with its full text, the root of D and the solutions in display form. A single
// solution is labelled with var alone, two with var followed by 1 and 2.
void append_res(std::string& out, const solution& res, std::string_view var) {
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
            append_display(out, res.Xs[0]);
            out += '\n';
            break;
        default:  // two: discriminant gives no more
            for (std::size_t i = 0; i < 2; ++i) {
                out.append(var);
                out += static_cast<char>('1' + i);
                out.append(" = ");
                append_display(out, res.Xs[i]);
                out += '\n';
            }
            break;
    }
}

// The report is built first and sent in one unformatted write, so the stream's width and fill do
// not affect it.
void print_res(const solution& res, std::string_view var, std::ostream& out) {
    std::string text;
    append_res(text, res, var);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

// Builds the product from the coefficient's text and the roots: "2" with the rational roots 3 and
// -3/2 gives 2(x - 3)(x + 3/2). The coefficient is compared as text, so only exactly "1" is
// dropped and only "-1" shrinks to a minus sign.
std::string to_multipliers(std::string_view a, const std::vector<number>& xs, std::string_view var) {
    std::string out;
    out.reserve(a.size() + xs.size() * (var.size() + 40) + 3);
    if (a == "-1") {
        out += '-';
    } else if (a != "1") {
        out.append(a);
    }
    for (const number& x : xs) {
        const int s = sign_of(x);
        // A zero root gives the bare variable, without brackets or a sign.
        if (s == 0) {
            out.append(var);
            continue;
        }
        out += '(';
        out.append(var).append(s > 0 ? " - " : " + ");
        // The operator already carries the sign, so a negative root is shown by its absolute
        // value.
        append_display(out, x, s < 0);
        out += ')';
    }
    // A single root is a double one; the square applies to the one factor just written, as in (x -
    // 3)^2 or x^2.
    if (xs.size() == 1) out += "^2";
    return out;
}

std::string to_multipliers(const number& a, const std::vector<number>& xs, std::string_view var) {
    return to_multipliers(to_string(a), xs, var);
}

}  // namespace quadratic
