// The square root's text: shortest digits, positional or exponent form.
#include "common/binary64.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace {

TEST(ShortestText, FormsByMagnitude) {
    const struct {
        double v;
        const char* text;
    } rows[] = {
        {8.0, "8.0"},
        {1.0, "1.0"},
        {0.5, "0.5"},
        {std::sqrt(2.0), "1.4142135623730951"},
        {1e-4, "0.0001"},
        {9.99e-5, "9.99e-05"},
        {1.5e-5, "1.5e-05"},
        {1e15, "1000000000000000.0"},
        {9999999999999998.0, "9999999999999998.0"},
        {1e16, "1e+16"},
        {7.220522835545291e+18, "7.220522835545291e+18"},
        {1.2345678901234568e+29, "1.2345678901234568e+29"},
        {1e100, "1e+100"},
        {1e-300, "1e-300"},
        {0.0, "0e+00"},
        {std::numeric_limits<double>::denorm_min(), "5e-324"},
        {std::numeric_limits<double>::infinity(), "inf"},
        {123.456, "123.456"},
        {1000.0, "1000.0"},
        {10.0, "10.0"},
        {123456789.0, "123456789.0"},
        {4503599627370497.0, "4503599627370497.0"},
        {9007199254740991.0, "9007199254740991.0"},
        {9007199254740992.0, "9007199254740992.0"},
        {9007199254740994.0, "9007199254740994.0"},
        {1.0000000000000002, "1.0000000000000002"},
        {2251799813685248.5, "2251799813685248.5"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.text);
        EXPECT_EQ(quadratic::detail::shortest_text(r.v), r.text);
    }
}

// Integral values, as the square roots of perfect squares are: the digits
// of the integer and ".0".
TEST(ShortestText, IntegralValues) {
    for (std::uint64_t n : {1ull, 2ull, 9ull, 10ull, 99ull, 100ull, 101ull, 65535ull, 1000000ull, 94906265ull,
                            999999999999999ull, 1000000000000000ull, 4503599627370495ull}) {
        for (std::uint64_t k : {n, n + 1, n * 3 + 7}) {
            if (k >= (std::uint64_t{1} << 53)) continue;
            SCOPED_TRACE(k);
            EXPECT_EQ(quadratic::detail::shortest_text(static_cast<double>(k)), std::to_string(k) + ".0");
        }
    }
}

// The value a text of digits, an optional point and an optional exponent
// reads as: every digit after the leading zeros, and the exponent of the last.
quadratic::detail::shortest_decimal read_back(const std::string& text) {
    std::string digits;
    int after_point = -1, written_exponent = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char ch = text[i];
        if (ch == '.') {
            after_point = 0;
        } else if (ch == 'e') {
            written_exponent = std::stoi(text.substr(i + 1));
            break;
        } else {
            digits += ch;
            if (after_point >= 0) ++after_point;
        }
    }
    const std::size_t first = std::min(digits.find_first_not_of('0'), digits.size() - 1);
    const std::string coefficient = digits.substr(first);
    return {std::stoull(coefficient), written_exponent - std::max(after_point, 0),
            static_cast<int>(coefficient.size())};
}

void expect_reads_as_text(double v) {
    const std::string text = quadratic::detail::shortest_text(v);
    SCOPED_TRACE(text);
    const auto want = read_back(text);
    const auto got = quadratic::detail::shortest_value(v);
    EXPECT_EQ(got.c, want.c);
    EXPECT_EQ(got.e, want.e);
    EXPECT_EQ(got.digits, want.digits);
}

// The value without the text is the one the text reads as: the ".0" of an
// integral text a digit, the zeros before the point of a long integral
// text digits too, the exponent form's exponent less its digits.
TEST(ShortestValue, AsTheTextReads) {
    const struct {
        double v;
        std::uint64_t c;
        int e, digits;
    } rows[] = {
        {8.0, 80, -1, 2},
        {1.0, 10, -1, 2},
        {10.0, 100, -1, 3},
        {99.0, 990, -1, 3},
        {0.5, 5, -1, 1},
        {std::sqrt(2.0), 14142135623730951ull, -16, 17},
        {1e-4, 1, -4, 1},
        {9.99e-5, 999, -7, 3},
        {1.5e-5, 15, -6, 2},
        {1e15, 10000000000000000ull, -1, 17},
        {9007199254740994.0, 90071992547409940ull, -1, 17},
        {9007199254741000.0, 90071992547410000ull, -1, 17},
        {9999999999999998.0, 99999999999999980ull, -1, 17},
        {1e16, 1, 16, 1},
        {7.220522835545291e+18, 7220522835545291ull, 3, 16},
        {123.456, 123456, -3, 6},
        {2251799813685248.5, 22517998136852485ull, -1, 17},
        {std::numeric_limits<double>::denorm_min(), 5, -324, 1},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.v);
        const auto got = quadratic::detail::shortest_value(r.v);
        EXPECT_EQ(got.c, r.c);
        EXPECT_EQ(got.e, r.e);
        EXPECT_EQ(got.digits, r.digits);
        expect_reads_as_text(r.v);
    }
}

// Square roots of the magnitudes a line makes, integral and not, from
// tiny to past 10^16, and doubles around the forms' borders.
TEST(ShortestValue, SquareRootsAndBorders) {
    for (std::uint64_t n = 1; n < 3000; n += 7) {
        for (const double scale : {1.0, 1e-2, 1e-9, 1e-12, 1e6, 1e24, 1e33}) {
            expect_reads_as_text(std::sqrt(static_cast<double>(n) * scale));
            expect_reads_as_text(static_cast<double>(n * n) * scale);
        }
    }
    for (const double border : {1e-4, 1e16, 0x1p53, 1.0}) {
        double v = border;
        for (int k = 0; k < 4; ++k) v = std::nextafter(v, 0.0);
        for (int k = 0; k < 8; ++k, v = std::nextafter(v, 1e300)) expect_reads_as_text(v);
    }
}

}  // namespace
