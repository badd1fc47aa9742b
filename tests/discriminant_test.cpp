// discriminant on the cases that pin down the order of operations, the
// exponents kept by the decimal arithmetic and the failures.
#include <gmpxx.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "api/solve.hpp"
#include "api/texts.hpp"
#include "dec/small_working.hpp"
#include "frc/rational.hpp"
#include "quadratic/solver.hpp"
#include "seeded.hpp"

namespace {

using quadratic::Dec;
using quadratic::Frc;

struct solved {
    std::string d, dsqrt;  // dsqrt "" when empty
    std::vector<std::string> xs;
};

solved solve(const char* a, const char* b, const char* c, quadratic::kind k) {
    const auto res = std::get<quadratic::solution>(quadratic::discriminant(a, b, c, k, true));
    solved s{quadratic::to_string(res.discr), res.Dsqrt ? quadratic::to_string(*res.Dsqrt) : "", {}};
    for (const auto& x : res.Xs) s.xs.push_back(quadratic::to_string(x));
    return s;
}

struct case_row {
    const char *a, *b, *c;
    quadratic::kind k;
    solved want;
    const char* why;
};

TEST(Discriminant, WorkingAsTheFormulaGivesIt) {
    const case_row rows[] = {
        {"1", "-5", "6", Dec, {"1", "1.0", {"3.0", "2.0"}}, "sqrt read from the text 1.0 keeps its exponent"},
        {"1", "-11", "10", Dec, {"81", "9.0", {"10.0", "1.0"}}, "roots in formula order"},
        {"1", "2", "1", Dec, {"0", "0", {"-1"}}, "zero D reads the text 0"},
        {"1", "0", "0", Dec, {"0", "0", {"0"}}, "negating zero gives +0"},
        {"1", "0", "1", Dec, {"-4", "", {}}, "negative D: no sqrt, no roots"},
        {"-1", "0", "4", Dec, {"16", "4.0", {"-2.0", "2.0"}}, "negative a puts the smaller root first"},
        {"1", "1.50", "0", Dec, {"2.2500", "1.5", {"0.00", "-1.50"}}, "exponents kept through b*b"},
        {"2", "-4", "-6", Frc, {"64", "8", {"3", "-1"}}, "rational perfect square"},
        {"1/2", "-3/2", "1", Frc, {"1/4", "1/2", {"2", "1"}}, "fractions"},
        {"1", "-5", "6", Frc, {"1", "1", {"3", "2"}}, "sqrt text 1.0 is the rational 1"},
        {"1", "1", "1", Frc, {"-3", "", {}}, "no real roots"},
        {"1.0", "2", "1", Dec, {"0.0", "0", {"-1"}}, "D keeps the exponent of 4*1.0"},
        {"1",
         "-3",
         "1",
         Dec,
         {"5", "2.23606797749979", {"2.618033988749895", "0.381966011250105"}},
         "sqrt of 5 from a double"},
        {"1",
         "123456789012345678901234567890",
         "0",
         Dec,
         {"1.524157875323883675049535156E+58",
          "1.2345678901234568E+29",
          {"5.4938271605E+11", "-1.234567890123456794506172840E+29"}},
         "coefficients beyond 28 digits are read whole; D rounds"},
        {"1E+6",
         "0",
         "-1E-1000",
         Dec,
         {"4E-994", "0", {"0.000000", "0.000000"}},
         "sqrt of a tiny D is the double zero"},
        // (4·a)·c, not 4·(a·c): 4·a rounds to 1.333…333 (27 threes) first,
        // where a·c would be 0.999…9 and 4 times it round to 4.000….
        {"0.3333333333333333333333333333",
         "0",
         "-3",
         Dec,
         {"3.999999999999999999999999999", "2.0", {"3.000000000000000000000000000", "-3.000000000000000000000000000"}},
         "4·a is rounded before it meets c"},
        // (4·a)·c = 3 × c from c's leading 40 digits: the bounds' leading
        // digits differ only because the upper one less one lands exactly on
        // the next power of ten at the cut, so more digits are taken.
        {"0.75",
         "0",
         "-16666666666666666666666666671666666666667777777777",
         Dec,
         {"5.000000000000000000000000002E+49",
          "7.071067811865476E+24",
          {"4714045207910317333333333.333", "-4714045207910317333333333.333"}},
         "a long c's product bound on a power of ten"},
        // b² is the standard's power: a zero b squares to 0, exponent 0.
        {"1", "0.0", "-4", Dec, {"16", "4.0", {"2.0", "-2.0"}}, "b = 0.0"},
        {"2", "0e-5", "-8", Dec, {"64", "8.0", {"2.00000", "-2.00000"}}, "b = 0e-5"},
        {"1", "0.00", "0", Dec, {"0", "0", {"0.00"}}, "b = 0.00"},
        {"30", "0.0", "15", Dec, {"-1800", "", {}}, "b = 0.0, no roots"},
        {"-3.0", "0.00", "0", Dec, {"0.0", "0", {"-0.0"}}, "b = 0.00, (4·a)·c = -0.0"},
        {"-1", "0E+5", "0E+5", Dec, {"0", "0", {"-0E+5"}}, "b = 0E+5"},
        {"1", "0.50", "0", Dec, {"0.2500", "0.5", {"0.00", "-0.50"}}, "a nonzero b squares as b × b"},
        // √D's shortest text in the exponent form: its value as the text reads.
        {"1", "0", "-0.000000000025", Dec, {"1.00E-10", "0.00001", {"0.000005", "-0.000005"}}, "√D of 1e-05"},
        {"1", "0", "-0.000000000025", Frc, {"1/10000000000", "1/100000", {"1/200000", "-1/200000"}}, "√D of 1e-05"},
        {"1",
         "0",
         "-5e-16",
         Dec,
         {"2.0E-15", "4.4721359549995796E-8", {"2.2360679774997898E-8", "-2.2360679774997898E-8"}},
         "√D of 24 decimals"},
        {"1",
         "0",
         "-5e-16",
         Frc,
         {"1/500000000000000",
          "11180339887498949/250000000000000000000000",
          {"11180339887498949/500000000000000000000000", "-11180339887498949/500000000000000000000000"}},
         "√D of 24 decimals"},
        {"1", "0", "-1e14", Dec, {"400000000000000", "20000000.0", {"10000000.0", "-10000000.0"}}, "integral √D"},
        {"1", "0", "-1e14", Frc, {"400000000000000", "20000000", {"10000000", "-10000000"}}, "integral √D"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(std::string(r.a) + " " + r.b + " " + r.c + ": " + r.why);
        const solved got = solve(r.a, r.b, r.c, r.k);
        EXPECT_EQ(got.d, r.want.d);
        EXPECT_EQ(got.dsqrt, r.want.dsqrt);
        EXPECT_EQ(got.xs, r.want.xs);
    }
}

// √D is the square root rounded once to the nearest double. These D are
// ones whose root, taken in x87's extended format (32-bit x86) and rounded
// again to a double, lands on the neighbouring double instead.
TEST(Discriminant, SquareRootIsRoundedOnceToTheNearestDouble) {
    const struct {
        const char *d, *sqrt_d;
    } rows[] = {
        {"43121423665", "207656.98559162414"},   // extended-then-double: …416
        {"25957650384", "161113.78086309068"},   // …065
        {"74743165052", "273391.96230321034"},   // …04
        {"1617321.1212", "1271.739407740438"},   // …4379
        {"96493084461", "310633.36018689297"},   // …3
        {"8605090.3403", "2933.4434271517835"},  // …783
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.d);
        const std::string minus_d = std::string("-") + r.d;
        const solved dec = solve("0.25", "0", minus_d.c_str(), Dec);
        EXPECT_EQ(dec.dsqrt, r.sqrt_d);
        const solved frc = solve("1/4", "0", minus_d.c_str(), Frc);
        EXPECT_EQ(frc.dsqrt, quadratic::to_string(quadratic::read_number(r.sqrt_d, Frc)));
    }
}

TEST(Discriminant, RationalRootsAreHalvesOfTheDoublesText) {
    // sqrt(8) = 2.8284271247461903 as a double's shortest text.
    const solved s = solve("1", "0", "-2", Frc);
    EXPECT_EQ(s.d, "8");
    EXPECT_EQ(s.dsqrt, "28284271247461903/10000000000000000");
    EXPECT_EQ(s.xs, (std::vector<std::string>{"28284271247461903/20000000000000000",
                                              "-28284271247461903/20000000000000000"}));
}

TEST(Discriminant, FullOutputOffGivesTheRootsAlone) {
    const auto r = std::get<quadratic::roots>(quadratic::discriminant("1", "-5", "6"));
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(quadratic::to_string(r[0]), "3.0");
    EXPECT_EQ(quadratic::to_string(r[1]), "2.0");
}

TEST(Discriminant, NumbersOfTheKindAreTakenUnchanged) {
    const quadratic::number a = quadratic::read_number("1.00", Dec);
    const quadratic::number b = quadratic::read_number("-3/2", Frc);
    const solved s = [&] {
        const auto res = std::get<quadratic::solution>(quadratic::discriminant(a, "0", "-1", Dec, true));
        return solved{quadratic::to_string(res.discr), "", {}};
    }();
    EXPECT_EQ(s.d, "4.00");
    const auto res = std::get<quadratic::solution>(quadratic::discriminant("1", b, "0", Frc, true));
    EXPECT_EQ(quadratic::to_string(res.discr), "9/4");
}

struct failing_row {
    const char *a, *b, *c;
    quadratic::kind k;
    quadratic::failure want;
    const char* why;
};

TEST(Discriminant, Failures) {
    using F = quadratic::failure;
    const failing_row rows[] = {
        // A zero 2·a fails at the first division by it: in Dec 0/0 is an
        // invalid operation, any other dividend a division by zero.
        {"0", "1", "1", Dec, F::invalid_operation, "(-1 + 1.0) / 0 = 0.0 / 0"},
        {"0", "0", "1", Dec, F::invalid_operation, "D = 0: -0 / 0 is 0 / 0"},
        {"0", "0", "0", Dec, F::invalid_operation, "D = 0: 0 / 0"},
        {"0", "-1", "1", Dec, F::division_by_zero, "(1 + 1.0) / 0"},
        {"0", "1E+200", "1", Dec, F::division_by_zero, "(-1E+200 + Infinity) / 0 is no infinite root"},
        {"0", "1", "1", Frc, F::division_by_zero, "in Frc every zero 2·a"},
        {"0", "0", "0", Frc, F::division_by_zero, "in Frc every zero 2·a, 0 / 0 too"},
        {"0", "-1", "1", Frc, F::division_by_zero, "in Frc every zero 2·a"},
        {"0/7", "1/3", "0", Frc, F::division_by_zero, "in Frc every zero 2·a"},
        {"-0/1", "1E+150", "1", Frc, F::division_by_zero, "D = 1E+300 is a double: the division fails"},
        {"0/40000000000000000000000", "-1", "1/3", Frc, F::division_by_zero, "a zero read as written"},
        {"0", "1E+200", "1", Frc, F::beyond_double, "D = b² beyond the doubles fails before the division"},
        {"0/40000000000000000000000", "-1E+200", "1/3", Frc, F::beyond_double, "the same, a read as written"},
        {"abc", "1", "1", Dec, F::unreadable, "text"},
        {"1", "1", "x", Frc, F::unreadable, "text"},
        {"1", "3/-4", "1", Frc, F::unreadable, "signed denominator"},
        {"1", "1/0", "1", Frc, F::unreadable, "zero denominator"},
        {"inf", "1", "1", Frc, F::unreadable, "no infinities among rationals"},
        {"NaN", "1", "1", Dec, F::invalid_operation, "quiet NaN fails in the comparison"},
        {"1", "sNaN", "1", Dec, F::invalid_operation, "signalling NaN fails in its first operation"},
        {"Infinity", "0", "0", Dec, F::invalid_operation, "infinity times zero"},
        {"1", "Infinity", "Infinity", Dec, F::invalid_operation, "infinity minus infinity"},
        {"1", "1E+999998", "0", Dec, F::overflow, "b*b beyond the exponent range"},
        {"1", "1E+200", "0", Frc, F::beyond_double, "D beyond the range of doubles"},
        {"1", "1E+1000000000", "0", Dec, F::overflow, "b*b of an exponent beyond the reading range"},
        {"1E+1000000000", "1", "1", Dec, F::overflow, "4*a of an exponent beyond the reading range"},
        {"1", "1", "1E+1000000000", Dec, F::overflow, "(4*a)*c of an exponent beyond the reading range"},
        {"1", "1", "-12345678901234567890E+12345678901234567890", Dec, F::overflow, "a twenty-digit exponent"},
        {"1", "1E+1000000000000", "1", Frc, F::unreadable, "a nonzero rational beyond a field's digits"},
        {"1", "1E+4194304", "0", Frc, F::unreadable, "an integer of one digit more than a field holds"},
        {"1", "1", "-1E-4194305", Frc, F::unreadable, "a power of ten under it one digit longer than that"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(std::string(r.a) + " " + r.b + " " + r.c + ": " + r.why);
        try {
            quadratic::discriminant(r.a, r.b, r.c, r.k, true);
            ADD_FAILURE() << "no failure";
        } catch (const quadratic::error& e) {
            EXPECT_EQ(e.what_failed, r.want) << e.what();
            const std::string what = e.what();
            EXPECT_FALSE(what.empty());
            EXPECT_EQ(what.find('\n'), std::string::npos);
            if (std::string(r.a).rfind("0", 0) == 0 && r.want != F::beyond_double) {
                EXPECT_NE(what.find("2·a"), std::string::npos) << "names the zero 2·a";
            }
        }
    }
}

TEST(Discriminant, DecimalBeyondDoublesIsNoFailure) {
    // D = 1E+400 is infinite as a double: the sqrt is Infinity and the roots
    // follow the arithmetic.
    const solved s = solve("1", "1E+200", "0", Dec);
    EXPECT_EQ(s.d, "1.000000000000000000000000000E+400");  // 1E+400 - 0 aligns to exponent 0, then rounds
    EXPECT_EQ(s.dsqrt, "Infinity");
    EXPECT_EQ(s.xs, (std::vector<std::string>{"Infinity", "-Infinity"}));
}

// Exponents beyond the reading range are held at its edge, where every
// step gives the result the exact value gives.
TEST(Discriminant, DecimalExponentsBeyondTheReadingRange) {
    const case_row rows[] = {
        // 4·a·c = 4E-1000000000 underflows to 0E-1000026; 1 − that is 1 at
        // exponent -1000026, rounded to 28 digits.
        {"1", "1", "1E-1000000000", Dec, {"1.000000000000000000000000000", "1.0", {"0.0", "-1.0"}}, "c far below"},
        {"1",
         "1",
         "1E-12345678901234567890",
         Dec,
         {"1.000000000000000000000000000", "1.0", {"0.0", "-1.0"}},
         "twenty exponent digits"},
        // b² of a zero is 0; −b is 0E+999999 (clamped), which adds to √D as 0.
        {"1", "0E+1000000000", "-1", Dec, {"4", "2.0", {"1.0", "-1.0"}}, "a zero b far above"},
        // b² = 1E-2000000000 underflows to 0E-1000026, and so does −b.
        {"1", "1E-1000000000", "0", Dec, {"0E-1000026", "0", {"-0E-1000026"}}, "b far below"},
        {"1", "1E-1000000000000000000", "1", Dec, {"-4.000000000000000000000000000", "", {}}, "b² underflows, D < 0"},
        // Long coefficients, which the working rounds from their leading digits.
        {"1",
         "1234567890123456789012345678901234567890E-1000000040",
         "0",
         Dec,
         {"0E-1000026", "0", {"-0E-1000026"}},
         "a long b far below"},
        {"1",
         "-1234567890123456789012345678901234567890E-1000000040",
         "-1",
         Dec,
         {"4.000000000000000000000000000", "2.0", {"1.000000000000000000000000000", "-1.000000000000000000000000000"}},
         "a long negative b far below"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(std::string(r.a) + " " + r.b + " " + r.c + ": " + r.why);
        const solved s = solve(r.a, r.b, r.c, r.k);
        EXPECT_EQ(s.d, r.want.d);
        EXPECT_EQ(s.dsqrt, r.want.dsqrt);
        EXPECT_EQ(s.xs, r.want.xs);
        // The same coefficients as numbers, read with their exponents as
        // written, solve alike: the working takes them as it takes the texts.
        const quadratic::number a = quadratic::read_number(r.a, r.k), b = quadratic::read_number(r.b, r.k),
                                c = quadratic::read_number(r.c, r.k);
        const auto res = std::get<quadratic::solution>(quadratic::discriminant(a, b, c, r.k, true));
        EXPECT_EQ(quadratic::to_string(res.discr), r.want.d);
        EXPECT_EQ(res.Dsqrt ? quadratic::to_string(*res.Dsqrt) : "", r.want.dsqrt);
        std::vector<std::string> xs;
        for (const auto& x : res.Xs) xs.push_back(quadratic::to_string(x));
        EXPECT_EQ(xs, r.want.xs);
    }
    // A number read as written fails as its text does.
    for (const char* b : {"1E+1000000000", "-7.5E+12345678901234567890123"}) {
        SCOPED_TRACE(b);
        try {
            quadratic::discriminant("1", quadratic::read_number(b, Dec), "1", Dec, true);
            ADD_FAILURE() << "no failure";
        } catch (const quadratic::error& e) {
            EXPECT_EQ(e.what_failed, quadratic::failure::overflow) << e.what();
        }
    }
}

// The library's numbers are those written: read_number, to_string, display
// and to_multipliers give back the exponent as written, however long, and
// the text reads again as the same number; copies and moves keep it.
TEST(Discriminant, NumbersKeepTheirExponentsAsWritten) {
    const struct {
        const char *in, *text;
    } rows[] = {
        {"1E+2000000000", "1E+2000000000"},                                           // ten digits
        {"-12.5E+1000000005", "-1.25E+1000000006"},                                   // the adjusted exponent
        {"3.25e-1234567890123456789", "3.25E-1234567890123456789"},                   // nineteen digits
        {"1e9999999999999999999", "1E+9999999999999999999"},                          // nineteen, beyond int64
        {"1e99999999999999999999", "1E+99999999999999999999"},                        // twenty
        {"-0.00120e+1234567890123456789012345", "-1.20E+1234567890123456789012342"},  // twenty-five
        {"7E-0001234567890123456789012345", "7E-1234567890123456789012345"},          // leading zeros of the exponent
        {"0e-1234567890123456789012345", "0E-1234567890123456789012345"},
        {"-0.000E+1000001000", "-0E+1000000997"},
        {"1E-1000000000", "1E-1000000000"},    // the first adjusted exponent beyond, below
        {"10E+999999999", "1.0E+1000000000"},  // and above
        {"1E+999999999", "1E+999999999"},      // the edge, within decNumber's range
        {"1234567890123456789012345678901234567890e+1234567890123",
         "1.234567890123456789012345678901234567890E+1234567890162"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.in);
        const quadratic::number n = quadratic::read_number(r.in, Dec);
        EXPECT_EQ(quadratic::to_string(n), r.text);
        EXPECT_EQ(quadratic::display(n), r.text);  // exponent form: nothing to trim
        EXPECT_EQ(quadratic::to_string(quadratic::read_number(r.text, Dec)), r.text);
        quadratic::number copy = n;
        EXPECT_EQ(quadratic::to_string(copy), r.text);
        quadratic::number assigned = quadratic::read_number("1.5", Dec);
        assigned = copy;
        const quadratic::number moved = std::move(copy);
        // Moved onto a decimal that holds its digits on the heap.
        quadratic::number onto = quadratic::read_number(std::string(100, '7'), Dec);
        onto = quadratic::read_number(r.in, Dec);
        EXPECT_EQ(quadratic::to_string(onto), r.text);
        EXPECT_EQ(quadratic::to_string(assigned), r.text);
        EXPECT_EQ(quadratic::to_string(moved), r.text);
        EXPECT_EQ(quadratic::to_multipliers(n, {quadratic::read_number("2", Dec)}), std::string(r.text) + "(x - 2)^2");
        quadratic::solution record{n, std::nullopt, {}};
        EXPECT_EQ(quadratic::to_string(record.discr), r.text);
    }
}

// Frc: a zero is zero whatever its exponent; a nonzero value is refused
// only when its integer, or the power of ten under it, would have more
// digits than a field of the console holds (4194304).
TEST(Discriminant, RationalExponentsAreBoundByTheNumberTheyMake) {
    for (const char* zero : {"0e99999999999999999999", "-0.000e+1000001", "0E-5000000", "000.000e-1", "0.0e4194305"}) {
        SCOPED_TRACE(zero);
        EXPECT_EQ(quadratic::to_string(quadratic::read_number(zero, Frc)), "0");
    }
    const struct {
        const char* in;
        bool read;
        int sign;
        long power;  // the value is sign · 10^power
    } rows[] = {
        {"1e4194303", true, 1, 4194303},      // an integer of a field's digits
        {"1e4194304", false, 0, 0},           // one more
        {"0.1e4194304", true, 1, 4194303},    // the point counts as written
        {"10e4194303", false, 0, 0},          // a trailing zero is a digit
        {"0010e4194302", true, 1, 4194303},   // leading zeros are not
        {"-1e-4194304", true, -1, -4194304},  // 1/10^4194304: a power of ten of a field's zeros
        {"1e-4194305", false, 0, 0},
        {"5e-4194305", false, 0, 0},  // refused before any reduction
        {"1e-1000001", true, 1, -1000001},
        {"1e99999999999999999999", false, 0, 0},
        {"1e-99999999999999999999", false, 0, 0},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.in);
        try {
            const quadratic::number n = quadratic::read_number(r.in, Frc);
            ASSERT_TRUE(r.read);
            mpz_class power;
            mpz_ui_pow_ui(power.get_mpz_t(), 10, static_cast<unsigned long>(r.power < 0 ? -r.power : r.power));
            const mpq_class want = r.power < 0 ? mpq_class(r.sign, power) : mpq_class(r.sign * power);
            EXPECT_TRUE(std::get<quadratic::rational>(n).value == want);
        } catch (const quadratic::error& e) {
            EXPECT_FALSE(r.read) << e.what();
            EXPECT_EQ(e.what_failed, quadratic::failure::unreadable);
            EXPECT_EQ(std::string(e.what()), "Число «" + std::string(r.in) +
                                                 "» завелике для звичайних дробів: його чисельник чи знаменник мав би "
                                                 "понад 4194304 цифр");
        }
    }
    // A zero with an exponent far beyond solves as zero: 1·x² + 5·x + 0.
    const solved s = solve("1", "5", "-0.000e+1000001", Frc);
    EXPECT_EQ(s.xs, (std::vector<std::string>{"0", "-5"}));
}

// a is read before b, b before c: the first unreadable one is named.
TEST(Discriminant, AReadingFailureNamesTheFirstUnreadableCoefficient) {
    const struct {
        const char *a, *b, *c;
        quadratic::kind k;
        const char* named;
    } rows[] = {
        {"a?", "b?", "c?", Dec, "«a?»"},
        {"1", "b?", "c?", Dec, "«b?»"},
        {"1", "2", "c?", Dec, "«c?»"},
        {"a?", "b?", "c?", Frc, "«a?»"},
        {"1", "b?", "c?", Frc, "«b?»"},
        {"1", "2", "c?", Frc, "«c?»"},
        {"0", "1/0", "c?", Frc, "«1/0»"},  // a zero a does not stop the reading of b
        {"1", "2", "1E+4194304", Frc, "«1E+4194304»"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(std::string(r.a) + " " + r.b + " " + r.c);
        try {
            quadratic::discriminant(r.a, r.b, r.c, r.k, true);
            ADD_FAILURE() << "no failure";
        } catch (const quadratic::error& e) {
            EXPECT_EQ(e.what_failed, quadratic::failure::unreadable);
            EXPECT_NE(std::string(e.what()).find(r.named), std::string::npos) << e.what();
        }
    }
}

// The console's path gives back, without a throw, the very failure that
// discriminant throws: its kind and its description, for every kind of
// failure and for coefficients as texts and as numbers of the other kind;
// and on success the record that discriminant returns.
TEST(Discriminant, TheNonThrowingPathGivesTheSameFailure) {
    const quadratic::number half = quadratic::read_number("1/2", Frc), inf = quadratic::read_number("Infinity", Dec),
                            far = quadratic::read_number("1E+1000000000", Dec);
    const struct {
        quadratic::coefficient a, b, c;
        quadratic::kind k;
        const char* why;
    } rows[] = {
        {"1", "-5", "6", Dec, "solved"},
        {"1/2", "-3/2", "1", Frc, "solved"},
        {"x", "1", "1", Dec, "a unreadable"},
        {"1", "1.2.3", "1", Dec, "b unreadable"},
        {"1", "1", "", Frc, "c empty"},
        {"1", "1/0", "1", Frc, "zero denominator"},
        {"1", "1", "1e4194304", Frc, "too large for fractions"},
        {"0", "1", "1", Dec, "division by zero"},
        {"0", "0", "0", Dec, "0/0"},
        {"0", "1", "1", Frc, "division by zero, Frc"},
        {"NaN", "1", "1", Dec, "invalid operation"},
        {"1", "1E+999998", "0", Dec, "overflow"},
        {"1", "1E+200", "0", Frc, "beyond double"},
        {"1", half, "0", Dec, "a rational number in Dec: its text does not read"},
        {"1", inf, "0", Frc, "a decimal number in Frc: its text does not read"},
        {far, "1", "1", Dec, "a number kept as written"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.why);
        quadratic::solution res;
        const std::optional<quadratic::error> got = quadratic::detail::solve_into(r.a, r.b, r.c, r.k, res);
        try {
            const auto want = std::get<quadratic::solution>(quadratic::discriminant(r.a, r.b, r.c, r.k, true));
            ASSERT_FALSE(got.has_value()) << got->what();
            EXPECT_EQ(quadratic::to_string(res.discr), quadratic::to_string(want.discr));
            ASSERT_EQ(res.Xs.size(), want.Xs.size());
            for (std::size_t i = 0; i < want.Xs.size(); ++i)
                EXPECT_EQ(quadratic::to_string(res.Xs[i]), quadratic::to_string(want.Xs[i]));
        } catch (const quadratic::error& e) {
            ASSERT_TRUE(got.has_value()) << e.what();
            EXPECT_EQ(got->what_failed, e.what_failed);
            EXPECT_STREQ(got->what(), e.what());
        }
    }
}

}  // namespace

namespace {

// Everything a record shows: the kinds of its values and the console's answer.
std::string shown(const quadratic::solution& res) {
    std::string out;
    out += quadratic::kind_of(res.discr) == Dec ? "Dec" : "Frc";
    if (res.Dsqrt) out += quadratic::kind_of(*res.Dsqrt) == Dec ? " Dec" : " Frc";
    for (const auto& x : res.Xs) out += quadratic::kind_of(x) == Dec ? " Dec" : " Frc";
    quadratic::append_answer(out, res, "2");
    return out;
}

}  // namespace

// The console solves line after line into one record. Whatever the
// previous line left in it (two roots, none, values of the other kind,
// long values, a failure's leftovers), the next line's record is the one
// discriminant gives on a fresh record in a fresh thread; so is every
// coefficient read into the values kept from the previous line.
TEST(Discriminant, OneRecordLineAfterLine) {
    const std::string long_a = "1234567890123456789012345678901234567890";
    const std::string long_ratio = long_a + "/7", long_decimal = long_a + ".5";
    const quadratic::number third = quadratic::read_number("1/3", Frc);
    const struct {
        quadratic::coefficient a, b, c;
        quadratic::kind k;
    } lines[] = {
        {"1", "-5", "6", Frc},     {"1", "0", "1", Frc},   // no roots after two
        {"1", "2", "1", Frc},                              // one root
        {"1", "-5", "6", Frc},     {"1", "-2", "1", Frc},  // one root after two
        {"1", "-5", "6", Frc},     {"1/3", "1", "-1", Frc},
        {"2", "1", "-1", Frc},                             // a denominator of 1 after one of 3
        {"2", "-3.5", "1/4", Frc}, {"1", "-5", "6", Dec},  // the other kind in every place
        {"1", "-4", "4", Dec},     {"1", "1", "1", Dec},
        {"1", "-5", "6", Dec},     {"3", "1/7", "-2", Frc},
        {long_a, "1", "-1", Frc},  // the long working, then short values again
        {"1", "-3", "2", Frc},     {"5", long_ratio, "-1", Frc},
        {"0.5", "-3", "2", Frc},   {"0", "1", "1", Frc},  // failures, then lines that solve
        {"1", "-7", "12", Frc},    {"1", "1E+999998", "0", Dec},
        {"1", "1", "-2", Dec},     {"1", "1", "1/0", Frc},
        {"1", "5", "4", Frc},      {third, "1", "-1", Frc},
        {"1", "1", "-1", Frc},     {long_decimal, "-3.25", "1e-30", Dec},  // heap-held decimals, then short ones
        {"2", "-3", "1", Dec},     {"1", "0", "-2", Dec},
        {"-1", "0", "2", Frc},     {"4", "-4", "1", Dec},
        {"4", "-4", "1", Frc},
    };
    quadratic::solution res;
    for (const auto& l : lines) {
        SCOPED_TRACE(&l - lines);
        const std::optional<quadratic::error> got = quadratic::detail::solve_into(l.a, l.b, l.c, l.k, res);
        // The reference in a thread of its own, which starts with nothing
        // kept from earlier lines.
        std::string want;
        std::optional<quadratic::error> failed;
        std::thread([&] {
            try {
                want = shown(std::get<quadratic::solution>(quadratic::discriminant(l.a, l.b, l.c, l.k, true)));
            } catch (const quadratic::error& e) {
                failed = e;
            }
        }).join();
        if (!failed) {
            ASSERT_FALSE(got.has_value()) << got->what();
            EXPECT_EQ(shown(res), want);
        } else {
            ASSERT_TRUE(got.has_value()) << failed->what();
            EXPECT_EQ(got->what_failed, failed->what_failed);
            EXPECT_STREQ(got->what(), failed->what());
        }
    }
}

namespace {

// The console's answer to one line through the library's public functions:
// discriminant's record and append_answer, or the failure discriminant throws.
struct answered {
    std::string text;
    std::optional<quadratic::error> failed;
};
answered public_answer(const std::string& a, const std::string& b, const std::string& c, quadratic::kind k,
                       const std::string& var) {
    answered r{"prefix", std::nullopt};
    try {
        const auto res = std::get<quadratic::solution>(quadratic::discriminant(a, b, c, k, true));
        quadratic::append_answer(r.text, res, a, var);
    } catch (const quadratic::error& e) {
        r.failed = e;
    }
    return r;
}

void expect_same_answer(const std::string& a, const std::string& b, const std::string& c, quadratic::kind k,
                        const std::string& var, quadratic::solution& res) {
    const answered want = public_answer(a, b, c, k, var);
    // The Frc coefficients' storage, kept from line to line as the console keeps it.
    static quadratic::rational held[3];
    std::string got = "prefix";
    const std::optional<quadratic::error> failed = quadratic::detail::answer_into(a, b, c, k, res, got, var, held);
    if (want.failed) {
        ASSERT_TRUE(failed.has_value()) << got;
        EXPECT_EQ(failed->what_failed, want.failed->what_failed);
        EXPECT_STREQ(failed->what(), want.failed->what());
        EXPECT_EQ(got, "prefix") << "a failing line appends nothing";
    } else {
        ASSERT_FALSE(failed.has_value()) << failed->what();
        EXPECT_EQ(got, want.text);
    }
}

}  // namespace

// The console's answer, written from the values of the working on small
// decimals where it took the line, is the one the public functions give:
// every text form of those values (plain, with leading zeros, exponent
// form, coefficients past 19 digits), the signs that pick the factors,
// the fallbacks (a long variable, lines the small working leaves) and the
// failures, line after line into one record as the console solves them.
TEST(Discriminant, TheAnswerFromTheWorkingIsThePublicOne) {
    const std::string var64(64, 'v'), var65(65, 'v'), a64 = std::string(63, '0') + "2";
    const std::string long_a = "1." + std::string(70, '0') + "1";
    const struct {
        std::string a, b, c;
        quadratic::kind k;
        std::string var;
        const char* why;
    } rows[] = {
        {"1", "-5", "6", Dec, "x", "integral √D: both roots positive"},
        {"-1", "5", "-6", Dec, "x", "a of -1 is a minus sign"},
        {"+1", "-5", "6", Dec, "t", "a as typed"},
        {"2", "5", "2", Dec, "x", "both roots negative"},
        {"-1", "0", "4", Dec, "x", "a negative root first"},
        {"3", "-7", "1", Dec, "x", "roots of 28 digits"},
        {"1", "0", "-2", Dec, "y", "±√2 to 28 digits"},
        {"7", "3", "-11", Dec, "x", "28 digits either sign"},
        {"1", "1.50", "0", Dec, "x", "a zero root 0.00 beside -1.50"},
        {"-3.0", "0.00", "0", Dec, "x", "one root -0.0: no factor's sign"},
        {"1", "0", "0", Dec, "x", "one root 0"},
        {"1", "2", "1", Dec, "x", "one negative root"},
        {"1", "-4", "4", Dec, "змінна", "one positive root, a variable of two-byte letters"},
        {"1", "1", "1", Dec, "x", "no root"},
        {"1", "-2E+5", "1E+10", Dec, "x", "exponent forms: D = 0E+10"},
        {"1E-7", "1", "0", Dec, "x", "a root in the exponent form"},
        {"1", "0", "-1e14", Dec, "x", "integral √D of eight digits"},
        {"1", "0", "-0.000000000025", Dec, "x", "√D 0.00001, six places"},
        {"1", "0", "-5e-16", Dec, "x", "√D in the exponent form"},
        {"0.3333333333333333333333333333", "0", "-3", Dec, "x", "a of 28 digits"},
        {"123456789012345678901234567890123456", "1", "-1", Dec, "x", "a of 36 digits"},
        {"1", "1234567890123456789", "1", Dec, "x", "b² of 37 digits, rounded"},
        {"2", "12345678901234567.25", "-3", Dec, "x", "D past 19 digits"},
        {"1", "-0.0001", "0.000000001", Dec, "x", "roots of many places"},
        {"5", "-19.3", "-45", Dec, "x", "a typical line"},
        {a64, "-5", "3", Dec, "x", "a of 64 bytes, as typed"},
        {"1", "-5", "6", Dec, var64, "a variable of 64 bytes"},
        {"1", "-5", "6", Dec, var65, "a variable of 65 bytes: the values stored, the general way"},
        {"2", "-3", "1", Dec, var65, "the same with a 2"},
        {long_a, "-5", "6", Dec, "x", "72 digits: step by step"},
        {"1", "1", "1/0", Frc, "x", "a failing Frc line"},
        {"2", "-3", "1", Frc, "x", "Frc"},
        {"1", "-5", "6", Dec, "x", "a small line after an Frc one in the same record"},
        {"1.5e1", "-1", "-1", Dec, "x", "scanned exponents"},
        {"0", "1", "1", Dec, "x", "a zero 2·a: the step-by-step failure"},
        {"0", "0", "0", Dec, "x", "0/0"},
        {"x", "1", "1", Dec, "x", "a unreadable"},
        {"1", "1E+999998", "0", Dec, "x", "overflow"},
        {"1", "-2", "1", Dec, "x", "a small line after failures"},
        {"NaN", "1", "1", Dec, "x", "NaN"},
        {"1", "Infinity", "0", Dec, "x", "an infinite b"},
        {"2", "-4", "-6", Frc, "x", "Frc: integral roots"},
        {"1", "0", "-2", Frc, "x", "Frc: √D over 10^16"},
        {"1/2", "-3/2", "1", Frc, "t", "Frc: fractions"},
        {"-1", "0", "2", Frc, "x", "Frc: a of -1"},
        {"1", "-4", "4", Frc, "x", "Frc: one root"},
        {"3", "0", "0", Frc, "x", "Frc: a zero root"},
        {"2", "0", "-8", Frc, "x", "Frc: roots ±2"},
        {"1", "1", "1", Frc, "x", "Frc: no root"},
        {"999999/1000003", "1", "-1", Frc, "x", "Frc: denominators past 64 bits, the general way"},
        {"2", "-3", "1", Frc, var65, "Frc: a variable of 65 bytes"},
        {"1", "12345678901234567890123", "1", Frc, "x", "Frc: the long working"},
        {"1", "-5", "6", Frc, "x", "Frc: short values after long ones"},
        {"0", "1", "1", Frc, "x", "Frc: a zero a"},
        {"1", "1E+200", "0", Frc, "x", "Frc: D beyond the doubles"},
    };
    quadratic::solution res;
    for (const auto& r : rows) {
        SCOPED_TRACE(r.a.substr(0, 20) + " " + r.b + " " + r.c + " " + r.var.substr(0, 8) + ": " + r.why);
        expect_same_answer(r.a, r.b, r.c, r.k, r.var, res);
    }
    // Seeded lines of every shape the small workings take: school
    // coefficients, decimals of up to 20 digits with exponents, zeros, and
    // in Frc fractions p/q.
    std::mt19937_64 rng(quadratic::seeded::seed_for(31));
    const auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    const auto coefficient = [&](quadratic::kind k) {
        std::string s;
        if (pick(0, 2) == 0) s.push_back('-');
        if (pick(0, 9) == 0) return s.append(pick(0, 1) ? "0.00" : "0");
        if (k == Frc && pick(0, 2) == 0)
            return s.append(std::to_string(pick(0, 60))).append("/").append(std::to_string(pick(1, 12)));
        const int digits = pick(0, 3) == 0 ? pick(1, 20) : pick(1, 3);
        const int after = digits > 1 && pick(0, 1) ? pick(1, digits - 1) : 0;  // digits after a point
        for (int i = 0; i < digits; ++i) {
            if (after != 0 && i == digits - after) s.push_back('.');
            s.push_back(static_cast<char>('0' + pick(i == 0 ? 1 : 0, 9)));
        }
        if (pick(0, 5) == 0) s.append("E").append(std::to_string(pick(-12, 12)));
        return s;
    };
    static const char* const variables[] = {"x", "t", "змінна"};
    for (std::uint64_t i = 0; i < quadratic::seeded::scaled(8000); ++i) {
        const quadratic::kind k = pick(0, 2) == 0 ? Frc : Dec;
        const std::string a = pick(0, 1) ? coefficient(k) : std::to_string(pick(-3, 5)), b = coefficient(k),
                          c = coefficient(k);
        const std::string var = variables[pick(0, 2)];
        SCOPED_TRACE(a + " " + b + " " + c + " " + var + (k == Frc ? " -f" : ""));
        expect_same_answer(a, b, c, k, var, res);
        if (HasFatalFailure()) return;
    }
}

// The answer written from a small working's values (Dec's and Frc's) is
// the one written from those values stored in a record: every text form,
// the factors' signs, and what a solution leaves unset (√D and the roots past `roots`, which
// may hold anything, here another line's values) never shows.
TEST(Discriminant, TheAnswerOfSmallValuesIsThatOfTheStoredValues) {
    using quadratic::detail::small;
    using quadratic::detail::u128;
    const u128 digits36 = u128{123456789012345678u} * 1000000000000000000u + 901234567890123456u;
    const small stale{7, -1, 1, true};
    const struct {
        quadratic::detail::small_solution s;
        const char *a, *why;
    } rows[] = {
        {{{3, 0, 1, true}, stale, {stale, stale}, 0}, "1", "no root: √D and the roots unset"},
        {{{0, -2, 1, false}, {0, 0, 1, false}, {{25, -1, 2, true}, stale}, 1}, "2", "one root: the second unset"},
        {{{1, 0, 1, false}, {10, -1, 2, false}, {{30, -1, 2, false}, {20, -1, 2, false}}, 2}, "1", "1.0, 3.0, 2.0"},
        {{{25, -4, 2, false}, {5, -1, 1, false}, {{0, -2, 1, false}, {150, -2, 3, true}}, 2}, "-1", "a zero root"},
        {{{0, 0, 1, false}, {0, 0, 1, false}, {{0, -1, 1, true}, stale}, 1}, "-3.0", "a root -0.0"},
        {{{digits36, -35, 36, false}, {5, -7, 1, false}, {{digits36, 5, 36, true}, {digits36, -40, 36, false}}, 2},
         "5",
         "36 digits, plain and in the exponent form"},
        {{{4, 10, 1, false}, {2, 5, 1, false}, {{123, -8, 3, true}, {1, -7, 1, false}}, 2},
         "1E-7",
         "exponent forms, six places"},
        {{{u128{10000000000000000000u}, -19, 20, false},
          {10, -1, 2, false},
          {{u128{100000000000000000u} * 1000000000000000000u, -34, 36, false}, {1, 0, 1, true}},
          2},
         "1",
         "coefficients of powers of ten past 19 digits"},
    };
    // The answer written from the values is that of the record they are
    // stored into, or (not `written`) nothing at all.
    const auto check = [](const auto& values, const char* a, bool written, const char* why) {
        SCOPED_TRACE(why);
        quadratic::solution res;
        quadratic::detail::store(values, res);
        std::string want = "prefix", got = "prefix";
        quadratic::append_answer(want, res, a, "x");
        ASSERT_EQ(quadratic::detail::append_answer(got, values, a, "x"), written);
        EXPECT_EQ(got, written ? want : "prefix");
    };
    for (const auto& r : rows) check(r.s, r.a, true, r.why);
    // The same for the Frc working in machine integers, whose values are
    // written only while they take 64 bits.
    using quadratic::detail::wide_q;
    const u128 word = ~std::uint64_t{0};
    const wide_q stale_q{7, 3, true};
    const struct {
        quadratic::detail::small_q_solution s;
        const char* a;
        bool written;
        const char* why;
    } frc_rows[] = {
        {{{3, 4, true}, stale_q, {stale_q, stale_q}, 0}, "1", true, "no root: √D and the roots unset"},
        {{{0, 1, false}, {0, 1, false}, {{5, 2, true}, stale_q}, 1}, "2", true, "one root: the second unset"},
        {{{64, 1, false}, {8, 1, false}, {{3, 1, false}, {1, 1, true}}, 2}, "2", true, "integers"},
        {{{9, 4, false}, {3, 2, false}, {{0, 1, false}, {3, 2, true}}, 2}, "-1", true, "a zero root"},
        {{{0, 1, true}, {0, 1, false}, {{0, 1, true}, stale_q}, 1}, "3", true, "zeros with a sign flag"},
        {{{word, word - 1, false}, {word - 2, 1, false}, {{1, word, true}, {word, 1, false}}, 2},
         "1/2",
         true,
         "numerators and denominators of 64 bits"},
        {{{1, 1, false}, {1, 1, false}, {{word + 1, 3, false}, {1, 1, true}}, 2},
         "1",
         false,
         "a numerator past 64 bits"},
        {{{1, word + 1, false}, {1, 1, false}, {{1, 1, false}, {1, 1, true}}, 2},
         "1",
         false,
         "D's denominator past 64 bits"},
    };
    for (const auto& r : frc_rows) check(r.s, r.a, r.written, r.why);
}
