// The numeric-string syntax, read without the decimal library.
#include "numeral.hpp"

#include <algorithm>
#include <cstddef>

namespace quadratic::detail {

std::int64_t numeral_digits(std::string_view s) {
    std::size_t i = 0;
    const std::size_t n = s.size();
    if (i < n && (s[i] == '+' || s[i] == '-')) ++i;
    const auto is_digit = [&](std::size_t k) { return k < n && s[k] >= '0' && s[k] <= '9'; };
    const auto lower = [&](std::size_t k) { return static_cast<char>(s[k] | 0x20); };
    const auto word = [&](std::size_t at, std::string_view w) {
        if (n - at < w.size()) return false;
        for (std::size_t k = 0; k < w.size(); ++k)
            if (lower(at + k) != w[k]) return false;
        return true;
    };
    if (i < n && !is_digit(i) && s[i] != '.') {
        std::size_t at = i;
        if (word(at, "infinity")) return at + 8 == n ? 1 : -1;
        if (word(at, "inf")) return at + 3 == n ? 1 : -1;
        if (word(at, "snan"))
            at += 4;
        else if (word(at, "nan"))
            at += 3;
        else
            return -1;
        std::int64_t payload = 0;
        for (; at < n; ++at, ++payload)
            if (!is_digit(at)) return -1;
        return std::max<std::int64_t>(payload, 1);
    }
    // Leading zeros are no part of the coefficient and are not counted:
    // the reading range then depends on the value alone, so that every
    // number read has a text form that reads back.
    std::int64_t digits = 0, significant = 0;
    const auto count = [&] {
        ++digits;
        if (significant > 0 || s[i] != '0') ++significant;
    };
    for (; is_digit(i); ++i) count();
    if (i < n && s[i] == '.') {
        ++i;
        for (; is_digit(i); ++i) count();
    }
    if (digits == 0) return -1;
    if (i < n && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < n && (s[i] == '+' || s[i] == '-')) ++i;
        if (!is_digit(i)) return -1;
        while (is_digit(i)) ++i;
    }
    return i == n ? std::max<std::int64_t>(significant, 1) : -1;
}

}  // namespace quadratic::detail
