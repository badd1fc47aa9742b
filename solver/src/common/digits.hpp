// Decimal digits of machine integers, three at a time from a table; powers of ten of a word.
#ifndef QUADRATIC_DIGITS_HPP
#define QUADRATIC_DIGITS_HPP

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace quadratic::detail {

// 10^k for k ≤ 19, the powers of ten of a 64-bit word.
inline constexpr std::uint64_t pow10_u64[] = {1ull,
                                              10ull,
                                              100ull,
                                              1000ull,
                                              10000ull,
                                              100000ull,
                                              1000000ull,
                                              10000000ull,
                                              100000000ull,
                                              1000000000ull,
                                              10000000000ull,
                                              100000000000ull,
                                              1000000000000ull,
                                              10000000000000ull,
                                              100000000000000ull,
                                              1000000000000000ull,
                                              10000000000000000ull,
                                              100000000000000000ull,
                                              1000000000000000000ull,
                                              10000000000000000000ull};

// The three digits of every number 0..999, four bytes apart: one move of
// four bytes writes them (and one byte more, which the next digits or the
// end of the buffer take).
struct three_digit_table {
    char text[4000];
    constexpr three_digit_table() : text() {
        for (int v = 0; v < 1000; ++v) {
            text[4 * v] = static_cast<char>('0' + v / 100);
            text[4 * v + 1] = static_cast<char>('0' + v / 10 % 10);
            text[4 * v + 2] = static_cast<char>('0' + v % 10);
        }
    }
};
inline constexpr three_digit_table three_digits{};

// Writes the digits of v < 1000 without leading zeros (0 is "0"): their
// number. Writes four bytes.
inline std::size_t write_top_digits(char* out, unsigned v) {
    const std::size_t count = v >= 100 ? 3 : v >= 10 ? 2 : 1;
    std::memcpy(out, three_digits.text + 4 * v + (3 - count), 4);
    return count;
}

// Writes the 18 digits of v < 10^18, leading zeros included, in six moves
// of three. Writes one byte past them.
inline void write_18_digits(char* out, std::uint64_t v) {
    // Most significant first: each move's fourth byte is the next one's first.
    for (int k = 0; k < 6; ++k) std::memcpy(out + 3 * k, three_digits.text + 4 * (v / pow10_u64[15 - 3 * k] % 1000), 4);
}

// Writes the decimal digits of v without leading zeros (0 is "0"): their
// number, at most 20. Writes one byte past them: `out` has room for 21.
inline std::size_t write_digits(char* out, std::uint64_t v) {
    unsigned units[6];  // of three digits, least significant first
    int n = 0;
    for (; v >= 1000; v /= 1000) units[n++] = static_cast<unsigned>(v % 1000);
    char* p = out + write_top_digits(out, static_cast<unsigned>(v));
    while (n > 0) {
        std::memcpy(p, three_digits.text + 4 * units[--n], 4);
        p += 3;
    }
    return static_cast<std::size_t>(p - out);
}

}  // namespace quadratic::detail

#endif  // QUADRATIC_DIGITS_HPP
