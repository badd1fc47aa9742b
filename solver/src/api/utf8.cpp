// valid_unicode_prefix: how much of a line is valid UTF-8, ASCII a word at a time.
#include "common/utf8.hpp"

#include <cstdint>
#include <cstring>
#include <string_view>

#include "quadratic/solver.hpp"

namespace quadratic {

std::size_t valid_unicode_prefix(std::string_view text) noexcept {
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n) {
        // Runs of ASCII, eight bytes at a time.
        while (i + 8 <= n) {
            std::uint64_t w;
            std::memcpy(&w, s + i, 8);
            if (w & 0x8080808080808080u) break;
            i += 8;
        }
        if (i == n) break;
        if (s[i] < 0x80) {
            ++i;
            continue;
        }
        char32_t cp;
        const std::size_t len = detail::utf8_sequence(text, i, cp);
        if (len == 0) return i;
        i += len;
    }
    return n;
}

}  // namespace quadratic
