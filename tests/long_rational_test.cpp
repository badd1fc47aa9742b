// The rational layer's working for long values and its texts, against
// GMP's own rational arithmetic and mpz_get_str: values built from a small
// pool of long factors so that numerators and denominators share factors
// (the gcds that lowest terms need are then not 1), powers of two and five
// as decimal numerals give them, zeros, and a D of zero.
#include <gtest/gtest.h>
#include <mpfr.h>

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
using quadratic::number;
using quadratic::rational;

// At the default QUADRATIC_CASES.
#ifdef NDEBUG
const int rounds = static_cast<int>(quadratic::seeded::scaled(4000));
#else
const int rounds = static_cast<int>(quadratic::seeded::scaled(600));  // unoptimised and sanitised builds
#endif

std::string text(const mpq_class& q) { return q.get_str(); }

double nearest(const mpq_class& q) {
    mpfr_t x;
    mpfr_init2(x, 53);
    mpfr_set_q(x, q.get_mpq_t(), MPFR_RNDN);
    const double d = mpfr_get_d(x, MPFR_RNDN);
    mpfr_clear(x);
    return d;
}

mpz_class power(unsigned long base, unsigned long exponent) {
    mpz_class p;
    mpz_ui_pow_ui(p.get_mpz_t(), base, exponent);
    return p;
}

struct generator {
    std::mt19937_64 rng{quadratic::seeded::seed_for(51)};
    gmp_randclass bits{gmp_randinit_mt};
    std::vector<mpz_class> pool;

    generator() {
        bits.seed(quadratic::seeded::seed_for(52));
        for (int i = 0; i < 8; ++i) pool.push_back(bits.get_z_bits(64 * (1 + rng() % 20)) | 1);
        for (unsigned long p : {2ul, 3ul, 5ul, 7ul, 12ul}) pool.push_back(p);
        for (unsigned long k : {60ul, 64ul, 200ul}) {
            pool.push_back(power(2, k));
            pool.push_back(power(5, k));
            pool.push_back(power(10, k));
        }
    }

    mpz_class factors() {
        mpz_class z = 1;
        for (std::uint64_t n = rng() % 4; n > 0; --n) z *= pool[rng() % pool.size()];
        if (rng() % 3 == 0) z *= bits.get_z_bits(1 + rng() % 700) + 1;  // a factor of its own
        return z;
    }

    // Small primes to random powers.
    mpz_class smooth() {
        mpz_class z = 1;
        for (unsigned long p : {2ul, 3ul, 5ul, 7ul})
            if (rng() % 2) z *= power(p, rng() % 7);
        return z;
    }

    // Long factors of their own with small ones planted: the gcds of long
    // numbers are then short, and the working finds them from short hints.
    mpz_class planted() { return (bits.get_z_bits(64 * (4 + rng() % 12)) | 1) * smooth(); }

    mpq_class value(bool nonzero) {
        const bool plant = rng() % 2;
        mpq_class q(plant ? planted() : factors(), rng() % 5 == 0 ? mpz_class(1) : plant ? planted() : factors());
        if (!nonzero && rng() % 10 == 0) q = 0;
        if (sgn(q.get_num()) == 0 && nonzero) q = 3;
        q.canonicalize();
        if (rng() % 2) q = -q;
        return q;
    }
};

// The working step by step as written, in GMP's rationals, against
// long_working: D, √D through the double's shortest text, the roots.
TEST(LongRational, WholeWorkingMatchesGmpStepByStep) {
    generator g;
    int beyond = 0, zero = 0, positive = 0;
    for (int i = 0; i < rounds; ++i) {
        mpq_class p = g.value(true), q = g.value(false), r = g.value(false);
        switch (i % 8) {
            case 0:  // shared denominators
                r = mpq_class(r.get_num(), q.get_den() * g.factors());
                r.canonicalize();
                break;
            case 1:
                p = mpq_class(p.get_num(), q.get_den());
                p.canonicalize();
                break;
            case 2: {  // D = 0: b = 2·a·k, c = a·k²
                const mpq_class k = g.value(true);
                q = 2 * p * k;
                r = p * k * k;
                break;
            }
            case 3:  // a decimal numeral's shape: m / 10^n
                q = mpq_class(g.bits.get_z_bits(200 + g.rng() % 2000), power(10, 60 + g.rng() % 600));
                q.canonicalize();
                break;
            case 4:  // D beyond the doubles
                if (g.rng() % 2) q = mpq_class(power(10, 160 + g.rng() % 20));
                break;
            case 5:  // the same primes to other powers
                r = mpq_class(r.get_num(), q.get_den() * q.get_den() * q.get_den());
                r.canonicalize();
                break;
            case 6:
                p = mpq_class(p.get_num() * q.get_den(), r.get_den() * r.get_den());
                q = mpq_class(q.get_num(), q.get_den() * q.get_den());
                p.canonicalize(), q.canonicalize();
                break;
            default: {  // all three decimal numerals' shapes, twos and fives in the numerators
                mpq_class* parts[] = {&p, &q, &r};
                for (mpq_class* part : parts) {
                    const mpz_class m =
                        (g.bits.get_z_bits(1 + g.rng() % 900) + 1) * power(2, g.rng() % 90) * power(5, g.rng() % 90);
                    *part = mpq_class(g.rng() % 2 ? mpz_class(-m) : m, power(10, g.rng() % 400));
                    part->canonicalize();
                }
                break;
            }
        }
        // a and c as a long "p/q" may be read: not in lowest terms.
        rational a{p}, c{r};
        if (i % 3 != 2) {
            const mpz_class k = i % 2 ? g.factors() : g.smooth(), l = i % 2 ? g.factors() : g.smooth();
            a.value.get_num() *= k, a.value.get_den() *= k;
            c.value.get_num() *= l, c.value.get_den() *= l;
        }
        quadratic::solution got;
        const bool worked = long_working(a, rational{q}, c, got);
        const std::string trace = text(p) + " " + text(q) + " " + text(r);
        const mpq_class d = q * q - (4 * p) * r;
        const double dd = nearest(d);
        if (sgn(d) > 0 && std::isinf(dd)) {
            ASSERT_FALSE(worked) << trace;
            ++beyond;
            continue;
        }
        ASSERT_TRUE(worked) << trace;
        ASSERT_EQ(to_text(std::get<rational>(got.discr)), text(d)) << trace;
        std::vector<mpq_class> roots;
        if (sgn(d) > 0) {
            ++positive;
            const mpq_class s = read_rational(shortest_text(std::sqrt(dd))).value;
            ASSERT_TRUE(got.Dsqrt.has_value()) << trace;
            ASSERT_EQ(to_text(std::get<rational>(*got.Dsqrt)), text(s)) << trace;
            roots = {(-q + s) / (2 * p), (-q - s) / (2 * p)};
        } else if (sgn(d) == 0) {
            ++zero;
            ASSERT_TRUE(got.Dsqrt.has_value()) << trace;
            ASSERT_EQ(to_text(std::get<rational>(*got.Dsqrt)), "0") << trace;
            roots = {-q / (2 * p)};
        } else {
            ASSERT_FALSE(got.Dsqrt.has_value()) << trace;
        }
        ASSERT_EQ(got.Xs.size(), roots.size()) << trace;
        for (std::size_t k = 0; k < roots.size(); ++k)
            ASSERT_EQ(to_text(std::get<rational>(got.Xs[k])), text(roots[k])) << trace;
    }
    // Every branch was taken.
    EXPECT_GT(beyond, 0);
    EXPECT_GT(zero, 0);
    EXPECT_GT(positive, rounds / 4);
}

// A zero root of the long working is 0/1, whichever sign b and 2·a have
// (c = 0, √D = |b| exactly).
TEST(LongRational, ZeroRootIsCanonical) {
    const std::string long_a = std::string(40, '7') + "/" + std::string(41, '3');
    for (const char* a_sign : {"", "-"}) {
        for (const char* b : {"3", "-3", "1/8", "-1/8"}) {
            const std::string a = a_sign + long_a;
            SCOPED_TRACE(a + " " + b);
            quadratic::solution res;
            ASSERT_TRUE(long_working(read_rational(a), read_rational(b), read_rational("0"), res));
            ASSERT_EQ(res.Xs.size(), 2u);
            const auto& x = std::get<rational>(res.Xs[b[0] == '-' ? 1 : 0]).value;
            EXPECT_EQ(sgn(x.get_num()), 0);
            EXPECT_EQ(x.get_den(), 1);
            EXPECT_EQ(to_text(std::get<rational>(res.Xs[b[0] == '-' ? 1 : 0])), "0");
        }
    }
}

// Read as written, a long "p/q" keeps its factors; one that fits machine
// words is reduced all the same.
TEST(LongRational, ReadingAsWritten) {
    const struct {
        const char *in, *as_written;
    } rows[] = {
        {"60000000000000000000000/40000000000000000000000", "60000000000000000000000/40000000000000000000000"},
        {"-6/40000000000000000000000", "-6/40000000000000000000000"},
        {"0/40000000000000000000000", "0/40000000000000000000000"},
        {"0000000000000000000006/4", "3/2"},
        {"18446744073709551616/4", "18446744073709551616/4"},  // 2^64: two limbs
        {"18446744073709551614/4", "9223372036854775807/2"},
        {"6/4", "3/2"},
        {"0.50000000000000000000000", "1/2"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.in);
        rational x;
        ASSERT_EQ(try_read_rational(x, r.in, true), read_outcome::read);
        EXPECT_EQ(x.value.get_str(), r.as_written);
        mpq_class reduced = x.value;
        reduced.canonicalize();
        EXPECT_EQ(to_text(read_rational(r.in)), text(reduced));
    }
}

// Integers with runs of trailing decimal zeros are written as the digits
// before the run and the run of zeros; any shape of 2^i·5^j around the
// 64-bit threshold must give mpz_get_str's text.
TEST(LongRational, TextOfTrailingZerosMatchesGmp) {
    gmp_randclass bits(gmp_randinit_mt);
    bits.seed(quadratic::seeded::seed_for(53));
    const unsigned long exponents[] = {0, 1, 63, 64, 65, 100, 127, 128, 129, 500};
    for (unsigned long i : exponents) {
        for (unsigned long j : exponents) {
            for (const mpz_class& u : {mpz_class(1), mpz_class(3), mpz_class(bits.get_z_bits(300) * 7 + 1),
                                       mpz_class(power(5, 70) * 3), mpz_class(power(2, 70) * 3)}) {
                const mpz_class z = u * power(2, i) * power(5, j);
                for (const mpq_class& q : {mpq_class(z), mpq_class(-z), mpq_class(7, z), mpq_class(-3, z)}) {
                    mpq_class c = q;
                    c.canonicalize();
                    ASSERT_EQ(to_text(rational{c}), text(c)) << "2^" << i << " 5^" << j;
                }
            }
        }
    }
}

}  // namespace
