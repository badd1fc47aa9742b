// The square root's text: shortest digits, positional or exponent form.
#include "common/binary64.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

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
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.text);
        EXPECT_EQ(quadratic::detail::shortest_text(r.v), r.text);
    }
}

}  // namespace
