// √D: the double square root's shortest decimal text.
#include "common/binary64.hpp"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <system_error>

namespace quadratic::detail {

std::size_t shortest_text(double v, char* out) {
    if (std::isinf(v)) {
        std::memcpy(out, "inf", 3);
        return 3;
    }
    // An integral value below 2^53 is its own shortest text: every other
    // numeral of as few digits is an integer at least 1 away, and doubles
    // this small are at most 1 apart. Its digits, then ".0".
    if (v >= 1 && v < 0x1p53 && v == std::trunc(v)) {
        char* end = std::to_chars(out, out + shortest_text_room, static_cast<std::uint64_t>(v)).ptr;
        *end++ = '.';
        *end++ = '0';
        return static_cast<std::size_t>(end - out);
    }
    // The scientific form of to_chars gives the shortest round-trip digits
    // ("1.4142135623730951e+00"); the overload without a format may spell an
    // integral double with all its exact digits instead.
    char sci[40];
    const char* end = std::to_chars(sci, sci + sizeof sci, v, std::chars_format::scientific).ptr;
    char digits[24];  // significant digits without the point
    int count = 0;
    const char* p = sci;
    for (; *p != 'e'; ++p)
        if (*p != '.') digits[count++] = *p;
    ++p;
    const bool negative_exponent = *p++ == '-';
    int exponent = 0;
    for (; p < end; ++p) exponent = exponent * 10 + (*p - '0');
    if (negative_exponent) exponent = -exponent;

    char* o = out;
    if (v >= 1e-4 && v < 1e16) {
        if (exponent < 0) {
            *o++ = '0';
            *o++ = '.';
            for (int k = 0; k < -exponent - 1; ++k) *o++ = '0';
            std::memcpy(o, digits, static_cast<std::size_t>(count));
            o += count;
        } else {
            const int int_len = exponent + 1;
            if (count <= int_len) {
                std::memcpy(o, digits, static_cast<std::size_t>(count));
                o += count;
                for (int k = count; k < int_len; ++k) *o++ = '0';
                *o++ = '.';
                *o++ = '0';
            } else {
                std::memcpy(o, digits, static_cast<std::size_t>(int_len));
                o += int_len;
                *o++ = '.';
                std::memcpy(o, digits + int_len, static_cast<std::size_t>(count - int_len));
                o += count - int_len;
            }
        }
        return static_cast<std::size_t>(o - out);
    }
    *o++ = digits[0];
    if (count > 1) {
        *o++ = '.';
        std::memcpy(o, digits + 1, static_cast<std::size_t>(count - 1));
        o += count - 1;
    }
    *o++ = 'e';
    *o++ = exponent < 0 ? '-' : '+';
    const int mag = std::abs(exponent);
    if (mag >= 100) *o++ = static_cast<char>('0' + mag / 100);
    *o++ = static_cast<char>('0' + mag / 10 % 10);
    *o++ = static_cast<char>('0' + mag % 10);
    return static_cast<std::size_t>(o - out);
}

std::string shortest_text(double v) {
    char buf[shortest_text_room];
    return std::string(buf, shortest_text(v, buf));
}

}  // namespace quadratic::detail
