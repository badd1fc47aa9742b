// The rational layer: reading, text and the correctly rounded double.
#include "frc/rational.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

using namespace quadratic::detail;

// Expected texts are in lowest terms, with the sign on the numerator and a denominator of 1 left
// out. Decimals become exact fractions first: 12.5e-1 is 125/100, hence 5/4.
TEST(RationalRead, AcceptedForms) {
    const struct {
        const char *in, *text;
    } rows[] = {
        {"6/4", "3/2"},
        {"-6/4", "-3/2"},
        {"+1/3", "1/3"},
        {"0/5", "0"},
        {"10/5", "2"},
        {"0.1", "1/10"},
        {"1.5e2", "150"},
        {".5", "1/2"},
        {"5.", "5"},
        {"-0", "0"},
        {"1E-3", "1/1000"},
        {"2.50", "5/2"},
        {"0.000", "0"},
        {"12.5e-1", "5/4"},
        {"007", "7"},
        {"1e+0", "1"},
        {"3.2e-5", "1/31250"},
        {"1.5E-0000000000002", "3/200"},
        {"123456789012345678901234567890/2", "61728394506172839450617283945"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.in);
        EXPECT_EQ(to_text(read_rational(r.in)), r.text);
    }
}

// A fraction takes one sign, at the front, and plain integers on both sides of the slash.
// Exponents are bounded because an exact value needs its power of ten written out: 1e4194304 alone
// would have over four million digits.
TEST(RationalRead, RejectedForms) {
    for (const char* bad : {"",      "-",     ".",     "/",   "1/",  "/2",        "3/-4",       "3/+4",
                            "1/2/3", "1.5/2", "1/2e3", "inf", "nan", "1e",        "e1",         "1e1.5",
                            "0x1",   " 1",    "1_0",   "1/0", "0/0", "1e4194304", "1e-4194305", "1e-99999999999999"}) {
        SCOPED_TRACE(bad);
        // Checks the type only, so malformed text and a zero denominator pass alike.
        EXPECT_THROW(read_rational(bad), quadratic::error);
    }
}

TEST(RationalToDouble, CorrectlyRounded) {
    // Reading is exact, so the conversion is the only rounding tested.
    const auto d = [](const char* s) { return to_double(read_rational(s)); };
    EXPECT_EQ(d("1/3"), 1.0 / 3.0);
    EXPECT_EQ(d("1/10"), 0.1);
    // 2^53 + 1 lies halfway between two doubles: ties go to the even one.
    EXPECT_EQ(d("9007199254740993"), 9007199254740992.0);
    // This tie, 2^53 + 3, goes up where the one above goes down, so rounding halves in one fixed
    // direction fails one of them.
    EXPECT_EQ(d("9007199254740995"), 9007199254740996.0);
    // Truncation (GMP's own mpq_get_d) would give the double below.
    EXPECT_EQ(d("2/3"), 2.0 / 3.0);
    // The smallest subnormal is about 4.94e-324; 1e-324 is under half of it, 3e-324 over half.
    EXPECT_EQ(d("1e-324"), 0.0);
    EXPECT_EQ(d("3e-324"), std::numeric_limits<double>::denorm_min());
    EXPECT_EQ(d("-5e-324"), -std::numeric_limits<double>::denorm_min());
    // The largest finite double, written out in full, must still convert.
    EXPECT_EQ(
        d("179769313486231570814527423731704356798070567525844996598917476803157260780028538760589558632766878171540458"
          "953514382464234321326889464182768467546703537516986049910576551282076245490090389328944075868508455133942304"
          "583236903222948165808559332123348274797826204144723168738177180919299881250404026184124858368"),
        std::numeric_limits<double>::max());
    // Past that range the result is an error for either sign, not an infinity.
    EXPECT_THROW(d("1e309"), quadratic::error);
    EXPECT_THROW(d("-1e309"), quadratic::error);
}

}  // namespace
