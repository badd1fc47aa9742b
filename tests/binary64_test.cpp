// The square root's text: shortest digits, positional or exponent form.
#include "common/binary64.hpp"

#include <gtest/gtest.h>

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

}  // namespace
