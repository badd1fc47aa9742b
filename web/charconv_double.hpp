// std::to_chars of a double in scientific form, which the C++ library of
// this emscripten lacks; force-included into the WebAssembly build only.
// The shortest round-trip digits: the correctly rounded forms of 1, 2, ...
// 17 significant digits from the C library's printf, the first one that
// strtod reads back as the same double. Where a power of two's narrower
// gap below makes the rounded form miss, the next form up at that length
// is tried too, as a shortest-digits algorithm would find it.
#ifndef QUADRATIC_WEB_CHARCONV_DOUBLE_HPP
#define QUADRATIC_WEB_CHARCONV_DOUBLE_HPP

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace std {

inline to_chars_result to_chars(char* first, char* last, double value, chars_format) {
    char text[40];
    int length = 0;
    for (int digits = 1; digits <= 17; ++digits) {
        length = std::snprintf(text, sizeof text, "%.*e", digits - 1, value);
        if (std::strtod(text, nullptr) == value) break;
        int exponent = 0;
        if (std::frexp(value, &exponent) == 0.5 || std::frexp(value, &exponent) == -0.5) {
            // The same digits rounded away from zero: the last digit up by one.
            char up[40];
            std::memcpy(up, text, sizeof text);
            char* e = std::strchr(up, 'e');
            char* d = e - 1;
            while (*d == '9' || *d == '.') {
                if (*d == '9') *d = '0';
                --d;
            }
            if (*d >= '0' && *d <= '8') {
                ++*d;
                if (std::strtod(up, nullptr) == value) {
                    std::memcpy(text, up, sizeof text);
                    break;
                }
            }
        }
    }
    if (last - first < length) return {last, errc::value_too_large};
    std::memcpy(first, text, static_cast<size_t>(length));
    return {first + length, errc{}};
}

}  // namespace std

#endif  // QUADRATIC_WEB_CHARCONV_DOUBLE_HPP
