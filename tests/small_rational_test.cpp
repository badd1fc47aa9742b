// The rational layer's fast paths for word-sized numerators and
// denominators against GMP's own rational arithmetic (and MPFR for the
// conversion to double) on random operands, small, near the 63-bit limit
// and beyond it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <string>

#include <mpfr.h>

#include "quadratic/solver.hpp"
#include "rational.hpp"

namespace {

using namespace quadratic::detail;
using quadratic::rational;

#ifdef NDEBUG
constexpr int rounds = 300000;
#else
constexpr int rounds = 40000;  // unoptimised and sanitised builds
#endif

struct generator {
    std::mt19937_64 rng{5150};

    std::uint64_t magnitude() {
        switch (rng() % 6) {
            case 0: return rng() % 10;
            case 1: return rng() % 1000;
            case 2: return rng() >> (rng() % 64);
            case 3: return (std::uint64_t{1} << 63) - 1 - rng() % 4;  // at the limit
            case 4: return rng() % 100000;
            default: return rng() >> 1;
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
    generator g;
    for (int i = 0; i < rounds; ++i) {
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
    generator g;
    for (int i = 0; i < rounds; ++i) {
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

}  // namespace
