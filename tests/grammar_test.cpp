// The numeric grammar byte by byte: every byte value at every kind of place in a numeral, read by both kinds.
//
// Each text is a numeral with one byte set to each of the 256 values; the
// readers of both kinds (the Dec reader with its small and long paths, the
// Frc reader with its machine-word and GMP paths) must accept exactly what
// the plain reader below accepts, and read the value it reads. The plain
// reader follows the grammar as it is written, a byte at a time:
//
//   [sign] (digits [. [digits]] | . digits) [(e | E) [sign] digits]   both kinds
//   [sign] digits / digits                                            Frc
//   [sign] (Inf | Infinity | NaN [digits] | sNaN [digits]), any case   Dec
#include <gmpxx.h>
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <string_view>

#include "dec/decimal.hpp"
#include "frc/rational.hpp"

namespace {

using quadratic::decimal;
using quadratic::rational;
using namespace quadratic::detail;

// What the plain reader makes of a text.
struct plain {
    enum class form { none, finite, ratio, infinity, nan, snan } what = form::none;
    bool negative = false;
    std::string coefficient;  // digits without leading zeros ("0" for zero); the NaN payload; the numerator
    std::string denominator;  // ratio: as written
    long long exponent = 0;   // of the coefficient's last digit
    long long written = 0;    // the exponent as written; at least 10^17 for any longer one
};

bool is_digit(char c) { return c >= '0' && c <= '9'; }
char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string without_leading_zeros(const std::string& d) {
    const std::size_t first = d.find_first_not_of('0');
    return first == std::string::npos ? "0" : d.substr(first);
}

plain read_plain(std::string_view s) {
    plain r;
    std::size_t i = 0;
    const auto digits = [&] {
        std::string d;
        while (i < s.size() && is_digit(s[i])) d += s[i++];
        return d;
    };
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) r.negative = s[i++] == '-';
    std::string rest;
    for (std::size_t k = i; k < s.size(); ++k) rest += lower(s[k]);
    if (rest == "inf" || rest == "infinity") {
        r.what = plain::form::infinity;
        return r;
    }
    for (const auto& [word, what] :
         {std::pair{std::string("snan"), plain::form::snan}, std::pair{std::string("nan"), plain::form::nan}}) {
        if (rest.compare(0, word.size(), word) != 0) continue;
        i += word.size();
        const std::string payload = digits();
        if (i == s.size()) {
            r.what = what;
            r.coefficient = without_leading_zeros(payload);
        }
        return r;
    }
    const std::string whole = digits();
    if (i < s.size() && s[i] == '/') {
        ++i;
        const std::string denominator = digits();
        if (!whole.empty() && !denominator.empty() && i == s.size()) {
            r.what = plain::form::ratio;
            r.coefficient = without_leading_zeros(whole);
            r.denominator = denominator;
        }
        return r;
    }
    std::string fraction;
    if (i < s.size() && s[i] == '.') {
        ++i;
        fraction = digits();
    }
    if (whole.empty() && fraction.empty()) return r;
    long long exponent = 0;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        bool negative = false;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
        const std::string e = digits();
        if (e.empty()) return r;
        for (const char d : e)
            if (exponent < 100000000000000000) exponent = exponent * 10 + (d - '0');  // past every range after that
        if (negative) exponent = -exponent;
    }
    if (i != s.size()) return r;
    r.what = plain::form::finite;
    r.coefficient = without_leading_zeros(whole + fraction);
    r.exponent = exponent - static_cast<long long>(fraction.size());
    r.written = exponent;
    return r;
}

std::string shown(std::string_view text) {
    std::string s;
    for (const char c : text) {
        const auto b = static_cast<unsigned char>(c);
        if (b >= 0x20 && b < 0x7f) {
            s += c;
        } else {
            static const char hex[] = "0123456789abcdef";
            s += "\\x";
            s += hex[b >> 4];
            s += hex[b & 15];
        }
    }
    return s;
}

// The Dec reader against the plain one: accepted alike, and an accepted
// value has the plain reading's sign, coefficient and exponent (its text
// form, read plainly, gives them back: the to-scientific-string text keeps
// all three). Beyond the decimal library's range the adjusted exponent is
// held at ±1000000000.
void check_dec(const std::string& text) {
    plain want = read_plain(text);
    if (want.what == plain::form::finite) {
        const auto n = static_cast<long long>(want.coefficient.size());
        const long long adjusted = want.exponent + n - 1;
        if (adjusted > 999999999) want.exponent = 1000000000 - (n - 1);
        if (adjusted < -999999999) want.exponent = -1000000000 - (n - 1);
    }
    const bool numeral = want.what != plain::form::none && want.what != plain::form::ratio;
    decimal x;
    const bool read = try_read_decimal(x, text);
    ASSERT_EQ(read, numeral) << "Dec \"" << shown(text) << "\"";
    if (!read) return;
    const std::string got_text = to_text(x);
    const plain got = read_plain(got_text);
    EXPECT_TRUE(got.what == want.what && got.negative == want.negative && got.coefficient == want.coefficient &&
                got.exponent == want.exponent)
        << "Dec \"" << shown(text) << "\" read as " << got_text;
}

// The Frc reader against the plain one: accepted alike (a zero denominator
// refused as such, and a nonzero value whose integer, or the power of ten
// under it, would take more than a field's 4194304 digits), and an accepted value
// equal to the plain reading's, whether long ratios come in lowest terms or
// as written.
void check_frc(const std::string& text) {
    const plain want = read_plain(text);
    read_outcome expected = read_outcome::unreadable;
    mpq_class value;
    constexpr long long field = 4194304;
    const auto significant = static_cast<long long>(want.coefficient.size());
    if (want.what == plain::form::finite && want.coefficient != "0" &&
        ((want.exponent > 0 && significant + want.exponent > field) || -want.exponent > field)) {
        expected = read_outcome::too_large;
    } else if (want.what == plain::form::finite && want.coefficient == "0") {
        expected = read_outcome::read;  // zero, whatever the exponent
    } else if (want.what == plain::form::finite) {
        expected = read_outcome::read;
        mpz_class scale;
        mpz_ui_pow_ui(scale.get_mpz_t(), 10,
                      static_cast<unsigned long>(want.exponent < 0 ? -want.exponent : want.exponent));
        value = mpz_class(want.coefficient, 10);
        if (want.exponent < 0)
            value /= scale;
        else
            value *= scale;
    } else if (want.what == plain::form::ratio) {
        const mpz_class denominator(want.denominator, 10);
        expected = denominator == 0 ? read_outcome::zero_denominator : read_outcome::read;
        if (denominator != 0) value = mpq_class(mpz_class(want.coefficient, 10), denominator);
    }
    value.canonicalize();
    if (want.negative) value = -value;
    for (const bool as_written : {false, true}) {
        rational r;
        const read_outcome got = try_read_rational(r, text, as_written);
        ASSERT_EQ(static_cast<int>(got), static_cast<int>(expected))
            << "Frc \"" << shown(text) << "\"" << (as_written ? " as written" : "");
        if (got != read_outcome::read) continue;
        mpq_class v = r.value;
        v.canonicalize();
        EXPECT_EQ(v, value) << "Frc \"" << shown(text) << "\"";
    }
}

// A place in a numeral: the text is `before`, the byte, `after`.
struct place {
    const char* name;
    std::string before, after;
};

const std::string forty = "1234567890123456789012345678901234567890";

const place places[] = {
    {"first byte", "", "2.5E+6"},
    {"first byte of a word", "", "nf"},
    {"after the sign", "-", "2.5"},
    {"middle digit of 20", "9876543210", "987654321"},  // beyond 64 bits
    {"middle digit of 25", "123456789012", "456789012345"},
    // A numeral longer than 36 digits goes the long ways; the byte sits at
    // each offset class of the eight-byte digit test.
    {"middle digit of 41, at 7", forty.substr(0, 7), forty.substr(7)},
    {"middle digit of 41, at 19", forty.substr(0, 19), forty.substr(19)},
    {"middle digit of 41, at 30", forty.substr(0, 30), forty.substr(30)},
    {"middle of a long fraction", "0." + forty.substr(0, 20), forty.substr(20)},
    {"right after the point", "12.", "5"},
    {"right after the point of a long numeral", forty + ".", forty},
    {"right after the exponent letter", "12.5E", "13"},
    {"in the exponent", "12.5E+1", "3"},
    {"in the exponent of a long numeral", forty + "e-1", "2"},
    {"right after the slash", "12/", "5"},
    {"in a long denominator", "7/" + forty.substr(0, 25), forty.substr(25)},
    {"last byte", "12.5E+1", ""},
    {"last byte of a numeral", "12.5", ""},
    {"last byte of a long numeral", forty, ""},
    {"last byte of a word", "-Infinit", ""},
    {"a byte after a word", "Infinity", ""},
    {"a byte after a short word", "inf", ""},
    {"in a NaN's payload", "-sNaN1", "2"},
    {"last byte of a ratio", "12/5", ""},
};

TEST(Grammar, EveryByteAtEveryPlaceReadsAsThePlainReaderReadsIt) {
    for (const place& p : places) {
        SCOPED_TRACE(p.name);
        for (int b = 0; b < 256; ++b) {
            const std::string text = p.before + static_cast<char>(b) + p.after;
            check_dec(text);
            check_frc(text);
        }
    }
}

// The bytes next to the digits and the letters, and non-ASCII bytes that
// are digits elsewhere, where each reading path looks at them.
TEST(Grammar, NeighboursOfTheDigitsAreNoDigits) {
    for (const std::string near : {"/", ":", "@", "`", "\xd9\xa1", "\xef\xbc\x91", "\xc0", "\xff", "\x80"}) {
        for (const std::string& text : {
                 "1234567" + near + "9012345678901234567890123456789012",  // a middle digit of a long one
                 near + "5",                                               // first
                 "1." + near,                                              // after the point
                 "1e1" + near,                                             // in the exponent
                 "12" + near,                                              // last
             }) {
            check_dec(text);
            check_frc(text);
        }
    }
    decimal x;
    EXPECT_FALSE(try_read_decimal(x, "1234567:9012345678901234567890123456789012"));
    rational r;
    EXPECT_EQ(try_read_rational(r, "1234567:9012345678901234567890123456789012"), read_outcome::unreadable);
}

}  // namespace
