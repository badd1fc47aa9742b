// The decimal layer: exact reading, the program's context, text and doubles.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "decimal.hpp"

namespace {

using namespace quadratic::detail;
using quadratic::decimal;

TEST(DecimalRead, KeepsEveryDigitAndTheExponentAsWritten) {
    const struct {
        const char* in;
        const char* text;
    } rows[] = {
        {"1.50", "1.50"},
        {"5.", "5"},
        {".5", "0.5"},
        {"-0", "-0"},
        {"+7", "7"},
        {"1e3", "1E+3"},
        {"1E-7", "1E-7"},
        {"0.000001", "0.000001"},
        {"0.0000001", "1E-7"},
        {"123456789012345678901234567890.123", "123456789012345678901234567890.123"},
        {"inf", "Infinity"},
        {"-INFINITY", "-Infinity"},
        {"nan", "NaN"},
        {"sNaN12", "sNaN12"},
        {"1E+999999999", "1E+999999999"},
        {"1.5E-999999999", "1.5E-999999999"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.in);
        EXPECT_EQ(to_text(read_decimal(r.in)), r.text);
    }
}

TEST(DecimalRead, RejectsWhatIsNoNumeral) {
    for (const char* bad : {"", "-", ".", "e5", "1e", "1e+", "1..2", "1.2.3", "0x10", "1,5", "Infinit", "infinityy",
                            "nan-1", " 1", "1 ", "1_000", "١", "1/2", "--1", "+-1", "NaNa"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(read_decimal(bad), quadratic::error);
    }
}

TEST(DecimalRead, ValuesBeyondTheLibrarysRangeFailInsteadOfRounding) {
    // Leading zeros do not widen the range: 0.1E-999999999 is 1E-1000000000,
    // which fails like its own text form.
    for (const char* bad : {"1E+1000000000", "10E+999999999", "1E-1000000000", "1E-99999999999999999999",
                            "0E+99999999999", "0.1E-999999999", "000.000E-999999999"}) {
        SCOPED_TRACE(bad);
        try {
            read_decimal(bad);
            ADD_FAILURE() << "read";
        } catch (const quadratic::error& e) {
            EXPECT_EQ(e.what_failed, quadratic::failure::unreadable);
        }
    }
}

TEST(DecimalArithmetic, KeepsExponentsAndRoundsHalfEvenTo28Digits) {
    const struct {
        char op;
        const char *a, *b, *want;
    } rows[] = {
        {'/', "6.0", "2", "3.0"},
        {'*', "1.50", "1.50", "2.2500"},
        {'*', "4", "1.0", "4.0"},
        {'/', "1", "3", "0.3333333333333333333333333333"},
        {'+', "9999999999999999999999999999", "1", "1.000000000000000000000000000E+28"},
        {'+', "1234567890123456789012345678.5", "0", "1234567890123456789012345678"},
        {'+', "1234567890123456789012345677.5", "0", "1234567890123456789012345678"},
        {'-', "0", "0", "0"},
        {'*', "1E-999999", "1E-999999", "0E-1000026"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(std::string(r.a) + r.op + r.b);
        const decimal a = read_decimal(r.a), b = read_decimal(r.b);
        const decimal got = r.op == '+' ? add(a, b) : r.op == '-' ? subtract(a, b) : r.op == '*' ? multiply(a, b) : divide(a, b);
        EXPECT_EQ(to_text(got), r.want);
    }
    EXPECT_EQ(to_text(minus(read_decimal("0"))), "0");
    EXPECT_EQ(to_text(minus(read_decimal("0.00"))), "0.00");
}

TEST(DecimalArithmetic, FailingConditionsThrowOthersPass) {
    using quadratic::failure;
    const auto fails_with = [](auto f, failure want) {
        try {
            f();
            ADD_FAILURE() << "no failure";
        } catch (const quadratic::error& e) {
            EXPECT_EQ(e.what_failed, want);
        }
    };
    fails_with([] { divide(read_decimal("1"), read_decimal("0")); }, failure::division_by_zero);
    fails_with([] { divide(read_decimal("0"), read_decimal("0")); }, failure::invalid_operation);
    fails_with([] { multiply(read_decimal("1E+999999"), read_decimal("10")); }, failure::overflow);
    fails_with([] { compare_signal(read_decimal("NaN"), decimal()); }, failure::invalid_operation);
    fails_with([] { add(read_decimal("sNaN"), decimal()); }, failure::invalid_operation);
    EXPECT_NO_THROW(multiply(read_decimal("1E-999999"), read_decimal("1E-999999")));  // underflow passes
    EXPECT_EQ(compare_signal(read_decimal("0.00"), decimal()), 0);
    EXPECT_FALSE(is_zero(read_decimal("NaN")));
}

TEST(DecimalToDouble, NearestDoubleAndInfinityBeyond) {
    EXPECT_EQ(to_double(read_decimal("0.1")), 0.1);
    EXPECT_EQ(to_double(read_decimal("9007199254740993")), 9007199254740992.0);  // tie to even
    EXPECT_EQ(to_double(read_decimal("9007199254740995")), 9007199254740996.0);
    EXPECT_EQ(to_double(read_decimal("1E+400")), std::numeric_limits<double>::infinity());
    EXPECT_EQ(to_double(read_decimal("4.9406564584124654E-324")), std::numeric_limits<double>::denorm_min());
    EXPECT_EQ(to_double(read_decimal("2E-324")), 0.0);
    EXPECT_EQ(to_double(read_decimal("1.7976931348623158E+308")), std::numeric_limits<double>::max());
}

}  // namespace
