// The decimal layer: exact reading, the program's context, text and doubles.
#include "dec/decimal.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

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
    for (const char* bad : {"",          "-",     ".",  "e5", "1e",    "1e+", "1..2", "1.2.3", "0x10", "1,5", "Infinit",
                            "infinityy", "nan-1", " 1", "1 ", "1_000", "١",   "1/2",  "--1",   "+-1",  "NaNa"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(read_decimal(bad), quadratic::error);
    }
}

// The reader refuses a numeral of the grammar only for its length (more
// digits than the decimal library holds, which no test can afford to
// write): its failure names that, and the limit.
TEST(DecimalRead, AFailureSaysWhatIsWrong) {
    const auto described = [](auto f) {
        try {
            f();
        } catch (const quadratic::error& e) {
            EXPECT_EQ(e.what_failed, quadratic::failure::unreadable);
            return std::string(e.what());
        }
        return std::string("no failure");
    };
    EXPECT_EQ(described([] { throw_read_failure("-12.5e7"); }),
              "Число «-12.5e7» має забагато цифр: десяткове число вміщує щонайбільше 999999999 цифр");
    EXPECT_EQ(described([] { throw_read_failure("sNaN123"); }),
              "Число «sNaN123» має забагато цифр: десяткове число вміщує щонайбільше 999999999 цифр");
    EXPECT_EQ(described([] { read_decimal("1/2"); }),
              "Не вдалося прочитати коефіцієнт «1/2»: очікується десяткове число, наприклад 2, -1.5 або 3e-4");
}

// Beyond the decimal library's range (adjusted exponents to ±999999999)
// a value is held with its digits and the adjusted exponent ±1000000000;
// leading zeros do not widen the range (0.1E-999999999 is 1E-1000000000).
TEST(DecimalRead, ExponentsBeyondTheLibrarysRangeAreHeldAtItsEdge) {
    const struct {
        const char *in, *held;
    } rows[] = {
        {"1E+999999999", "1E+999999999"},        // the edge itself, as written
        {"12E+999999998", "1.2E+999999999"},     // adjusted at the edge
        {"123E-1000000001", "1.23E-999999999"},  // the last digit beyond, the adjusted one not
        {"1E+1000000000", "1E+1000000000"},
        {"10E+999999999", "1.0E+1000000000"},
        {"-1234.5E+999999999", "-1.2345E+1000000000"},
        {"1E-1000000000", "1E-1000000000"},
        {"0.1E-999999999", "1E-1000000000"},
        {"-25E-1000000005", "-2.5E-1000000000"},
        {"1E-99999999999999999999", "1E-1000000000"},
        {"7E+00000000000000000000000000000000000000001000000000", "7E+1000000000"},  // leading zeros of the exponent
        {"0E+99999999999", "0E+1000000000"},
        {"-0E-1000000000", "-0E-1000000000"},
        {"000.000E-999999999", "0E-1000000000"},
        {"0E+999999999", "0E+999999999"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.in);
        EXPECT_EQ(to_text(read_decimal(r.in)), r.held);
        // The held text reads as itself.
        EXPECT_EQ(to_text(read_decimal(r.held)), r.held);
    }
    // A long coefficient beyond the range keeps its digits.
    const std::string digits = "1234567890123456789012345678901234567890";
    EXPECT_EQ(to_text(read_decimal(digits + "E+999999999")), "1." + digits.substr(1) + "E+1000000000");
    EXPECT_EQ(to_text(read_decimal("-0." + digits + "E-999999999")), "-1." + digits.substr(1) + "E-1000000000");
}

// One operation under the program's context, as the working calls it.
struct outcome {
    std::string text;
    std::uint32_t status;
};
outcome in_context(char op, const char* a, const char* b) {
    const decimal x = read_decimal(a), y = read_decimal(b);
    decimal r;
    std::uint32_t status = 0;
    switch (op) {
        case '+':
            status = add(r, x, y, dec_context);
            break;
        case '-':
            status = subtract(r, x, y, dec_context);
            break;
        case '*':
            status = multiply(r, x, y, dec_context);
            break;
        case '/':
            status = divide(r, x, y, dec_context);
            break;
        case '^':
            status = square(r, x, dec_context);
            break;
        case 'm':
            status = minus(r, x, dec_context);
            break;
    }
    return {to_text(r), status};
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
        // Negation is the standard's minus: a zero negates to +0.
        {'m', "0", "", "0"},
        {'m', "0.00", "", "0.00"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(std::string(r.a) + r.op + r.b);
        const outcome got = in_context(r.op, r.a, r.op == 'm' ? r.a : r.b);
        EXPECT_EQ(got.text, r.want);
        EXPECT_EQ(got.status & cond::failing, 0u);
    }
}

// b² is the standard's power: a zero of any exponent and sign squares to 0
// with exponent 0; every other value gives the correctly rounded b × b.
TEST(DecimalArithmetic, SquareOfAZeroIsZeroWithExponentZero) {
    for (const char* zero : {"0", "-0", "0.0", "0.00", "-0.00", "0e-5", "0E+5", "-0E+5", "0E-999999", "0E+999999"}) {
        SCOPED_TRACE(zero);
        const outcome got = in_context('^', zero, zero);
        EXPECT_EQ(got.text, "0");
        EXPECT_EQ(got.status, 0u);
    }
    const struct {
        const char *b, *want;
    } rows[] = {
        {"0.50", "0.2500"},       {"-3", "9"},
        {"1.50", "2.2500"},       {"1E-999999", "0E-1000026"},  // underflows to a zero, as the product does
        {"Infinity", "Infinity"}, {"-Infinity", "Infinity"},
        {"NaN", "NaN"},           {"1234567890123456789012345678.9", "1.524157875323883675049535156E+54"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.b);
        const outcome got = in_context('^', r.b, r.b);
        EXPECT_EQ(got.text, r.want);
        EXPECT_EQ(got.text, in_context('*', r.b, r.b).text) << "a nonzero b squares as b × b";
        EXPECT_EQ(got.status & cond::failing, 0u);
    }
    EXPECT_EQ(in_context('^', "sNaN", "sNaN").status & cond::invalid_operation, cond::invalid_operation);
}

TEST(DecimalArithmetic, FailingConditionsAreReportedOthersPass) {
    const struct {
        char op;
        const char *a, *b;
        std::uint32_t want;  // the failing conditions raised
    } rows[] = {
        {'/', "1", "0", cond::division_by_zero},
        {'/', "0", "0", cond::division_undefined},  // an invalid operation of the standard
        {'*', "1E+999999", "10", cond::overflow},
        {'+', "sNaN", "0", cond::invalid_operation},
        {'*', "1E-999999", "1E-999999", 0},  // underflow passes
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(std::string(r.a) + r.op + r.b);
        EXPECT_EQ(in_context(r.op, r.a, r.b).status & cond::failing, r.want);
    }
    // The working's test of D against zero: a NaN is caught before the sign
    // is read, and a zero of any exponent is zero.
    EXPECT_TRUE(is_nan(read_decimal("NaN")));
    EXPECT_TRUE(is_nan(read_decimal("-sNaN")));
    EXPECT_FALSE(is_nan(read_decimal("Infinity")));
    EXPECT_EQ(sign(read_decimal("0.00")), 0);
    EXPECT_EQ(sign(read_decimal("-0E+5")), 0);
    EXPECT_EQ(sign(read_decimal("-1E-999999")), -1);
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
