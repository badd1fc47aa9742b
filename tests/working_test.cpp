// The working's fast stages against its general one and against exact
// arithmetic, on the edges of every small representation.
//
// The same coefficients go three ways: as texts (which the workings on
// small values take when they can: 128-bit Dec values, Frc in machine
// integers), as numbers already read (which the Dec working takes one
// general operation after another), and through a reference that works
// the formula with exact arithmetic (tests/exact.hpp), rounding each Dec
// step by the decimal rules itself. The record, the failure and the
// console's answer must agree. The coefficients sit on the borders of the
// small forms: 16, 18, 19, 20, 36 and 37 digits, 2^53, 2^63, 2^64 and
// 2^127 and their neighbours, exponents at the edges of the working's
// range and of the reading range.
#include <gmpxx.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "api/solve.hpp"
#include "exact.hpp"
#include "quadratic/solver.hpp"
#include "seeded.hpp"

namespace {

using namespace quadratic::exact;
using quadratic::Dec;
using quadratic::failure;
using quadratic::Frc;
using quadratic::detail::dec_context;

// A line's working as texts: D, √D ("" when empty) and the roots, or the
// failure that stopped it. `checked` is false where the reference has no
// say (an infinite √D, whose arithmetic it does not model).
struct worked {
    std::optional<failure> failed;
    std::string d, sqrt_d;
    std::vector<std::string> xs;
    bool checked = true;
};

std::string show(const worked& w) {
    if (!w.checked) return "(unchecked)";
    if (w.failed) return "failure " + std::to_string(static_cast<int>(*w.failed));
    std::string s = "D = " + w.d + ", √D = " + (w.sqrt_d.empty() ? "None" : w.sqrt_d);
    for (const auto& x : w.xs) s += ", " + x;
    return s;
}

// The library's record as texts, or its failure.
worked from_library(quadratic::coefficient a, quadratic::coefficient b, quadratic::coefficient c, quadratic::kind k) {
    worked w;
    try {
        const auto res = std::get<quadratic::solution>(quadratic::discriminant(a, b, c, k, true));
        w.d = quadratic::to_string(res.discr);
        if (res.Dsqrt) w.sqrt_d = quadratic::to_string(*res.Dsqrt);
        for (const auto& x : res.Xs) w.xs.push_back(quadratic::to_string(x));
    } catch (const quadratic::error& e) {
        w.failed = e.what_failed;
    }
    return w;
}

// ---------------------------------------------------------------------------
// The reference: the formula on exact values, each Dec step rounded by the
// decimal rules (exact.hpp), the Frc steps exact.
// ---------------------------------------------------------------------------

// The failure a Dec step's conditions name, as the working reports it.
std::optional<failure> failing(std::uint32_t conds) {
    if ((conds & cond::failing) == 0) return std::nullopt;
    if (conds & cond::division_by_zero) return failure::division_by_zero;
    if (conds & cond::overflow) return failure::overflow;
    return failure::invalid_operation;
}

std::optional<operand> decimal_operand(const std::string& text) {
    const auto n = read_decimal_numeral(text);
    if (!n || n->what != decimal_numeral::form::finite) return std::nullopt;
    const decimal_numeral held = decimal_reader_value(*n);
    return operand{held.neg, held.coef, held.exp};
}

worked reference_dec(const std::string& ta, const std::string& tb, const std::string& tc) {
    worked w;
    const auto a = decimal_operand(ta), b = decimal_operand(tb), c = decimal_operand(tc);
    if (!a || !b || !c) {
        w.checked = false;  // special values and unreadable texts: not modelled here
        return w;
    }
    const context& ctx = dec_context;
    // Each step in the formula's order; the first failing one ends the line.
    const auto step = [&](const outcome& o, operand& into) {
        if (const auto f = failing(o.conds)) {
            w.failed = f;
            return false;
        }
        into = o.value;
        return true;
    };
    operand b2, four_a, four_a_c, d;
    if (!step(exact_square(*b, ctx), b2) || !step(exact_multiply(operand{false, 4, 0}, *a, ctx), four_a) ||
        !step(exact_multiply(four_a, *c, ctx), four_a_c) || !step(exact_add(b2, four_a_c, true, ctx), d))
        return w;
    w.d = sci_text(d.neg, d.coef, d.exp);
    if (d.coef != 0 && d.neg) return w;
    operand s{false, 0, 0};
    if (d.coef != 0) {
        const double root = std::sqrt(exact_double(d));
        if (std::isinf(root)) {
            w.checked = false;
            return w;
        }
        const std::string text = sqrt_text(root);
        s = *decimal_operand(text);
    }
    w.sqrt_d = sci_text(s.neg, s.coef, s.exp);
    // The divisor 2·a, zero only when the line is no quadratic: 0/0 is an
    // invalid operation, any other dividend a division by zero.
    const auto divide = [&](const operand& x, const operand& two_a, operand& into) {
        if (two_a.coef == 0) {
            w.failed = x.coef == 0 ? failure::invalid_operation : failure::division_by_zero;
            return false;
        }
        return step(exact_divide(x, two_a, ctx), into);
    };
    operand minus_b, two_a;
    if (d.coef == 0) {
        operand x;
        if (!step(exact_minus(*b, ctx), minus_b) || !step(exact_multiply(operand{false, 2, 0}, *a, ctx), two_a) ||
            !divide(minus_b, two_a, x))
            return w;
        w.xs = {sci_text(x.neg, x.coef, x.exp)};
        return w;
    }
    operand sum, difference, x1, x2;
    if (!step(exact_minus(*b, ctx), minus_b) || !step(exact_add(minus_b, s, false, ctx), sum) ||
        !step(exact_multiply(operand{false, 2, 0}, *a, ctx), two_a) || !divide(sum, two_a, x1) ||
        !step(exact_add(minus_b, s, true, ctx), difference) || !divide(difference, two_a, x2))
        return w;
    w.xs = {sci_text(x1.neg, x1.coef, x1.exp), sci_text(x2.neg, x2.coef, x2.exp)};
    return w;
}

worked reference_frc(const std::string& ta, const std::string& tb, const std::string& tc) {
    worked w;
    const rational_numeral a = read_rational_numeral(ta), b = read_rational_numeral(tb), c = read_rational_numeral(tc);
    if (a.what != rational_numeral::status::ok || b.what != rational_numeral::status::ok ||
        c.what != rational_numeral::status::ok) {
        w.checked = false;
        return w;
    }
    const mpq_class d = b.value * b.value - (4 * a.value) * c.value;
    w.d = text_of(d);
    if (d < 0) return w;
    mpq_class s = 0;
    if (d > 0) {
        bool overflow = false;
        const double v = exact_double(d.get_num(), d.get_den(), overflow);
        if (overflow) {
            w.failed = failure::beyond_double;
            return w;
        }
        s = read_rational_numeral(sqrt_text(std::sqrt(v))).value;
    }
    w.sqrt_d = text_of(s);
    const mpq_class two_a = 2 * a.value;
    if (two_a == 0) {
        w.failed = failure::division_by_zero;
        return w;
    }
    if (d == 0) {
        w.xs = {text_of(mpq_class(-b.value / two_a))};
    } else {
        w.xs = {text_of(mpq_class((-b.value + s) / two_a)), text_of(mpq_class((-b.value - s) / two_a))};
    }
    return w;
}

// ---------------------------------------------------------------------------
// One line three ways
// ---------------------------------------------------------------------------

// The console's answer (answer_into, written from the small values where a
// working on them took the line) against the public functions on the
// numbers already read, which take the general working in Dec.
void expect_same_answer(const std::string& a, const std::string& b, const std::string& c, quadratic::kind k,
                        const quadratic::number& na, const quadratic::number& nb, const quadratic::number& nc,
                        quadratic::solution& kept) {
    static quadratic::rational held[3];  // kept from line to line, as the console keeps them
    std::string want = "prefix", got = "prefix";
    std::optional<failure> want_failed;
    try {
        const auto res = std::get<quadratic::solution>(quadratic::discriminant(na, nb, nc, k, true));
        quadratic::append_answer(want, res, a, "x");
    } catch (const quadratic::error& e) {
        want_failed = e.what_failed;
    }
    const std::optional<quadratic::error> failed = quadratic::detail::answer_into(a, b, c, k, kept, got, "x", held);
    ASSERT_EQ(failed.has_value(), want_failed.has_value()) << (failed ? failed->what() : got);
    if (failed) {
        EXPECT_EQ(failed->what_failed, *want_failed);
        EXPECT_EQ(got, "prefix");
    } else {
        EXPECT_EQ(got, want);
    }
}

void expect_one_working(const std::string& a, const std::string& b, const std::string& c, quadratic::kind k,
                        quadratic::solution& kept) {
    SCOPED_TRACE(a + " " + b + " " + c + (k == Frc ? " -f" : ""));
    const worked texts = from_library(a, b, c, k);
    const worked want = k == Dec ? reference_dec(a, b, c) : reference_frc(a, b, c);
    if (want.checked) {
        EXPECT_EQ(show(texts), show(want)) << "texts against the exact reference";
    }
    quadratic::number na, nb, nc;
    try {
        na = quadratic::read_number(a, k);
        nb = quadratic::read_number(b, k);
        nc = quadratic::read_number(c, k);
    } catch (const quadratic::error&) {
        return;  // a text that does not read: the reading's tests have it
    }
    const worked numbers = from_library(na, nb, nc, k);
    EXPECT_EQ(show(texts), show(numbers)) << "texts against numbers already read";
    expect_same_answer(a, b, c, k, na, nb, nc, kept);
}

// ---------------------------------------------------------------------------
// Coefficients on the edges
// ---------------------------------------------------------------------------

std::string power_text(unsigned base, unsigned exponent, int offset) {
    mpz_class v;
    mpz_ui_pow_ui(v.get_mpz_t(), base, exponent);
    v += offset;
    return v.get_str();
}

// Integers on and beside the borders of the small forms.
std::vector<std::string> edge_integers() {
    std::vector<std::string> out;
    for (const int offset : {-1, 0, 1}) {
        for (const unsigned p : {53u, 63u, 64u, 127u, 128u}) out.push_back(power_text(2, p, offset));
        for (const unsigned p : {16u, 17u, 18u, 19u, 20u, 35u, 36u, 37u}) out.push_back(power_text(10, p, offset));
    }
    return out;
}

struct edge_generator {
    std::mt19937_64 rng;
    std::vector<std::string> edges = edge_integers();

    int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }

    std::string digits(int n) {
        std::string s(1, static_cast<char>('0' + pick(1, 9)));
        for (int i = 1; i < n; ++i) s.push_back(static_cast<char>('0' + pick(0, 9)));
        return s;
    }

    // The digits of a coefficient: an edge, a random string of a border's
    // length, or a short one.
    std::string magnitude() {
        switch (pick(0, 3)) {
            case 0:
                return edges[static_cast<std::size_t>(pick(0, static_cast<int>(edges.size()) - 1))];
            case 1: {
                static const int lengths[] = {15, 16, 17, 18, 19, 20, 21, 35, 36, 37, 38};
                return digits(lengths[pick(0, 10)]);
            }
            default:
                return digits(pick(1, 4));
        }
    }

    // The exponent of a Dec coefficient: none, small, or at an edge of
    // the working's range (±999999) or of the reading's (±999999999).
    std::string dec_exponent(std::size_t length) {
        const int n = static_cast<int>(length);
        switch (pick(0, 7)) {
            case 0:
                return "E" + std::to_string(pick(-40, 40));
            case 1: {
                const long long edge = pick(0, 1) ? 999999 : 999999999;
                const long long adjusted = (pick(0, 1) ? edge : -edge) + pick(-2, 1);
                return "E" + std::to_string(adjusted - (n - 1));
            }
            case 2:
                return "E" + std::to_string(pick(-20, 0));
            default:
                return "";
        }
    }

    std::string with_point(std::string s) {
        if (s.size() > 1 && pick(0, 2) == 0)
            s.insert(s.size() - static_cast<std::size_t>(pick(1, static_cast<int>(s.size()) - 1)), ".");
        return s;
    }

    std::string coefficient(quadratic::kind k) {
        std::string sign = pick(0, 2) == 0 ? "-" : "";
        if (pick(0, 14) == 0) return sign + (pick(0, 1) ? "0" : "0.00");
        std::string m = magnitude();
        if (k == Frc) {
            switch (pick(0, 3)) {
                case 0:
                    return sign + m + "/" + magnitude();
                case 1:
                    return sign + with_point(m) + (pick(0, 1) ? "E" + std::to_string(pick(-20, 20)) : "");
                default:
                    return sign + m;
            }
        }
        return sign + with_point(m) + dec_exponent(m.size());
    }
};

// ---------------------------------------------------------------------------
// Tests
// ---------------------------------------------------------------------------

TEST(FastStages, AgreeWithTheGeneralWorkingOnTheEdges) {
    const std::string p53 = power_text(2, 53, 0), p63 = power_text(2, 63, 0), p64 = power_text(2, 64, 0);
    const struct {
        std::string a, b, c;
        quadratic::kind k;
    } rows[] = {
        // (4·a)·c, not 4·(a·c): a·c would be rounded before the 4 and D
        // end in …876E+35, not …875E+35; on 128-bit values all the way.
        {"18458155512135140564397513760775348", "47763118430834345", "8", Dec},
        // The same on coefficients of 19 digits, whose products the
        // general operations take: …758E+37 against …757E+37.
        {"1885858236351349410", "3139752476381", "5855643267441242937", Dec},
        // Coefficients of 18, 19 and 20 digits on either side of 2^63 and 2^64.
        {"999999999999999999", "1999999999999999999", "999999999999999999", Dec},
        {"1", p63, "1", Dec},
        {"1", power_text(2, 63, -1), "-" + power_text(2, 63, -1), Dec},
        {"1", p64, "1", Dec},
        {"-" + p64, "3", p64, Dec},
        {"99999999999999999999", "1", "-99999999999999999999", Dec},
        // 36 and 37 digits: the last that 128-bit values hold, the first that they do not.
        {power_text(10, 36, -1), "1", "-1", Dec},
        {power_text(10, 36, 1), "1", "-1", Dec},
        {"1", power_text(10, 18, -1), "1", Dec},
        // D of 16 and 17 digits, whose double is exact or not; 2^53 and its neighbour.
        {"1", "0", "-" + power_text(10, 15, 0), Dec},
        {"1", "0", "-" + p53, Dec},
        {"1", "0", "-" + power_text(2, 53, 1), Dec},
        {"1", "2", "-" + power_text(10, 16, 1), Dec},
        // Exponents at the edge of the working's range and of the reading's.
        {"1E+999999", "1", "0", Dec},
        {"1E-999999", "1", "0", Dec},
        {"1E+499999", "0", "-1E+499999", Dec},
        {"1E+500000", "0", "-1E+500000", Dec},
        {"1E-999999999", "1", "1", Dec},
        {"9.9E+999999998", "1", "1", Dec},
        {"5E-1000000", "1", "1", Dec},
        {"1", "1E-999999", "-1E-999999", Dec},
        // Frc: machine words and past them; √D's double and its text.
        {"1", p63, "1", Frc},
        {"1", power_text(2, 63, -1), "1", Frc},
        {"1", p64, "1", Frc},
        {"1", "0", "-" + power_text(2, 51, 0), Frc},
        {"1", "0", "-" + power_text(2, 51, 1), Frc},
        {"1/" + p63, "1", "-1", Frc},
        {"1/" + power_text(2, 63, -1), "3/7", "-1", Frc},
        {"1", "0", "-1E-36", Frc},
        {"1", "0", "-1E-38", Frc},
        {"1", "0", "-1E+32", Frc},
        {"1", "0", "-1E+30", Frc},
        {"3", power_text(10, 18, 1), "-5", Frc},
        {"0", p64, "1", Frc},
        {"0", "1E+200", "1", Frc},
    };
    quadratic::solution kept;
    for (const auto& r : rows) {
        expect_one_working(r.a, r.b, r.c, r.k, kept);
        if (HasFatalFailure()) return;
    }
}

TEST(FastStages, AgreeWithTheGeneralWorkingOnSeededLines) {
    edge_generator g{std::mt19937_64(quadratic::seeded::seed_for(41))};
    quadratic::solution kept;
    int failures = 0;
    for (std::uint64_t i = 0; i < quadratic::seeded::scaled(6000) && failures < 5; ++i) {
        const quadratic::kind k = g.pick(0, 2) == 0 ? Frc : Dec;
        // Mostly one edge among short values, so that lines solve.
        std::string abc[3];
        for (auto& s : abc) s = g.pick(0, 2) == 0 ? g.coefficient(k) : std::to_string(g.pick(-9, 9));
        if (g.pick(0, 3) == 0) abc[0] = std::to_string(g.pick(1, 5));
        expect_one_working(abc[0], abc[1], abc[2], k, kept);
        if (HasFailure()) ++failures;
        if (HasFatalFailure()) return;
    }
}

}  // namespace
