// The rational layer's fast paths for word-sized numerators and
// denominators against GMP's own rational arithmetic (and MPFR for the
// conversion to double) on random operands, small, near the 63-bit limit
// and beyond it.
#include "frc/small_rational.hpp"

#include <gtest/gtest.h>
#include <mpfr.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "common/binary64.hpp"
#include "frc/rational.hpp"
#include "quadratic/solver.hpp"
#include "seeded.hpp"

namespace {

using namespace quadratic::detail;
using quadratic::rational;

// At the default QUADRATIC_CASES.
#ifdef NDEBUG
const long rounds = static_cast<long>(quadratic::seeded::scaled(300000));
#else
const long rounds = static_cast<long>(quadratic::seeded::scaled(40000));  // unoptimised and sanitised builds
#endif

struct generator {
    std::mt19937_64 rng;
    explicit generator(std::uint64_t salt) : rng(quadratic::seeded::seed_for(salt)) {}

    std::uint64_t magnitude() {
        switch (rng() % 6) {
            case 0:
                return rng() % 10;
            case 1:
                return rng() % 1000;
            case 2:
                return rng() >> (rng() % 64);
            case 3:
                return (std::uint64_t{1} << 63) - 1 - rng() % 4;  // at the limit
            case 4:
                return rng() % 100000;
            default:
                return rng() >> 1;
        }
    }

    mpq_class value() {
        mpz_class num(std::to_string(magnitude()));
        mpz_class den(std::to_string(magnitude() + 1));
        if (rng() % 8 == 0) num *= mpz_class(std::to_string(rng()));  // two limbs
        if (rng() % 2) num = -num;
        mpq_class q(num, den);
        q.canonicalize();
        return q;
    }
};

std::string text(const mpq_class& q) { return q.get_str(); }

double nearest(const mpq_class& q) {
    mpfr_t x;
    mpfr_init2(x, 53);
    mpfr_set_q(x, q.get_mpq_t(), MPFR_RNDN);
    const double d = mpfr_get_d(x, MPFR_RNDN);
    mpfr_clear(x);
    return d;
}

TEST(SmallRational, ArithmeticTextAndDoubleMatchGmp) {
    generator g(41);
    for (long i = 0; i < rounds; ++i) {
        const mpq_class p = g.value(), q = g.value();
        const rational a{p}, b{q};
        const std::string trace = text(p) + " , " + text(q);
        ASSERT_EQ(text(add(a, b).value), text(p + q)) << trace;
        ASSERT_EQ(text(subtract(a, b).value), text(p - q)) << trace;
        ASSERT_EQ(text(multiply(a, b).value), text(p * q)) << trace;
        if (sgn(q) != 0) {
            ASSERT_EQ(text(divide(a, b).value), text(p / q)) << trace;
        } else {
            ASSERT_THROW(divide(a, b), quadratic::error);
        }
        ASSERT_EQ(to_text(a), text(p));
        ASSERT_EQ(to_double(a), nearest(p)) << text(p);
    }
}

TEST(SmallRational, ReadingMatchesGmp) {
    generator g(42);
    for (long i = 0; i < rounds; ++i) {
        const std::uint64_t m = g.magnitude() / (g.rng() % 1000 + 1);
        std::string digits = std::to_string(m);
        const bool neg = g.rng() % 2;
        std::string t = neg ? "-" : "";
        mpq_class want;
        if (g.rng() % 2) {
            const std::uint64_t d = g.magnitude() % 1000000000000000000ull;
            t += digits + "/" + std::to_string(d);
            if (d == 0) {
                ASSERT_THROW(read_rational(t), quadratic::error) << t;
                continue;
            }
            want = mpq_class(mpz_class(digits), mpz_class(std::to_string(d)));
            want.canonicalize();
        } else {
            // A point somewhere in the digits, and sometimes an exponent.
            const std::size_t point = g.rng() % (digits.size() + 1);
            const long exponent = g.rng() % 3 == 0 ? static_cast<long>(g.rng() % 41) - 20 : 0;
            t += digits.substr(0, point) + "." + digits.substr(point);
            if (point == 0 && digits.empty()) t += "0";
            if (exponent) t += "e" + std::to_string(exponent);
            const long scale = exponent - static_cast<long>(digits.size() - point);
            mpz_class ten_power;
            mpz_ui_pow_ui(ten_power.get_mpz_t(), 10, static_cast<unsigned long>(scale < 0 ? -scale : scale));
            want = scale < 0 ? mpq_class(mpz_class(digits), ten_power) : mpq_class(mpz_class(digits) * ten_power);
            want.canonicalize();
        }
        if (neg) want = -want;
        ASSERT_EQ(text(read_rational(t).value), text(want)) << t;
    }
}

// Decimals whose digits share twos and fives with the power of ten under
// them, fewer, as many or more than it has: lowest terms from the
// valuations, as GMP's canonical form has them.
TEST(SmallRational, DecimalsInLowestTerms) {
    const struct {
        const char* text;
        const char* value;
    } rows[] = {
        {"0.5", "1/2"},
        {"12.5", "25/2"},
        {"0.125", "1/8"},
        {"1.5625", "25/16"},
        {"0.0032", "2/625"},
        {"3.90625e-3", "1/256"},
        {"78125e-7", "1/128"},
        {"2.56", "64/25"},
        {"0.000000000000000001", "1/1000000000000000000"},
        {"500000000000000000e-18", "1/2"},
        {"0.999999999999999999", "999999999999999999/1000000000000000000"},
        {"1024e-10", "1/9765625"},
        {"0e-5", "0"},
        {"-0.75", "-3/4"},
        {"390625e-8", "1/256"},
        {"9765625e-9", "5/512"},
        {"0.2", "1/5"},
        {"2.5e-17", "1/40000000000000000"},
        {"1.4142135623730951", "14142135623730951/10000000000000000"},
        {"0.30517578125", "625/2048"},
        {"610351.5625e-10", "1/16384"},
        {"48828125e-8", "125/256"},
    };
    for (const auto& r : rows) EXPECT_EQ(text(read_rational(r.text).value), r.value) << r.text;
}

// Plain numerals and "p/q" at the lengths where reading leaves the machine
// words, with signs, leading zeros and zeros; and reading into a value that
// holds another (the denominator of 1 after one of 3).
TEST(SmallRational, PlainFormsAtTheirLimits) {
    const struct {
        const char* text;
        const char* value;
    } rows[] = {
        {"123456789012345678", "123456789012345678"},
        {"1234567890123456789", "1234567890123456789"},
        {"12345678.9012345678", "61728394506172839/5000000000"},
        {"1234567890.123456789", "1234567890123456789/1000000000"},
        {"99999999999999999999", "99999999999999999999"},
        {"9999999999.9999999999", "99999999999999999999/10000000000"},
        {"99999999999999999999/3", "33333333333333333333"},
        {"0/5", "0"},
        {"-0.0", "0"},
        {"+7/14", "1/2"},
        {"-7/14", "-1/2"},
        {"000000000000000001/3", "1/3"},
        {"0000000000000000001/3", "1/3"},
        {"999999999999999999/999999999999999998", "999999999999999999/999999999999999998"},
        {"0.000000000000000005", "1/200000000000000000"},
        {"-12.50", "-25/2"},
        {"+3", "3"},
        {"5.", "5"},
        {".5", "1/2"},
    };
    rational held{mpq_class(1, 3)};
    for (const auto& r : rows) {
        ASSERT_EQ(try_read_rational(held, r.text), read_outcome::read) << r.text;
        EXPECT_EQ(text(held.value), r.value) << r.text;
        held.value = mpq_class(1, 3);
    }
    EXPECT_EQ(try_read_rational(held, "5/0"), read_outcome::zero_denominator);
    EXPECT_EQ(try_read_rational(held, "5/00"), read_outcome::zero_denominator);
    for (const char* refused : {"", "-", "1/", "/2", "1/2/3", "1.2.3", "1./2", "--1", "1 ", "0x10"})
        EXPECT_EQ(try_read_rational(held, refused), read_outcome::unreadable) << refused;
}

// The whole working in machine integers against the same working in GMP
// rationals, step by step as written: D, √D through the double's shortest
// text, and the two roots.
TEST(SmallRational, WholeWorkingMatchesGmp) {
    generator g(43);
    long worked = 0;
    for (long i = 0; i < rounds; ++i) {
        mpq_class p = g.value(), q = g.value(), r = g.value();
        if (i % 2) {  // school-sized coefficients, most lines of a worksheet
            p = mpq_class(static_cast<long>(g.rng() % 11) - 5, static_cast<unsigned long>(g.rng() % 3 + 1));
            q = mpq_class(static_cast<long>(g.rng() % 101) - 50, static_cast<unsigned long>(g.rng() % 9 + 1));
            r = mpq_class(static_cast<long>(g.rng() % 101) - 50, static_cast<unsigned long>(g.rng() % 9 + 1));
            p.canonicalize(), q.canonicalize(), r.canonicalize();
        }
        small_q_solution values;
        if (!small_working(rational{p}, rational{q}, rational{r}, values)) continue;
        ++worked;
        quadratic::solution got;
        store(values, got);
        const mpq_class d = q * q - (4 * p) * r;
        const std::string trace = text(p) + " " + text(q) + " " + text(r);
        // The values' own texts, where their numerators and denominators
        // take 64 bits, are the stored values' texts.
        for (std::size_t k = 0; k < static_cast<std::size_t>(values.roots) + 2; ++k) {
            const wide_q& w = k == 0 ? values.discr : k == 1 ? values.sqrt : values.x[k - 2];
            const quadratic::number* stored = k == 0   ? &got.discr
                                              : k == 1 ? (got.Dsqrt ? &*got.Dsqrt : nullptr)
                                                       : &got.Xs[k - 2];
            if (stored == nullptr) continue;
            char buf[wide_q_text_room];
            const bool fits = w.num <= u128{~std::uint64_t{0}} && w.den <= u128{~std::uint64_t{0}};
            const std::size_t length = write_short_text(buf, w);
            ASSERT_EQ(length != 0, fits) << trace;
            if (fits) {
                ASSERT_EQ(std::string(buf, length), quadratic::to_string(*stored)) << trace << " value " << k;
            }
        }
        ASSERT_EQ(text(std::get<rational>(got.discr).value), text(d)) << trace;
        std::vector<mpq_class> roots;
        if (sgn(d) > 0) {
            const mpq_class s = read_rational(shortest_text(std::sqrt(nearest(d)))).value;
            ASSERT_TRUE(got.Dsqrt.has_value()) << trace;
            ASSERT_EQ(text(std::get<rational>(*got.Dsqrt).value), text(s)) << trace;
            roots = {(-q + s) / (2 * p), (-q - s) / (2 * p)};
        } else if (sgn(d) == 0) {
            ASSERT_TRUE(got.Dsqrt.has_value()) << trace;
            ASSERT_EQ(text(std::get<rational>(*got.Dsqrt).value), "0") << trace;
            roots = {-q / (2 * p)};
        } else {
            ASSERT_FALSE(got.Dsqrt.has_value()) << trace;
        }
        ASSERT_EQ(got.Xs.size(), roots.size()) << trace;
        for (std::size_t k = 0; k < roots.size(); ++k)
            ASSERT_EQ(text(std::get<rational>(got.Xs[k]).value), text(roots[k])) << trace;
    }
    // The machine-integer working did take most lines; under x87's extended
    // precision it leaves lines with D > 0 to GMP and MPFR.
    if (FLT_EVAL_METHOD == 0) {
        EXPECT_GT(worked, rounds / 3);
    }
}

}  // namespace
