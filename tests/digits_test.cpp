// Decimal digits of machine integers from the three-digit table.
#include "common/digits.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <random>
#include <string>

#include "common/wide.hpp"

namespace {

std::string digits_of(std::uint64_t v) {
    char buf[32];
    const std::size_t n = quadratic::detail::write_digits(buf, v);
    return std::string(buf, n);
}

// Every length from 1 to 20 digits, at each power of ten and beside it
// (where a unit is 0, 1 or 999 and the top unit has one, two or three
// digits), and the largest value.
TEST(Digits, AroundEveryPowerOfTen) {
    EXPECT_EQ(digits_of(0), "0");
    EXPECT_EQ(digits_of(std::numeric_limits<std::uint64_t>::max()), "18446744073709551615");
    std::uint64_t p = 1;
    for (int k = 0; k < 20; ++k, p *= 10) {
        const quadratic::detail::u128 wide = p;
        for (const quadratic::detail::u128 w : {wide - 1, wide, wide + 1, 2 * wide - 1, 5 * wide + 7}) {
            if (w > std::numeric_limits<std::uint64_t>::max()) continue;
            const auto v = static_cast<std::uint64_t>(w);
            SCOPED_TRACE(v);
            EXPECT_EQ(digits_of(v), std::to_string(v));
        }
    }
}

TEST(Digits, SeededValuesOfEveryWidth) {
    std::mt19937_64 rng(7);
    for (int i = 0; i < 20000; ++i) {
        const std::uint64_t v = rng() >> (rng() % 64);
        ASSERT_EQ(digits_of(v), std::to_string(v));
    }
}

// The top unit alone, as a decimal's most significant unit is written.
TEST(Digits, TopUnit) {
    for (unsigned v = 0; v < 1000; ++v) {
        char buf[8];
        const std::size_t n = quadratic::detail::write_top_digits(buf, v);
        ASSERT_EQ(std::string(buf, n), std::to_string(v));
    }
}

}  // namespace
