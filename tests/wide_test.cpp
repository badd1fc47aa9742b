// The portable 128-bit integer (the fast paths' u128 on targets without
// unsigned __int128) against GMP's integers taken modulo 2^128: every
// operator on values at the word and limb boundaries and on random values
// of every width.
#include "common/wide.hpp"

#include <gmp.h>
#include <gmpxx.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "seeded.hpp"

namespace {

using quadratic::detail::portable_u128;
using w = portable_u128;

const mpz_class two128 = mpz_class(1) << 128;

mpz_class model(w v) {
    const std::uint64_t words[2] = {v.lo, v.hi};
    mpz_class z;
    mpz_import(z.get_mpz_t(), 2, -1, sizeof words[0], 0, 0, words);
    return z;
}

// z modulo 2^128 (z may be negative).
mpz_class wrap(mpz_class z) {
    mpz_fdiv_r_2exp(z.get_mpz_t(), z.get_mpz_t(), 128);
    return z;
}

std::string hex(w v) { return "0x" + model(v).get_str(16); }

// Values where carries, borrows and the division's normalisation change:
// around 2^32 (a 32-bit limb), 2^64 (the halves), 2^96 and 2^128, powers of
// ten as the decimal path uses them.
std::vector<w> boundary_values() {
    std::vector<w> v;
    for (int bit : {0, 1, 31, 32, 33, 63, 64, 65, 95, 96, 97, 126, 127}) {
        const w p = w{1} << bit;
        v.push_back(p);
        v.push_back(p - 1);
        v.push_back(p + 1);
    }
    w ten = 1;
    for (int i = 0; i <= 38; i += 1) {
        if (i % 6 == 0 || i >= 18) v.push_back(ten);
        ten = ten * 10;
    }
    v.push_back(0);
    v.push_back(~w{0});
    v.push_back(w::of(0xffffffff00000000u, 0x00000000ffffffffu));
    v.push_back(w::of(0x8000000000000000u, 1));
    return v;
}

// A random value of a random width (0 to 128 bits), sometimes all ones.
w random_value(std::mt19937_64& rng) {
    const int bits = static_cast<int>(rng() % 129);
    w v = w::of(rng(), rng());
    if (rng() % 16 == 0) v = ~w{0};
    return bits == 128 ? v : v & ((w{1} << bits) - 1);
}

void check_pair(w a, w b) {
    const mpz_class x = model(a), y = model(b);
    SCOPED_TRACE("a = " + hex(a) + ", b = " + hex(b));
    EXPECT_EQ(model(a + b), wrap(x + y));
    EXPECT_EQ(model(a - b), wrap(x - y));
    EXPECT_EQ(model(a * b), wrap(x * y));
    EXPECT_EQ(model(a & b), mpz_class(x & y));
    EXPECT_EQ(model(a | b), mpz_class(x | y));
    EXPECT_EQ(model(a ^ b), mpz_class(x ^ y));
    EXPECT_EQ(a == b, x == y);
    EXPECT_EQ(a != b, x != y);
    EXPECT_EQ(a < b, x < y);
    EXPECT_EQ(a <= b, x <= y);
    EXPECT_EQ(a > b, x > y);
    EXPECT_EQ(a >= b, x >= y);
    if (b != 0) {
        EXPECT_EQ(model(a / b), mpz_class(x / y));
        EXPECT_EQ(model(a % b), mpz_class(x % y));
    }
}

TEST(PortableU128, OperatorsAtTheBoundariesMatchGmp) {
    const std::vector<w> values = boundary_values();
    for (const w a : values)
        for (const w b : values) check_pair(a, b);
}

TEST(PortableU128, OperatorsOnRandomValuesMatchGmp) {
    std::mt19937_64 rng{quadratic::seeded::seed_for(128)};
    const std::uint64_t n = quadratic::seeded::scaled(20000);
    for (std::uint64_t i = 0; i < n; ++i) {
        const w a = random_value(rng);
        // A divisor close to the dividend's width as often as a short one.
        const w b = rng() % 2 ? random_value(rng) : a >> static_cast<int>(rng() % 128);
        check_pair(a, b);
        if (::testing::Test::HasFailure()) return;
    }
}

TEST(PortableU128, ShiftsMatchGmp) {
    std::mt19937_64 rng{quadratic::seeded::seed_for(129)};
    std::vector<w> values = boundary_values();
    for (int i = 0; i < 20; ++i) values.push_back(random_value(rng));
    for (const w a : values)
        for (int n = 0; n < 128; ++n) {
            SCOPED_TRACE("a = " + hex(a) + ", n = " + std::to_string(n));
            EXPECT_EQ(model(a << n), wrap(model(a) << n));
            EXPECT_EQ(model(a >> n), mpz_class(model(a) >> n));
        }
}

TEST(PortableU128, ConversionsAndCompoundOperators) {
    struct row {
        const char* what;
        w got;
        const char* expected;  // hexadecimal
    };
    w up = ~w{0};
    ++up;
    w down = 0;
    --down;
    w decimal = 12345678901234567890u;
    decimal = decimal * 10 + 7u;  // the digit-by-digit reading of numerals
    const row rows[] = {
        {"-1 converts modulo 2^128", w{-1}, "ffffffffffffffffffffffffffffffff"},
        {"a negative 64-bit value too", w{std::int64_t{-2}}, "fffffffffffffffffffffffffffffffe"},
        {"the largest 64-bit value stays in the low half", w{~std::uint64_t{0}}, "ffffffffffffffff"},
        {"++ wraps to zero", up, "0"},
        {"-- wraps to all ones", down, "ffffffffffffffffffffffffffffffff"},
        {"x * 10 + digit past 64 bits", decimal, "6b14e9f812f366c3b"},
    };
    for (const row& r : rows) EXPECT_EQ(model(r.got).get_str(16), r.expected) << r.what;

    const w big = w::of(0x123456789abcdef0u, 0xfedcba9876543210u);
    EXPECT_EQ(static_cast<std::uint64_t>(big), 0xfedcba9876543210u) << "the low 64 bits";
    EXPECT_EQ(static_cast<std::uint32_t>(big), 0x76543210u) << "the low 32 bits";
    EXPECT_EQ(static_cast<std::uint64_t>(big >> 64), 0x123456789abcdef0u);
    EXPECT_TRUE(static_cast<bool>(w::of(1, 0))) << "a value with only high bits is nonzero";
    EXPECT_FALSE(static_cast<bool>(w{0}));
    EXPECT_EQ(model(big % 10), model(big) % 10) << "an int operand converts";

    w v = big;
    v /= 1000000000000000000u;
    v %= 1000u;
    EXPECT_EQ(model(v), model(big) / mpz_class("1000000000000000000") % 1000);
}

// The decimal path builds its powers of ten at compile time.
struct powers {
    w p[39];
    constexpr powers() : p() {
        p[0] = 1;
        for (int i = 1; i < 39; ++i) p[i] = p[i - 1] * 10;
    }
};
constexpr powers table{};
static_assert(table.p[38] == w::of(0x4b3b4ca85a86c47au, 0x098a224000000000u), "10^38");
static_assert(table.p[19] > table.p[18] && (w{1} << 64) - 1 == w::of(0, ~std::uint64_t{0}));

}  // namespace
