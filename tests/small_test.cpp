// The decimal layer's fast paths for small coefficients (128-bit integer
// arithmetic, direct text forms, exact doubles, direct reading) against
// decNumber's own operations on random operands: every result is compared
// whole (coefficient, exponent, sign) together with its conditions.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <string>

#include "common/numeral.hpp"
#include "dec/decimal.hpp"
#include "dec/small_decimal.hpp"
#include "seeded.hpp"

namespace {

using namespace quadratic::detail;
using quadratic::decimal;

// Rounds of the arithmetic test (six operations each) at the default
// QUADRATIC_CASES; the other tests take half as many.
#ifdef NDEBUG
const std::uint64_t rounds = quadratic::seeded::scaled(400000);
#else
const std::uint64_t rounds = quadratic::seeded::scaled(60000);  // unoptimised and sanitised builds
#endif

struct generator {
    std::mt19937_64 rng;
    explicit generator(std::uint64_t salt) : rng(quadratic::seeded::seed_for(salt)) {}

    int uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }

    // Digits shaped to meet the rounding rules: random, trailing zeros,
    // runs of nines and a five followed by zeros (ties).
    std::string coefficient(int n) {
        std::string s(static_cast<std::size_t>(n), '0');
        const int shape = uniform(0, 4);
        const int cut = uniform(1, n);
        for (int i = 0; i < n; ++i) {
            char c = static_cast<char>('0' + uniform(0, 9));
            if (shape == 1 && i >= cut) c = '0';
            if (shape == 2 && i >= cut) c = '9';
            if (shape == 3 && i >= cut) c = i == cut ? '5' : '0';
            s[static_cast<std::size_t>(i)] = c;
        }
        if (uniform(0, 9) == 0) return "0";
        return s;
    }

    int length() {
        switch (uniform(0, 9)) {
            case 0:
                return uniform(20, 40);
            case 1:
                return uniform(1, 3);
            default:
                return uniform(1, 19);
        }
    }

    std::string numeral(int exponent_lo, int exponent_hi) {
        if (uniform(0, 199) == 0) {
            static const char* const specials[] = {"Infinity", "-Infinity", "NaN", "sNaN", "-NaN7"};
            return specials[uniform(0, 4)];
        }
        std::string s;
        if (uniform(0, 1)) s.push_back('-');
        s.append(coefficient(length()));
        s.push_back('E');
        s.append(std::to_string(uniform(exponent_lo, exponent_hi)));
        return s;
    }

    context some_context() {
        context ctx;
        ctx.round = static_cast<rounding>(uniform(0, 7));
        switch (uniform(0, 3)) {
            case 0:
                ctx.digits = 28;
                break;
            case 1:
                ctx.digits = uniform(1, 9);
                break;
            default:
                ctx.digits = uniform(1, 40);
                break;
        }
        if (uniform(0, 1)) {
            ctx.emax = uniform(0, 40);
            ctx.emin = -uniform(0, 40);
        }
        ctx.clamp = uniform(0, 3) == 0;
        return ctx;
    }
};

decimal exact(const std::string& text) {
    context wide;
    wide.digits = 64;
    wide.emax = max_exponent;
    wide.emin = -max_exponent;
    decimal d;
    decnumber::from_string(d, text, wide);
    return d;
}

std::string whole(const decimal& d, std::uint32_t status) {
    std::string s;
    decnumber::append_text(s, d);
    return s + " status " + std::to_string(status);
}

TEST(SmallDecimal, ArithmeticMatchesDecNumber) {
    generator g(21);
    for (std::uint64_t i = 0; i < rounds; ++i) {
        const context ctx = g.some_context();
        // Exponents around the context's range, so that some results are
        // subnormal, overflow or get clamped.
        const int spread = ctx.emax == 999999 ? 30 : ctx.emax + 30;
        const decimal a = exact(g.numeral(-spread, spread));
        const decimal b = g.uniform(0, 9) == 0 ? a : exact(g.numeral(-spread, spread));
        const auto trace = [&] {
            std::string s;
            decnumber::append_text(s, a);
            s += " , ";
            decnumber::append_text(s, b);
            return s + " digits " + std::to_string(ctx.digits) + " round " + std::to_string(int(ctx.round)) + " emax " +
                   std::to_string(ctx.emax) + " emin " + std::to_string(ctx.emin) + " clamp " +
                   std::to_string(ctx.clamp);
        };
        decimal want, got;
#define QUADRATIC_COMPARE_BINARY(op)                                         \
    {                                                                        \
        const std::uint32_t ws = decnumber::op(want, a, b, ctx);             \
        const std::uint32_t gs = op(got, a, b, ctx);                         \
        ASSERT_EQ(whole(got, gs), whole(want, ws)) << #op << " " << trace(); \
    }
        QUADRATIC_COMPARE_BINARY(add)
        QUADRATIC_COMPARE_BINARY(subtract)
        QUADRATIC_COMPARE_BINARY(multiply)
        QUADRATIC_COMPARE_BINARY(divide)
#undef QUADRATIC_COMPARE_BINARY
        {
            const std::uint32_t ws = decnumber::minus(want, a, ctx);
            const std::uint32_t gs = minus(got, a, ctx);
            ASSERT_EQ(whole(got, gs), whole(want, ws)) << "minus " << trace();
        }
        {
            const std::uint32_t ws = decnumber::plus(want, a, ctx);
            const std::uint32_t gs = plus(got, a, ctx);
            ASSERT_EQ(whole(got, gs), whole(want, ws)) << "plus " << trace();
        }
    }
}

// Sums where one operand lies wholly below the result's last digit, or
// next to it: decNumber pads the other operand to the precision and rounds
// with the small one as a mere sign (its residue), the small path rounds
// the exact sum once. Coefficients on the boundaries (10^k, 99…9, 5 with
// zeros) meet tiny operands of either sign in every rounding mode; first
// the sums where the two roundings differ (precision 1, mode 05up, a
// coefficient 1 less a little), which the small path must leave alone.
TEST(SmallDecimal, SumsWithAnOperandFarBelowMatchDecNumber) {
    const struct {
        const char *x, *y;
    } differing[] = {{"1E-10", "-9E-16"}, {"-1E+32", "0.003"}, {"1", "-1E-3"}, {"-1E+16", "4E+2"}};
    context one_digit;
    one_digit.digits = 1;
    one_digit.round = rounding::zero_five_up;
    for (const auto& row : differing) {
        const decimal a = exact(row.x), b = exact(row.y);
        decimal want, got;
        std::uint32_t ws = decnumber::add(want, a, b, one_digit), gs = add(got, a, b, one_digit);
        EXPECT_EQ(whole(got, gs), whole(want, ws)) << row.x << " + " << row.y;
        ws = decnumber::add(want, b, a, one_digit), gs = add(got, b, a, one_digit);
        EXPECT_EQ(whole(got, gs), whole(want, ws)) << row.y << " + " << row.x;
        // Appended: g++ 12 at -O3 takes `"-" + std::string` for an overlapping
        // copy (a false -Wrestrict, GCC bug 105651).
        const decimal minus_b = exact(row.y[0] == '-' ? std::string(row.y + 1) : std::string("-").append(row.y));
        ws = decnumber::subtract(want, a, minus_b, one_digit), gs = subtract(got, a, minus_b, one_digit);
        EXPECT_EQ(whole(got, gs), whole(want, ws)) << row.x << " - " << to_text(minus_b);
    }

    generator g(25);
    const auto shaped = [&g](int n) {
        std::string s(static_cast<std::size_t>(n), '0');
        switch (g.uniform(0, 4)) {
            case 0:
                s[0] = '1';
                break;
            case 1:
                s.assign(static_cast<std::size_t>(n), '9');
                break;
            case 2:
                s[0] = '5';
                break;
            case 3:
                s[0] = '1';
                s.back() = '1';
                break;
            default:
                for (char& c : s) c = static_cast<char>('0' + g.uniform(0, 9));
                s[0] = static_cast<char>('1' + g.uniform(0, 8));
                break;
        }
        return s;
    };
    for (std::uint64_t i = 0; i < rounds / 2; ++i) {
        context ctx;
        ctx.digits = g.uniform(1, 34);
        ctx.round = static_cast<rounding>(g.uniform(0, 7));
        const int x_digits = g.uniform(1, ctx.digits), y_digits = g.uniform(1, 36 - ctx.digits);
        // x's last digit this many places above y's: from touching y to
        // beyond the 37 digits the small path aligns.
        const int gap = g.uniform(std::max(0, y_digits + ctx.digits - 2 - x_digits), 40 - x_digits);
        const int y_exponent = g.uniform(-30, 10);
        const std::string x =
            std::string(g.uniform(0, 1) ? "-" : "") + shaped(x_digits) + "E" + std::to_string(y_exponent + gap);
        const std::string y =
            std::string(g.uniform(0, 1) ? "-" : "") + shaped(y_digits) + "E" + std::to_string(y_exponent);
        const bool swap = g.uniform(0, 1);
        const decimal a = exact(swap ? y : x), b = exact(swap ? x : y);
        decimal want, got;
        std::uint32_t ws = decnumber::add(want, a, b, ctx), gs = add(got, a, b, ctx);
        ASSERT_EQ(whole(got, gs), whole(want, ws))
            << to_text(a) << " + " << to_text(b) << " digits " << ctx.digits << " round " << int(ctx.round);
        ws = decnumber::subtract(want, a, b, ctx), gs = subtract(got, a, b, ctx);
        ASSERT_EQ(whole(got, gs), whole(want, ws))
            << to_text(a) << " - " << to_text(b) << " digits " << ctx.digits << " round " << int(ctx.round);
    }
}

// The program's own context, on operands like those of school equations:
// few digits, small exponents, the quotients of the roots.
TEST(SmallDecimal, ProgramContextMatchesDecNumber) {
    generator g(22);
    for (std::uint64_t i = 0; i < rounds / 2; ++i) {
        const decimal a = exact(g.numeral(-4, 2));
        const decimal b = exact(g.numeral(-4, 2));
        decimal want, got;
        const std::uint32_t ws = decnumber::divide(want, a, b, dec_context);
        const std::uint32_t gs = divide(got, a, b, dec_context);
        ASSERT_EQ(whole(got, gs), whole(want, ws)) << to_text(a) << " / " << to_text(b);
        const std::uint32_t ws2 = decnumber::add(want, a, b, dec_context);
        const std::uint32_t gs2 = add(got, a, b, dec_context);
        ASSERT_EQ(whole(got, gs2), whole(want, ws2)) << to_text(a) << " + " << to_text(b);
    }
}

// The texts of a decimal and of a small value, written without decNumber,
// against decNumber's text and that text trimmed; the nearest double.
TEST(SmallDecimal, TextAndDoubleMatchDecNumber) {
    const auto check = [](const std::string& text) {
        const decimal a = exact(text);
        std::string want;
        decnumber::append_text(want, a);
        ASSERT_EQ(to_text(a), want);
        // The display form written directly against the text trimmed.
        std::string trimmed = want;
        if (const auto point = trimmed.find('.');
            point != std::string::npos && trimmed.find_first_not_of("0123456789", point + 1) == std::string::npos) {
            while (trimmed.back() == '0') trimmed.pop_back();
            if (trimmed.back() == '.') trimmed.pop_back();
        }
        ASSERT_EQ(quadratic::display(quadratic::number(a)), trimmed) << want;
        // The same value as a small one, when it is.
        small v{};
        if (const numeral s = scan_numeral(text); s.form == numeral_form::finite && read_small(v, s)) {
            char buf[units_text_room];
            ASSERT_EQ(std::string(buf, write_small_text(buf, v, false)), want) << text;
            ASSERT_EQ(std::string(buf, write_small_text(buf, v, true)), trimmed) << text;
        }
        const double wd = decnumber::to_double(a), gd = to_double(a);
        if (std::isnan(wd)) {
            ASSERT_TRUE(std::isnan(gd)) << want;
        } else {
            ASSERT_EQ(gd, wd) << want;
            ASSERT_EQ(std::signbit(gd), std::signbit(wd)) << want;
        }
    };
    // Coefficients on either side of 19 digits (past it a small value's
    // digits come in two parts, the last 18 with their zeros), the longest
    // small ones, zeros and the edges of the plain and exponent forms.
    for (const char* text : {"1234567890123456789",
                             "-9999999999999999999",
                             "10000000000000000000",
                             "12345678901234567890E-3",
                             "1000000000000000000000",
                             "1000000000000000000001E-20",
                             "100000000000000000000000000000000001E-40",
                             "999999999999999999999999999999999999E5",
                             "-123456789012345678901234567890123456E-35",
                             "100000000000000000000000000000000000E-1",
                             "1000000000000000000E-18",
                             "1000000000000000000E-19",
                             "0",
                             "-0E-3",
                             "0E+2",
                             "-0E-7",
                             "5E-7",
                             "123E-8",
                             "-123E-9",
                             "1E-6",
                             "10E-7",
                             "5E+2",
                             "-25E+1",
                             "12500E-2",
                             "1E+1"}) {
        SCOPED_TRACE(text);
        check(text);
        if (HasFatalFailure()) return;
    }
    generator g(23);
    for (std::uint64_t i = 0; i < rounds / 2; ++i) {
        check(g.numeral(-60, 40));
        if (HasFatalFailure()) return;
    }
}

// Reading: the direct reader must build exactly what decNumber reads.
TEST(SmallDecimal, ReadingMatchesDecNumber) {
    generator g(24);
    for (std::uint64_t i = 0; i < rounds / 2; ++i) {
        std::string text;
        if (g.uniform(0, 1)) text.push_back("+-"[g.uniform(0, 1)]);
        const int int_digits = g.uniform(0, 25), frac_digits = g.uniform(0, 25);
        for (int k = 0; k < int_digits; ++k) text.push_back(static_cast<char>('0' + g.uniform(0, 9) * g.uniform(0, 1)));
        if (frac_digits || g.uniform(0, 1)) text.push_back('.');
        for (int k = 0; k < frac_digits; ++k) text.push_back(static_cast<char>('0' + g.uniform(0, 9)));
        if (g.uniform(0, 2) == 0) {
            text.push_back("eE"[g.uniform(0, 1)]);
            if (g.uniform(0, 1)) text.push_back("+-"[g.uniform(0, 1)]);
            text.append(std::to_string(g.uniform(0, 1) ? g.uniform(0, 99) : g.uniform(0, 999999999)));
        }
        decimal want;
        std::string want_text;
        bool readable = true;
        {
            context wide;
            wide.digits = static_cast<std::int32_t>(text.size()) + 1;
            wide.emax = max_exponent;
            wide.emin = -max_exponent;
            const std::uint32_t st = decnumber::from_string(want, text, wide);
            readable = (st & ~(cond::subnormal)) == 0;
            decnumber::append_text(want_text, want);
        }
        try {
            const decimal got = read_decimal(text);
            std::string got_text;
            decnumber::append_text(got_text, got);
            ASSERT_TRUE(readable) << text << " read as " << got_text;
            ASSERT_EQ(got_text, want_text) << text;
        } catch (const quadratic::error&) {
            ASSERT_FALSE(readable) << text;
        }
    }
}

// The scanner-free reading of plain numerals gives what the scanner and
// read_small give, and leaves every other text to them.
TEST(SmallDecimal, ShortReadingMatchesTheScanner) {
    const auto same = [](const std::string& text) {
        small fast{}, slow{};
        if (!read_short(fast, text)) return;
        const numeral s = scan_numeral(text);
        ASSERT_EQ(s.form, numeral_form::finite) << text;
        ASSERT_TRUE(read_small(slow, s)) << text;
        EXPECT_TRUE(fast.c == slow.c) << text;
        EXPECT_EQ(fast.e, slow.e) << text;
        EXPECT_EQ(fast.digits, slow.digits) << text;
        EXPECT_EQ(fast.neg, slow.neg) << text;
    };
    const struct {
        const char* text;
        bool short_form;
    } rows[] = {
        {"0", true},
        {"-0", true},
        {"+0", true},
        {"007", true},
        {"0.000", true},
        {"-0.50", true},
        {"12.5", true},
        {"-48", true},
        {"+3.25", true},
        {"5.", false},
        {".5", false},
        {"-.5", false},
        {"", false},
        {"-", false},
        {".", false},
        {"1.2.3", false},
        {"1e5", false},
        {"1E-2", false},
        {"Infinity", false},
        {"NaN", false},
        {"1/2", false},
        {"--1", false},
        {"+-1", false},
        {"1 ", false},
        {"1,5", false},
        {"1234567890123456789", true},
        {"1234567890.123456789", true},
        {"12345678901234567890", false},
        {"0000000000000000000012", false},
        {"-9999999999999999999", true},
        {"0.000000000000000001", true},
    };
    for (const auto& r : rows) {
        small v{};
        EXPECT_EQ(read_short(v, r.text), r.short_form) << r.text;
        same(r.text);
    }
    generator g(25);
    for (std::uint64_t i = 0; i < rounds / 4; ++i) {
        std::string text;
        if (g.uniform(0, 1)) text.push_back("+-"[g.uniform(0, 1)]);
        const int int_digits = g.uniform(0, 12), frac_digits = g.uniform(0, 12);
        for (int k = 0; k < int_digits; ++k) text.push_back(static_cast<char>('0' + g.uniform(0, 9) * g.uniform(0, 1)));
        if (frac_digits || g.uniform(0, 1)) text.push_back('.');
        for (int k = 0; k < frac_digits; ++k) text.push_back(static_cast<char>('0' + g.uniform(0, 9)));
        same(text);
        if (HasFailure()) return;
    }
}

// The working runs in the written order whatever the compiler: b² fails
// (a signalling NaN) before (4·a)·c would overflow.
TEST(SolvingOrder, TheSquareOfBComesBeforeFourAC) {
    try {
        quadratic::discriminant("1e999999", "sNaN", "1e999999", quadratic::Dec, true);
        ADD_FAILURE() << "solved";
    } catch (const quadratic::error& e) {
        EXPECT_EQ(e.what_failed, quadratic::failure::invalid_operation) << e.what();
    }
}

}  // namespace
