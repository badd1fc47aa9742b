// Result texts: the display form, the report of print_res and the factored
// form of to_multipliers, on the cases where one character decides.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "quadratic/solver.hpp"

namespace {

using quadratic::Dec;
using quadratic::Frc;
using quadratic::number;

number dec(const char* text) { return quadratic::read_number(text, Dec); }
number frc(const char* text) { return quadratic::read_number(text, Frc); }

std::vector<number> decs(std::initializer_list<const char*> texts) {
    std::vector<number> v;
    for (const char* t : texts) v.push_back(dec(t));
    return v;
}

// Texts of more than 64 digits take the general trimming path.
const std::string long_one = "1." + std::string(70, '0');                               // 1.000…0, 71 digits
const std::string long_minus = "-1.5" + std::string(69, '0');                           // -1.5000…0
const std::string long_fraction = "2.5" + std::string(40, '7') + std::string(30, '0');  // 72 digits
const std::string long_fraction_shown = "2.5" + std::string(40, '7');
// With an exponent every character stays, the zeros ending the exponent too.
const std::string long_exponent_in = "1" + std::string(70, '0') + "E+10";
const std::string long_exponent = "1." + std::string(70, '0') + "E+80";
const std::string long_small_in = "-25" + std::string(69, '0') + "E-100";
const std::string long_small = "-2.5" + std::string(69, '0') + "E-30";
const std::string long_small_factor = "(x + " + long_small.substr(1) + ")^2";

TEST(DisplayForm, TrimsOnlyZerosAfterThePointOfAPlainDecimal) {
    const struct {
        number n;
        const char* text;  // the full text form
        const char* shown;
    } rows[] = {
        {dec("3.0"), "3.0", "3"},
        {dec("10.0"), "10.0", "10"},
        {dec("2.50"), "2.50", "2.5"},
        {dec("-1.50"), "-1.50", "-1.5"},
        {dec("0.00"), "0.00", "0"},
        {dec("-0.00"), "-0.00", "-0"},
        {dec("0.5"), "0.5", "0.5"},
        {dec("100.000"), "100.000", "100"},
        {dec("1000"), "1000", "1000"},
        {dec("10"), "10", "10"},
        {dec("-20"), "-20", "-20"},
        {dec("0"), "0", "0"},
        {dec("-0"), "-0", "-0"},
        {dec("0.0000010"), "0.0000010", "0.000001"},  // still positional at exponent -6
        {dec("1.0E-7"), "1.0E-7", "1.0E-7"},          // an exponent keeps every character
        {dec("1.50E+5"), "1.50E+5", "1.50E+5"},
        {dec("1E+10"), "1E+10", "1E+10"},
        {dec("0E+2"), "0E+2", "0E+2"},
        {dec("1E+3"), "1E+3", "1E+3"},
        {dec("Infinity"), "Infinity", "Infinity"},
        {dec("-inf"), "-Infinity", "-Infinity"},
        {dec("NaN"), "NaN", "NaN"},
        {dec("12345678901234567890123456789.000"), "12345678901234567890123456789.000",
         "12345678901234567890123456789"},
        // Over 64 digits: the point goes with the zeros, not only the zeros.
        {dec(long_one.c_str()), long_one.c_str(), "1"},
        {dec(long_minus.c_str()), long_minus.c_str(), "-1.5"},
        {dec(long_fraction.c_str()), long_fraction.c_str(), long_fraction_shown.c_str()},
        {dec(long_exponent_in.c_str()), long_exponent.c_str(), long_exponent.c_str()},
        {dec(long_small_in.c_str()), long_small.c_str(), long_small.c_str()},
        {frc("1/10"), "1/10", "1/10"},
        {frc("-3/2"), "-3/2", "-3/2"},
        {frc("100"), "100", "100"},
        {frc("2.50"), "5/2", "5/2"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.text);
        EXPECT_EQ(quadratic::to_string(r.n), r.text);
        EXPECT_EQ(quadratic::display(r.n), r.shown);
    }
}

std::string report(const quadratic::solution& res, std::string_view var = "x") {
    std::string out;
    quadratic::append_res(out, res, var);
    return out;
}

quadratic::solution solved(const char* a, const char* b, const char* c, quadratic::kind k) {
    return std::get<quadratic::solution>(quadratic::discriminant(a, b, c, k, true));
}

TEST(PrintRes, ReportLines) {
    const struct {
        quadratic::solution res;
        const char* var;
        const char* want;
    } rows[] = {
        {{dec("1"), dec("1.0"), decs({"3.0", "2.0"})}, "x", "\nD = 1\n√D = 1\nx1 = 3\nx2 = 2\n"},
        {{dec("81"), dec("9.0"), decs({"10.0", "1.0"})}, "x", "\nD = 81\n√D = 9\nx1 = 10\nx2 = 1\n"},
        {{dec("81"), dec("9"), decs({"10", "1"})}, "x", "\nD = 81\n√D = 9\nx1 = 10\nx2 = 1\n"},
        {{dec("0"), dec("0"), decs({"-1"})}, "y", "\nD = 0\n√D = 0\ny = -1\n"},
        {{dec("-4"), std::nullopt, {}}, "x", "\nD = -4\n√D = None\nНемає коренів\n"},
        {{dec("2.2500"), dec("1.5"), decs({"0.00", "-1.50"})}, "x", "\nD = 2.2500\n√D = 1.5\nx1 = 0\nx2 = -1.5\n"},
        {{dec("0.0"), dec("0"), decs({"-1"})}, "x", "\nD = 0.0\n√D = 0\nx = -1\n"},  // D is never trimmed
        {{frc("1/4"), frc("1/2"), {frc("1/2"), frc("-3/2")}}, "x", "\nD = 1/4\n√D = 1/2\nx1 = 1/2\nx2 = -3/2\n"},
        {{dec("1"), dec("1.0"), decs({"3.0", "2.0"})}, "-f", "\nD = 1\n√D = 1\n-f1 = 3\n-f2 = 2\n"},
        {{dec("1"), dec("1.0"), decs({"3.0", "2.0"})}, "змінна", "\nD = 1\n√D = 1\nзмінна1 = 3\nзмінна2 = 2\n"},
        {{dec("0"), dec("0"), decs({"-0"})}, "\x01", "\nD = 0\n√D = 0\n\x01 = -0\n"},
        {{dec("1.000000000000000000000000000E+400"), dec("Infinity"), decs({"Infinity", "-Infinity"})},
         "x",
         "\nD = 1.000000000000000000000000000E+400\n√D = Infinity\nx1 = Infinity\nx2 = -Infinity\n"},
        {{dec("4E-10"), dec("0.00002"), decs({"0.00001", "-0.00001"})},
         "x",
         "\nD = 4E-10\n√D = 0.00002\nx1 = 0.00001\nx2 = -0.00001\n"},
        {{dec("1.00E+4"), dec("1.0E+2"), decs({"5.0E+2", "-5.0E+2"})},
         "x",
         "\nD = 1.00E+4\n√D = 1.0E+2\nx1 = 5.0E+2\nx2 = -5.0E+2\n"},
        // The same from discriminant itself.
        {solved("1", "-5", "6", Dec), "x", "\nD = 1\n√D = 1\nx1 = 3\nx2 = 2\n"},
        {solved("1", "1.50", "0", Dec), "x", "\nD = 2.2500\n√D = 1.5\nx1 = 0\nx2 = -1.5\n"},
        {solved("2", "-4", "-6", Frc), "x", "\nD = 64\n√D = 8\nx1 = 3\nx2 = -1\n"},
        {solved("1", "0", "-1E-10", Dec), "t", "\nD = 4E-10\n√D = 0.00002\nt1 = 0.00001\nt2 = -0.00001\n"},
        {solved("-1", "0", "0", Dec), "x", "\nD = 0\n√D = 0\nx = -0\n"},
        {solved("1", "0", "-100", Dec), "x", "\nD = 400\n√D = 20\nx1 = 10\nx2 = -10\n"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.want);
        EXPECT_EQ(report(r.res, r.var), r.want);
    }
}

TEST(PrintRes, WritesTheSameToAStreamAndToStandardOutput) {
    const auto res = solved("1", "2", "1", Dec);
    std::ostringstream os;
    quadratic::print_res(res, "y", os);
    EXPECT_EQ(os.str(), "\nD = 0\n√D = 0\ny = -1\n");

    testing::internal::CaptureStdout();
    quadratic::print_res(res);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "\nD = 0\n√D = 0\nx = -1\n");
}

TEST(PrintRes, AppendsAfterWhatIsThere) {
    std::string out = "before";
    quadratic::append_res(out, solved("1", "0", "1", Dec));
    EXPECT_EQ(out, "before\nD = -4\n√D = None\nНемає коренів\n");
}

TEST(ToMultipliers, FactoredForm) {
    const struct {
        const char* a;
        std::vector<number> xs;
        const char* var;
        const char* want;
    } rows[] = {
        {"1", decs({"3.0", "2.0"}), "x", "(x - 3)(x - 2)"},
        {"2", {frc("3"), frc("-1")}, "x", "2(x - 3)(x + 1)"},
        {"-1", decs({"2"}), "x", "-(x - 2)^2"},
        {"3", decs({"0"}), "x", "3x^2"},
        {"-1", decs({"0"}), "x", "-x^2"},
        {"1.0", decs({"3.0", "2.0"}), "x", "1.0(x - 3)(x - 2)"},
        {"1/2", {frc("2"), frc("1")}, "x", "1/2(x - 2)(x - 1)"},
        {"1", {frc("1/2"), frc("-3/2")}, "x", "(x - 1/2)(x + 3/2)"},
        {"1", decs({"3.0", "2.0"}), "t", "(t - 3)(t - 2)"},
        {"1", decs({"3.0", "2.0"}), "-f", "(-f - 3)(-f - 2)"},
        // Only the exact texts "1" and "-1" lose their digits.
        {"+1", decs({"1"}), "x", "+1(x - 1)^2"},
        {"01", decs({"1"}), "x", "01(x - 1)^2"},
        {"-1.0", decs({"1"}), "x", "-1.0(x - 1)^2"},
        {"2/4", {frc("1")}, "x", "2/4(x - 1)^2"},
        {"1e0", decs({"1"}), "x", "1e0(x - 1)^2"},
        // A zero root is the bare variable, whatever its text.
        {"1", decs({"0.00", "-1.50"}), "x", "x(x + 1.5)"},
        {"1", decs({"-1.50", "0.00"}), "x", "(x + 1.5)x"},
        {"1", decs({"-0"}), "x", "x^2"},
        {"1", decs({"0E+3"}), "x", "x^2"},
        {"1", decs({"0", "0"}), "y", "yy"},
        // Absolute values of negative roots, display form applied.
        {"1", decs({"-10.0", "-100"}), "x", "(x + 10)(x + 100)"},
        {"1", decs({"-0.50"}), "x", "(x + 0.5)^2"},
        {"1", decs({"-1.50E+5", "1.0E-7"}), "x", "(x + 1.50E+5)(x - 1.0E-7)"},
        {"1", decs({"Infinity", "-Infinity"}), "x", "(x - Infinity)(x + Infinity)"},
        {"1", decs({long_one.c_str()}), "x", "(x - 1)^2"},  // over 64 digits
        {"1", decs({long_minus.c_str(), long_one.c_str()}), "x", "(x + 1.5)(x - 1)"},
        {"1", decs({long_small_in.c_str()}), "x", long_small_factor.c_str()},
        {"1",
         {frc("28284271247461903/20000000000000000"), frc("-28284271247461903/20000000000000000")},
         "x",
         "(x - 28284271247461903/20000000000000000)(x + 28284271247461903/20000000000000000)"},
        // No roots: the leading factor alone.
        {"5", {}, "x", "5"},
        {"1", {}, "x", ""},
        {"-1", {}, "x", "-"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.want);
        EXPECT_EQ(quadratic::to_multipliers(r.a, r.xs, r.var), r.want);
    }
}

TEST(ToMultipliers, NumberAsFirstCoefficientIsTakenByItsTextForm) {
    EXPECT_EQ(quadratic::to_multipliers(dec("1.0"), decs({"3.0", "2.0"})), "1.0(x - 3)(x - 2)");
    EXPECT_EQ(quadratic::to_multipliers(dec("1"), decs({"3.0", "2.0"})), "(x - 3)(x - 2)");
    EXPECT_EQ(quadratic::to_multipliers(frc("-2/2"), {frc("2")}), "-(x - 2)^2");
    EXPECT_EQ(quadratic::to_multipliers(frc("3/2"), {frc("2")}, "z"), "3/2(z - 2)^2");
}

}  // namespace

namespace {

// The console's whole answer is the report and then the factored form,
// whatever the values' texts: short ones (written at once), long ones,
// exponent forms, zeros with a sign, and a first coefficient or a variable
// near the length where the answer is no longer composed at once.
// The console's whole answer converts each root once and copies it into the
// factored form; it must read exactly as the report and the factored form
// written apart, for long and short roots of either sign, zero roots, one
// root and none, texts at the edges of the short way and beyond it.
TEST(AppendAnswer, IsTheReportThenTheFactoredForm) {
    const std::string long_a = "1." + std::string(70, '0') + "1";
    const std::string long_fa = std::string(400, '7') + "/" + std::string(401, '3');  // 0.23…
    // long_fb by appending: g++ 12 at -O3 takes `"-" + std::string(…)` for an
    // overlapping copy (a false -Wrestrict, GCC bug 105651).
    std::string long_fb = "-";
    long_fb.append(400, '5').append("/").append(399, '1').append("3");                      // -50…
    const std::string long_fc = std::string(300, '2') + "/" + std::string(300, '9') + "1";  // 0.22…
    const std::string minus_long_fc = std::string("-").append(long_fc);
    const std::string a64 = "2." + std::string(62, '0'), a65 = a64 + "0";
    const std::string var64(64, 'v'), var65(65, 'v');
    const struct {
        std::string a, b, c;
        quadratic::kind func;
        std::string var;
    } rows[] = {
        {"1", "-5", "6", Dec, "x"},
        {"-1", "5", "-6", Dec, "x"},
        {"+1", "-5", "6", Dec, "x"},
        {"2", "-3", "1", Frc, "y"},
        {"1", "0", "-2", Dec, "x"},  // irrational roots of 28 digits
        {"1", "0", "-2", Frc, "x"},
        {"1", "-4", "4", Dec, "t"},                       // one root
        {"1", "1", "1", Dec, "x"},                        // none
        {"1", "0", "-0", Dec, "x"},                       // a zero root
        {"1", "1.50", "0", Dec, "x"},                     // a zero root beside -1.5
        {"1", "-2E+5", "1E+10", Dec, "x"},                // exponent forms
        {"1E-7", "1", "0", Dec, "x"},                     // a root of -1E+7
        {"3", "1/7", "-2/9", Frc, "z"},                   // fractions
        {"1", "123456789012", "-1", Frc, "x"},            // numerators beyond a limb's square root
        {"1", "12345678901234567890123", "1", Frc, "x"},  // beyond a limb: the long working
        {long_a, "-5", "6", Dec, "x"},                    // 72-digit values
        {a64, "-5", "3", Dec, "x"},
        {a65, "-5", "3", Dec, "x"},
        {"1", "-5", "6", Dec, var64},
        {"1", "-5", "6", Dec, var65},
        {"1", "-5", "6", Frc, "змінна"},
        {long_fa, long_fb, long_fc, Frc, "y"},            // two long roots, both positive
        {long_fa, long_fb.substr(1), long_fc, Frc, "x"},  // both negative
        {long_fa, "0", minus_long_fc, Frc, "змінна"},     // long √D, roots ±r
        {"2", "-4", "-6", Frc, "x"},
        {"1", "0", "-4", Dec, "t"},
        {"-1", "4", "-4", Dec, "y"},  // one root
        {"3", "0", "0", Frc, "x"},    // a zero root
        {"1", "1.50", "0", Dec, "t"},
        {"1", "0", "1", Dec, "x"},  // none
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.a.substr(0, 20) + " " + row.b.substr(0, 20) + " " + row.c.substr(0, 20) + " " +
                     row.var.substr(0, 8));
        const auto found = quadratic::discriminant(row.a, row.b, row.c, row.func, true);
        const auto& res = std::get<quadratic::solution>(found);
        std::string apart = "prefix";
        quadratic::append_res(apart, res, row.var);
        if (!res.Xs.empty()) apart.append("\n").append(quadratic::to_multipliers(row.a, res.Xs, row.var)).append("\n");
        std::string at_once = "prefix";
        quadratic::append_answer(at_once, res, row.a, row.var);
        EXPECT_EQ(at_once, apart);
        // A long answer goes into one block reserved for it (a little more
        // than it takes), not into the blocks of a string that doubles.
        if (at_once.size() > 1000) {
            EXPECT_LT(at_once.capacity() - at_once.size(), 256u);
        }
    }
}

}  // namespace
