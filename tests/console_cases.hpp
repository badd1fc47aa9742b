// Input lines and the exact text the program writes for each, shared by the
// handle_line tests and the transcript tests of the built program.
#ifndef QUADRATIC_TESTS_CONSOLE_CASES_HPP
#define QUADRATIC_TESTS_CONSOLE_CASES_HPP

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "quadratic/solver.hpp"

namespace console_cases {

// Builds the exact text expected on the console for a table of input lines. Small builders join
// numbers given as ready strings into reports and failure lines, so arithmetic and rounding are
// written out in the table instead of being computed. library_failure differs: it runs the library
// and takes the message from the exception. lines() pairs each input with its text, first from
// fixed rows, then from rows generated out of the two separator arrays. printable turns such an
// input into readable ASCII for test traces.
inline const std::string banner =
    "Ввід:\n"
    "            a b c [змінна] [-f (для звичайних дробів)]\n"
    "          \n"
    "            [] - опціонально\n"
    "          \n";

// Reports.
inline std::string two(const std::string& d, const std::string& sqrt_d, const std::string& x1, const std::string& x2,
                       const std::string& factored, const std::string& var = "x") {
    // `var` reaches the root labels alone; `factored` must already spell the same name. For "1 -5
    // 6 y" the caller passes "(y - 3)(y - 2)" and "y", and the labels become "y1 = 3" and "y2 =
    // 2".
    return "\nD = " + d + "\n√D = " + sqrt_d + "\n" + var + "1 = " + x1 + "\n" + var + "2 = " + x2 + "\n\n" + factored +
           "\n";
}
// A double root has one label without an index: "1 2 1" gives "x = -1", followed by "(x + 1)^2".
inline std::string one(const std::string& d, const std::string& sqrt_d, const std::string& x,
                       const std::string& factored, const std::string& var = "x") {
    return "\nD = " + d + "\n√D = " + sqrt_d + "\n" + var + " = " + x + "\n\n" + factored + "\n";
}
// Takes no variable name because this report has no place for one: "1 2 3 4 5 6" has a fourth
// field, yet its text holds just D = 4 - 12 = -8, the None line and the no-roots line.
inline std::string none(const std::string& d) { return "\nD = " + d + "\n√D = None\nНемає коренів\n"; }

// The console's own failure lines.
inline std::string empty_line() { return "Порожній рядок: введіть коефіцієнти a b c, наприклад 1 -5 6\n"; }
// Meant for 1 or 2 fields. Any number other than 1 yields the word for two, so a line without
// fields must use empty_line() instead.
inline std::string too_few(int fields) {
    // The explicit std::string is needed: a literal plus the `const char*` chosen by the
    // conditional would be an addition of two pointers and would not compile.
    return std::string("Замало коефіцієнтів: потрібно три (a b c), а введено ") + (fields == 1 ? "один" : "два") +
           ", наприклад 1 -5 6\n";
}
// The position counts bytes from 1 and points at the start of the malformed sequence, not at the
// byte where it breaks off. In "1 -5 6 y\xE2\x80" eight good bytes come first, so the position is
// 9 although the sequence is cut short after byte 10.
inline std::string invalid_utf8(std::size_t position) {
    return "Рядок не є текстом у кодуванні UTF-8 (хибний байт на позиції " + std::to_string(position) +
           "), тож його не оброблено\n";
}
// `first_40` is inserted as given, so the caller does the cutting; the ellipsis is added whatever
// its length. `size` is the length of the whole field in bytes, not of the quoted beginning.
inline std::string field_too_long(const std::string& first_40, std::size_t size) {
    return "Поле «" + first_40 + "…» задовге: " + std::to_string(size) +
           " байтів, а допустимо щонайбільше 4 МіБ (4194304 байтів)\n";
}
inline std::string line_too_long() { return "Рядок задовгий: понад 64 МіБ (67108864 байтів), тож його пропущено\n"; }

// The description the library gives for a failing equation.
inline std::string library_failure(const char* a, const char* b, const char* c, quadratic::kind k) {
    // Rows built here follow the library's wording, so they check that the console passes the
    // message on with one newline, not what the message says. An exception of another type is not
    // caught and would stop the whole table from being built.
    try {
        // The result is dropped; what matters is that this call throws. A row for a zero first
        // coefficient therefore relies on discriminant itself rejecting it.
        quadratic::discriminant(a, b, c, k, true);
    } catch (const quadratic::error& e) {
        return std::string(e.what()) + "\n";
    }
    // Reached when the library accepts the input. The text equals none of the reports or failure
    // lines above, so such a row shows up as a mismatch.
    return "(no failure)";
}

// Field separators, and look-alikes that are not.
inline const char* const separators[] = {
    " ",      "\t",     "\r",     "\v",     "\f",     "\n",     "\u00A0", "\u0085", "\u1680",
    "\u2000", "\u2001", "\u2002", "\u2003", "\u2004", "\u2005", "\u2006", "\u2007", "\u2008",
    "\u2009", "\u200A", "\u2028", "\u2029", "\u202F", "\u205F", "\u3000",
};
// Several entries are direct neighbours of real separators, which catches a range that is one too
// wide: U+00A1 after U+00A0, U+1681 after U+1680, U+200B after U+200A, U+2027 and U+202A around
// U+2028 and U+2029, U+3001 after U+3000.
inline const char* const not_separators[] = {
    "\u200B", "\u180E", "\uFEFF", "\x1C",   "\x1F",   "\u00A1", "\u2010",
    "\u200B", "\u2027", "\u202A", "\u205E", "\u3001", "\u2060", "\u1681",
};

struct line_case {
    // Both are std::string because a line may hold a NUL byte. Such rows must give the length
    // explicitly, as in the 10 bytes of "1 -5 6 a\0b"; otherwise the text would end at the NUL.
    // `want` includes the final newline.
    std::string line, want;
};

// When adding a row, put the root with +√D first, even if it is the smaller one. For "-1 0 4", D =
// 16 and √D = 4, so x1 = 4 / -2 = -2 and x2 = -4 / -2 = 2. The first coefficient appears in the
// factored form as typed ("1.0", "+1", "01"), except that a plain "1" is left out and "-1" leaves
// just the sign.
inline std::vector<line_case> lines() {
    using quadratic::Dec;
    using quadratic::Frc;
    // D = 25 - 24 = 1, so the roots are (5 + 1) / 2 = 3 and (5 - 1) / 2 = 2. It also serves "1 -5
    // 6 -f y", where the name stays x, whereas "1 -5 6 -f -f" takes -f as the name.
    const std::string r156 = two("1", "1", "3", "2", "(x - 3)(x - 2)");
    // Expected for coefficients such as 1E+1000000000. A large value within the quoted limit still
    // gets a report: "1 1E+200 0" has D near 1E+400 and shows Infinity for the roots. Tiny
    // exponents such as 1E-1000000000 give ordinary roots too.
    const std::string overflow = "Переповнення: результат виходить за межі десяткових чисел (порядок понад 999999)\n";
    std::vector<line_case> v = {
        // The three outcomes.
        {"1 -5 6", r156},
        {"1 0 1", none("-4")},
        {"1 2 1", one("0", "0", "-1", "(x + 1)^2")},
        // Too few fields.
        {"", empty_line()},
        {" \t  \r", empty_line()},
        {"\u00A0\u3000", empty_line()},
        {"1", too_few(1)},
        {"1 2", too_few(2)},
        {"  1   2  ", too_few(2)},
        // The option fields.
        {"1 -5 6 y", two("1", "1", "3", "2", "(y - 3)(y - 2)", "y")},
        {"1 -5 6 -f", two("1", "1", "3", "2", "(x - 3)(x - 2)")},
        {"1 -5 6 y -f", two("1", "1", "3", "2", "(y - 3)(y - 2)", "y")},
        {"1 -5 6 -f y", r156},
        {"1 -5 6 -f -f", two("1", "1", "3", "2", "(-f - 3)(-f - 2)", "-f")},
        {"1 -5 6 -f -f -f", two("1", "1", "3", "2", "(-f - 3)(-f - 2)", "-f")},
        {"1 -5 6 y z", two("1", "1", "3", "2", "(y - 3)(y - 2)", "y")},
        {"1 -5 6 y z -f", two("1", "1", "3", "2", "(y - 3)(y - 2)", "y")},
        {"1 -5 6 y -f extra", two("1", "1", "3", "2", "(y - 3)(y - 2)", "y")},
        {"1 -5 6 -F", two("1", "1", "3", "2", "(-F - 3)(-F - 2)", "-F")},
        {"1 -5 6 --f", two("1", "1", "3", "2", "(--f - 3)(--f - 2)", "--f")},
        {"1 0 -2 -f", two("8", "28284271247461903/10000000000000000", "28284271247461903/20000000000000000",
                          "-28284271247461903/20000000000000000",
                          "(x - 28284271247461903/20000000000000000)(x + 28284271247461903/20000000000000000)")},
        {"1 0 -2", two("8", "2.8284271247461903", "1.41421356237309515", "-1.41421356237309515",
                       "(x - 1.41421356237309515)(x + 1.41421356237309515)")},
        // The slash rule: any coefficient with a slash switches to Frc; the
        // variable's slash does not.
        {"1/2 -3/2 1", two("1/4", "1/2", "2", "1", "1/2(x - 2)(x - 1)")},
        {"1 -3/2 1/2 y", two("1/4", "1/2", "1", "1/2", "(y - 1)(y - 1/2)", "y")},
        {"1 -5 6/1", r156},
        {"1/1 -5 6 y z", two("1", "1", "3", "2", "1/1(y - 3)(y - 2)", "y")},
        {"1 -5 6 a/b", two("1", "1", "3", "2", "(a/b - 3)(a/b - 2)", "a/b")},
        {"1 1.5 0.5 a/b", two("0.25", "0.5", "-0.5", "-1", "(a/b + 0.5)(a/b + 1)", "a/b")},
        {"1 1.5 0.5 -f", two("1/4", "1/2", "-1/2", "-1", "(x + 1/2)(x + 1)")},
        // Display form and the typed first coefficient.
        {"1.0 2 1", one("0.0", "0", "-1", "1.0(x + 1)^2")},
        {"1 1.50 0", two("2.2500", "1.5", "0", "-1.5", "x(x + 1.5)")},
        {"1 -11 10", two("81", "9", "10", "1", "(x - 10)(x - 1)")},
        {"2 -4 -6", two("64", "8", "3", "-1", "2(x - 3)(x + 1)")},
        {"2 -4 -6 -f", two("64", "8", "3", "-1", "2(x - 3)(x + 1)")},
        {"-1 0 4", two("16", "4", "-2", "2", "-(x + 2)(x - 2)")},
        {"-1 4 -4", one("0", "0", "2", "-(x - 2)^2")},
        {"3 0 0", one("0", "0", "0", "3x^2")},
        {"-1 0 0", one("0", "0", "-0", "-x^2")},
        {"+1 -2 1", one("0", "0", "1", "+1(x - 1)^2")},
        {"01 -2 1", one("0", "0", "1", "01(x - 1)^2")},
        {"1E+3 0 -1E+3", two("4000000", "2000", "1", "-1", "1E+3(x - 1)(x + 1)")},
        {"1 0 -1E-10", two("4E-10", "0.00002", "0.00001", "-0.00001", "(x - 0.00001)(x + 0.00001)")},
        {"1 -3 1", two("5", "2.23606797749979", "2.618033988749895", "0.381966011250105",
                       "(x - 2.618033988749895)(x - 0.381966011250105)")},
        {"1 1 1E-30", two("1.000000000000000000000000000", "1", "0", "-1", "x(x + 1)")},
        {"1e-20 1 1", two("0.99999999999999999996", "1", "0E+19", "-1.0E+20", "1e-20x(x + 1.0E+20)")},
        {"9999999999999999999999999999999 1 -1",
         two("4.000000000000000000000000000E+31", "6324555320336759", "3.162277660168379E-16", "-3.16227766016838E-16",
             "9999999999999999999999999999999(x - 3.162277660168379E-16)(x + 3.16227766016838E-16)")},
        {"1 1E+200 0", two("1.000000000000000000000000000E+400", "Infinity", "Infinity", "-Infinity",
                           "(x - Infinity)(x + Infinity)")},
        // b² is the standard's power: a zero b squares to 0, exponent 0.
        {"1 0.0 -4", two("16", "4", "2", "-2", "(x - 2)(x + 2)")},
        {"2 0e-5 -8", two("64", "8", "2", "-2", "2(x - 2)(x + 2)")},
        {"1 0.00 0", one("0", "0", "0", "x^2")},
        {"30 0.0 15", none("-1800")},
        {"-3.0 0.00 0", one("0.0", "0", "-0", "-3.0x^2")},
        {"-1 0E+5 0E+5", one("0", "0", "-0E+5", "-x^2")},
        {"1 0.50 0", two("0.2500", "0.5", "0", "-0.5", "x(x + 0.5)")},
        {"inf 1 1", none("-Infinity")},
        // Exponents beyond the decimal library's range: the working gives
        // what the exact values give.
        {"1 1 1E-1000000000", two("1.000000000000000000000000000", "1", "0", "-1", "x(x + 1)")},
        {"1 0E+1000000000 -1", two("4", "2", "1", "-1", "(x - 1)(x + 1)")},
        {"1 1E-1000000000 0", one("0E-1000026", "0", "-0E-1000026", "x^2")},
        {"1 1 -1e-98765432109876543210", two("1.000000000000000000000000000", "1", "0", "-1", "x(x + 1)")},
        {"1E+1000000000 1 1", overflow},
        {"1 1 1E+1000000000", overflow},
        {"1 1 1e+12345678901234567890", overflow},
        {"1 2 5 -f", none("-16")},
        {"1 2 3 4 5 6", none("-8")},
        // Failures of the library, printed as they are.
        {"0 1 1", library_failure("0", "1", "1", Dec)},
        {"0 1 1 -f", library_failure("0", "1", "1", Frc)},
        {"0 -1 1", library_failure("0", "-1", "1", Dec)},
        {"0 0 0", library_failure("0", "0", "0", Dec)},
        {"abc 1 1", library_failure("abc", "1", "1", Dec)},
        {"1 abc 1 -f", library_failure("1", "abc", "1", Frc)},
        {"1 NaN 1", library_failure("1", "NaN", "1", Dec)},
        {"1 1/0 1", library_failure("1", "1/0", "1", Frc)},
        {"-f -f -f", library_failure("-f", "-f", "-f", Dec)},
        {"1 -5 6\u200By", library_failure("1", "-5", "6\u200By", Dec)},
        {"1 -5 \x01", library_failure("1", "-5", "\x01", Dec)},
        // The variable name is used unchanged, whatever bytes it holds.
        {"1 -5 6 ж", two("1", "1", "3", "2", "(ж - 3)(ж - 2)", "ж")},
        {"1 -5 6 \x01", two("1", "1", "3", "2", "(\x01 - 3)(\x01 - 2)", "\x01")},
        {"1 -5 6 \x1b[31m", two("1", "1", "3", "2", "(\x1b[31m - 3)(\x1b[31m - 2)", "\x1b[31m")},
        {"1 -5 6 \x7f\x08", two("1", "1", "3", "2", "(\x7f\x08 - 3)(\x7f\x08 - 2)", "\x7f\x08")},
        {std::string("1 -5 6 a\0b", 10),
         two("1", "1", "3", "2", std::string("(a\0b - 3)(a\0b - 2)", 18), std::string("a\0b", 3))},
        {"1 2 1 \u202E", one("0", "0", "-1", "(\u202E + 1)^2", "\u202E")},
        // Whitespace of every kind between and around the fields.
        {"\t1 \t -5\v\f6\r", r156},
        {"  1   -5   6  ", r156},
        {"1\u00A0-5\u3000 6\u2003y\u202F-f\u2029", two("1", "1", "3", "2", "(y - 3)(y - 2)", "y")},
        {"1 -5 6\u0085y", two("1", "1", "3", "2", "(y - 3)(y - 2)", "y")},
        // Lines that are not UTF-8: nothing of them is echoed.
        {"\xFF", invalid_utf8(1)},
        {"1 -5 6 y\xC0\x80", invalid_utf8(9)},
        {"1 -5 6 \xED\xA0\x80", invalid_utf8(8)},
        {"1 -5 6 \xF4\x90\x80\x80", invalid_utf8(8)},
        {"1 -5 6 y\xE2\x80", invalid_utf8(9)},
        {"\xFF 1 -5 6 y", invalid_utf8(1)},
        {"1 -5 6 \xC0\x80 ab cd ef", invalid_utf8(8)},
        {"1 -5 6 y 0123456789 0123456789 0123456789 0123456789 0123456789\xFF", invalid_utf8(64)},
        {"\xD0", invalid_utf8(1)},
        {"1 2", too_few(2)},
    };
    // Every separator between the fields, alone and repeated.
    for (const char* sep : separators) {
        // A std::string, since `+` cannot join two C strings; many of the separators are several
        // bytes long in UTF-8.
        const std::string s = sep;
        // The separator also leads, trails and is doubled before the 6, so a splitter that yielded
        // empty fields would shift the coefficients. The five fields must come out as 1, -5, 6, y
        // and -f; whole roots read the same with -f as without it.
        v.push_back({s + "1" + s + "-5" + s + s + "6" + s + "y" + s + "-f" + s,
                     two("1", "1", "3", "2", "(y - 3)(y - 2)", "y")});
    }
    // Look-alikes glue the fields together.
    for (const char* other : not_separators) {
        const std::string s = other;
        // With no split, the third coefficient is "6", the look-alike and "y" together, and there
        // is no fourth field. Neither a slash nor -f is present, hence Dec. The temporary behind
        // c_str() lives until the full expression ends, so the pointer stays valid during the
        // call.
        v.push_back({"1 -5 6" + s + "y", library_failure("1", "-5", ("6" + s + "y").c_str(), Dec)});
    }
    return v;
}

// A line as C++ source would write it, for test traces.
inline std::string printable(std::string_view s) {
    std::string out;
    // Read as unsigned char: where char is signed, bytes from 0x80 up would be negative and print
    // as a long run of F digits instead of two digits.
    for (unsigned char c : s) {
        // A backslash takes the hex branch and becomes \x5C, so a backslash in the output always
        // starts an escape.
        if (c >= 0x20 && c < 0x7F && c != '\\') {
            out += static_cast<char>(c);
        } else {
            char buf[8];
            // Writes four characters and the terminating NUL, which fit in the 8 bytes. The work
            // is done per byte, not per character: "ж" becomes \xD0\xB6, and input that is not
            // UTF-8 can be shown as well.
            std::snprintf(buf, sizeof buf, "\\x%02X", c);
            out += buf;
        }
    }
    return out;
}

}  // namespace console_cases

#endif  // QUADRATIC_TESTS_CONSOLE_CASES_HPP
