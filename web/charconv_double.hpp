// std::to_chars of a double in scientific form, which the C++ library of
// this emscripten lacks; force-included into the WebAssembly build only.
// The shortest round-trip digits come from the JavaScript engine
// (shortest_double.cpp): its Number.prototype.toExponential() without an
// argument gives exactly the digits to_chars gives, the fewest that read
// back as the same double, the nearest of them to it. (The C library's
// printf and strtod, tried at 1 to 17 digits, took some 60 µs a number
// here: they work in software 128-bit floating point.)
#ifndef QUADRATIC_WEB_CHARCONV_DOUBLE_HPP
#define QUADRATIC_WEB_CHARCONV_DOUBLE_HPP

#include <charconv>
#include <cstring>

// Writes the shortest round-trip text of `value` in printf's %e spelling
// ("2.23606797749979e+00", "-0e+00", "inf", "nan") to `out` (room for 32
// characters) and returns its length.
extern "C" int quadratic_shortest_double(double value, char* out);

namespace std {

inline to_chars_result to_chars(char* first, char* last, double value, chars_format) {
    char text[32];
    const int length = quadratic_shortest_double(value, text);
    if (last - first < length) return {last, errc::value_too_large};
    std::memcpy(first, text, static_cast<size_t>(length));
    return {first + length, errc{}};
}

}  // namespace std

#endif  // QUADRATIC_WEB_CHARCONV_DOUBLE_HPP
