// The rules of valid UTF-8, in one place: the console checks its lines with
// them and the descriptions of failures quote input by them.
#ifndef QUADRATIC_UTF8_HPP
#define QUADRATIC_UTF8_HPP

#include <cstddef>
#include <string_view>

namespace quadratic::detail {

// Length of the UTF-8 sequence that starts at s[i] (i < s.size()), with its
// code point in `cp`; 0 when the bytes there are no valid sequence: a
// continuation byte out of place or missing, an overlong form, a surrogate
// or a code point beyond U+10FFFF.
//   "a" → 1, "ж" → 2, "√" → 3, "😀" → 4; "\xC0\x80", "\xED\xA0\x80", "\xF4\x90\x80\x80" → 0
inline std::size_t utf8_sequence(std::string_view s, std::size_t i, char32_t& cp) noexcept {
    const auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = b(i);
    std::size_t n = 0;
    char32_t min = 0;
    if (c < 0x80) {
        cp = c;
        return 1;
    } else if (c >= 0xC2 && c <= 0xDF) {
        n = 2, cp = c & 0x1F, min = 0x80;
    } else if (c >= 0xE0 && c <= 0xEF) {
        n = 3, cp = c & 0x0F, min = 0x800;
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4, cp = c & 0x07, min = 0x10000;
    } else {
        return 0;
    }
    if (i + n > s.size()) return 0;
    for (std::size_t k = 1; k < n; ++k) {
        if ((b(i + k) & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (b(i + k) & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return n;
}

}  // namespace quadratic::detail

#endif  // QUADRATIC_UTF8_HPP
