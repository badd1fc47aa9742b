// Long decimal products go through exact GMP integers; decNumber's own
// schoolbook product is the oracle. Every case compares the whole result
// (coefficient, exponent, sign) and the whole set of conditions.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>

#include "dec/decimal.hpp"
#include "seeded.hpp"

namespace {

using namespace quadratic::detail;
using quadratic::decimal;

constexpr rounding all_modes[] = {rounding::ceiling,   rounding::up,   rounding::half_up, rounding::half_even,
                                  rounding::half_down, rounding::down, rounding::floor,   rounding::zero_five_up};

// Reads a numeral exactly, whatever its length.
decimal exact(const std::string& text) {
    context wide;
    wide.digits = static_cast<std::int32_t>(text.size());
    wide.emax = max_exponent;
    wide.emin = -max_exponent;
    decimal d;
    EXPECT_EQ(from_string(d, text, wide) & ~(cond::rounded | cond::inexact), 0u) << text;
    return d;
}

struct generator {
    std::mt19937_64 rng{quadratic::seeded::seed_for(31)};

    int uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }

    // A coefficient of `n` digits: random, or shaped so that the product's
    // cut falls on ties, runs of nines (carries) and long runs of zeros.
    std::string coefficient(int n) {
        std::string s(static_cast<std::size_t>(n), '0');
        const int shape = uniform(0, 5);
        for (int i = 0; i < n; ++i) {
            switch (shape) {
                case 0:
                case 1:
                    s[i] = static_cast<char>('0' + uniform(0, 9));
                    break;
                case 2:
                    s[i] = i < uniform(1, 40) ? static_cast<char>('0' + uniform(0, 9)) : '0';
                    break;
                case 3:
                    s[i] = uniform(0, 30) ? '9' : static_cast<char>('0' + uniform(0, 9));
                    break;
                case 4:
                    s[i] = i == 0 ? static_cast<char>('1' + uniform(0, 8)) : (i == n - 1 ? '5' : '0');
                    break;
                default:
                    s[i] = i < 35 ? static_cast<char>('0' + uniform(0, 9)) : (i == 35 ? '5' : '0');
                    break;
            }
        }
        if (s[0] == '0') s[0] = static_cast<char>('1' + uniform(0, 8));
        return s;
    }

    std::string numeral(int n, int exponent) {
        std::string s;
        if (uniform(0, 1)) s.push_back('-');
        s.append(coefficient(n));
        s.push_back('E');
        s.append(std::to_string(exponent));
        return s;
    }

    // A length below, near or above the crossover.
    int length() {
        switch (uniform(0, 3)) {
            case 0:
                return uniform(1, 60);
            case 1:
                return uniform(product_crossover - 20, product_crossover + 20);
            case 2:
                return uniform(product_crossover, 3 * product_crossover);
            default:
                return uniform(1, 3 * product_crossover);
        }
    }
};

std::string describe(const decimal& d, std::uint32_t status) {
    return to_text(d) + " status " + std::to_string(status);
}

// Runs `cases` random products in context `ctx`-like settings chosen per
// case and compares the three entry points.
void compare_products(generator& g, rounding mode, std::uint64_t cases) {
    for (std::uint64_t i = 0; i < cases; ++i) {
        context ctx;
        ctx.round = mode;
        const int precisions[] = {1, 2, 7, 16, 28, 34, 60, 400, 2000};
        ctx.digits = precisions[g.uniform(0, 8)];
        const bool narrow = g.uniform(0, 1);
        ctx.emax = narrow ? g.uniform(0, 999) : 999999;
        ctx.emin = narrow ? -g.uniform(0, 999) : -999999;
        ctx.clamp = g.uniform(0, 3) == 0;

        const int la = g.length();
        const int lb = g.uniform(0, 2) ? g.length() : la;
        // Aim the product's adjusted exponent around the context's edges
        // (subnormals, underflow to zero, overflow, clamping) or anywhere.
        int target;
        switch (g.uniform(0, 3)) {
            case 0:
                target = ctx.emin - g.uniform(-3, ctx.digits + 4);
                break;
            case 1:
                target = ctx.emax + g.uniform(-ctx.digits - 3, 3);
                break;
            default:
                target = g.uniform(ctx.emin, ctx.emax);
                break;
        }
        const int adj_a = g.uniform(-500, 500);
        const int adj_b = target - adj_a;
        const decimal a = g.uniform(0, 5) ? exact(g.numeral(la, adj_a - (la - 1))) : decimal_from_int(g.uniform(-9, 9));
        const decimal b = lb == la && g.uniform(0, 3) == 0 ? a : exact(g.numeral(lb, adj_b - (lb - 1)));

        decimal want, got, dispatched;
        const std::uint32_t want_status = decnumber::multiply(want, a, b, ctx);
        const std::uint32_t got_status = multiply_by_integers(got, a, b, ctx);
        const std::uint32_t dispatched_status = multiply(dispatched, a, b, ctx);
        const std::string expected = describe(want, want_status);
        ASSERT_EQ(describe(got, got_status), expected)
            << to_text(a) << " × " << to_text(b) << " digits " << ctx.digits << " emax " << ctx.emax << " emin "
            << ctx.emin << " clamp " << ctx.clamp;
        ASSERT_EQ(describe(dispatched, dispatched_status), expected);
    }
}

TEST(LongProduct, MatchesDecNumberInEveryRoundingMode) {
    generator g;
    for (const rounding mode : all_modes) {
        SCOPED_TRACE(static_cast<int>(mode));
#ifdef NDEBUG
        compare_products(g, mode, quadratic::seeded::scaled(3000));
#else
        compare_products(g, mode, quadratic::seeded::scaled(500));  // unoptimised and sanitised builds
#endif
    }
}

// Rounding cases built by hand: the digits below the cut are exactly half,
// just below or just above, with the kept part ending in 0, 5 or odd.
TEST(LongProduct, TiesAndCarriesAtTheCut) {
    const std::string zeros(product_crossover, '0');
    const std::string power = "1" + zeros;  // 10^crossover, a long coefficient
    const char* heads[] = {"1234567890123456789012345670", "1234567890123456789012345675",
                           "1234567890123456789012345671", "9999999999999999999999999999"};
    const char* tails[] = {"5", "50", "4999999", "5000001", "0", "00001", "9"};
    for (const rounding mode : all_modes) {
        context ctx;
        ctx.round = mode;
        for (const char* head : heads) {
            for (const char* tail : tails) {
                for (const char* sign : {"", "-"}) {
                    const decimal a = exact(std::string(sign) + head + tail + zeros);
                    const decimal b = exact(power);
                    decimal want, got;
                    const std::uint32_t ws = decnumber::multiply(want, a, b, ctx);
                    const std::uint32_t gs = multiply_by_integers(got, a, b, ctx);
                    EXPECT_EQ(describe(got, gs), describe(want, ws))
                        << sign << head << tail << " mode " << static_cast<int>(mode);
                }
            }
        }
    }
}

// Products whose upper bound less one, from the operands' leading 40
// digits, lands exactly on the next power of ten at the cut: the bounds'
// leading digits then differ, more digits must be taken, and the product
// lies just above that power. One operand cut (3 × c), and both cut
// (X' = 20000000250000000001·10^20, Y' = 10^40 − X', each followed by 41
// nines: (X' + 1)(Y' + 1) − 1 is a multiple of 10^51).
TEST(LongProduct, UpperBoundOnTheNextPowerOfTen) {
    const std::string x_lead = "20000000250000000001" + std::string(20, '0');
    const std::string y_lead = "79999999749999999999" + std::string(20, '0');
    const struct {
        std::string a, b;
        const char* half_even;
    } rows[] = {
        {"3.00", "16666666666666666666666666671666666666667777777777", "5.000000000000000000000000002E+49"},
        {x_lead + std::string(41, '9'), y_lead + std::string(41, '9'), "1.600000014999999937560000000E+161"},
    };
    for (const auto& r : rows) {
        const decimal a = exact(r.a), b = exact(r.b);
        for (const rounding mode : all_modes) {
            SCOPED_TRACE(r.a + " × " + r.b + " mode " + std::to_string(static_cast<int>(mode)));
            context ctx;
            ctx.round = mode;
            decimal want, got, dispatched;
            const std::string expected = describe(want, decnumber::multiply(want, a, b, ctx));
            EXPECT_EQ(describe(got, multiply_by_integers(got, a, b, ctx)), expected);
            EXPECT_EQ(describe(dispatched, multiply(dispatched, a, b, ctx)), expected);
            if (mode == rounding::half_even) {
                EXPECT_EQ(to_text(got), r.half_even);
            }
        }
    }
}

TEST(LongProduct, SpecialValuesAndZerosTakeTheLibrarysPath) {
    const std::string long_digits(2 * product_crossover, '7');
    for (const char* other : {"Infinity", "-Infinity", "NaN", "sNaN", "0", "-0E+5"}) {
        decimal want, got;
        const decimal a = exact(long_digits);
        const decimal b = exact(other);
        const std::uint32_t ws = decnumber::multiply(want, a, b, dec_context);
        const std::uint32_t gs = multiply_by_integers(got, a, b, dec_context);
        EXPECT_EQ(describe(got, gs), describe(want, ws)) << other;
    }
}

}  // namespace
