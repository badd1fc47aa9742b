// The numeric grammar's one scanner: sign, digit spans, exponent or special value, in one pass.
#include "common/numeral.hpp"

#include <cstring>

namespace quadratic::detail {

namespace {

bool is_digit(char c) { return static_cast<unsigned char>(c - '0') < 10; }

// Whether the eight bytes of w are all ASCII digits: the test fast_float
// and simdjson use (is_made_of_eight_digits_fast; D. Lemire, "Quickly
// parsing eight digits"). Adding 0x46 sets a byte's top bit when it is
// above '9', subtracting 0x30 when it is below '0' (or above 0xAF). The
// lowest byte that is no digit receives no carry or borrow from the digits
// below it, so it always shows; a carry it sends on can only add marks.
bool eight_digits(std::uint64_t w) {
    return (((w + 0x4646464646464646ull) | (w - 0x3030303030303030ull)) & 0x8080808080808080ull) == 0;
}

const char* skip_digits(const char* p, const char* end) {
    while (end - p >= 8) {
        std::uint64_t w;
        std::memcpy(&w, p, 8);
        if (!eight_digits(w)) break;
        p += 8;
    }
    while (p != end && is_digit(*p)) ++p;
    return p;
}

std::string_view span(const char* first, const char* last) { return {first, static_cast<std::size_t>(last - first)}; }

// Whether the text from p on starts with `word` (lower case), in any case.
bool starts_with_word(const char* p, const char* end, std::string_view word) {
    if (static_cast<std::size_t>(end - p) < word.size()) return false;
    for (std::size_t k = 0; k < word.size(); ++k)
        if (static_cast<char>(p[k] | 0x20) != word[k]) return false;
    return true;
}

// The special values, from p (after the sign) to the end.
void scan_special(numeral& n, const char* p, const char* end) {
    if (starts_with_word(p, end, "inf")) {
        if (end - p == 3 || (end - p == 8 && starts_with_word(p, end, "infinity"))) n.form = numeral_form::infinity;
        return;
    }
    numeral_form form = numeral_form::nan;
    if (starts_with_word(p, end, "snan")) {
        form = numeral_form::snan;
        p += 4;
    } else if (starts_with_word(p, end, "nan")) {
        p += 3;
    } else {
        return;
    }
    const char* const payload = p;
    if (skip_digits(p, end) != end) return;
    n.whole = span(payload, end);
    n.form = form;
}

}  // namespace

numeral scan_numeral(std::string_view text) {
    numeral n;
    const char* p = text.data();
    const char* const end = p + text.size();
    if (p != end && (*p == '+' || *p == '-')) n.negative = *p++ == '-';
    const char* const first = p;
    p = skip_digits(p, end);
    n.whole = span(first, p);
    if (p == end) {
        if (p != first) n.form = numeral_form::finite;
        return n;
    }
    if (*p == '/') {
        const char* const denominator = ++p;
        p = skip_digits(p, end);
        if (p == end && p != denominator && !n.whole.empty()) {
            n.denominator = span(denominator, p);
            n.form = numeral_form::ratio;
        }
        return n;
    }
    if (*p == '.') {
        const char* const fraction = ++p;
        p = skip_digits(p, end);
        n.fraction = span(fraction, p);
    } else if (p == first) {
        scan_special(n, p, end);
        return n;
    }
    if (n.whole.empty() && n.fraction.empty()) return n;
    if (p != end) {
        if ((*p | 0x20) != 'e') return n;
        bool negative = false;
        if (++p != end && (*p == '+' || *p == '-')) negative = *p++ == '-';
        const char* const digits = p;
        while (p != end && *p == '0') ++p;
        const char* const significant = p;
        p = skip_digits(p, end);
        if (p != end || p == digits) return n;
        if (p - significant > 18) {
            n.exponent = exponent_cap;
        } else {
            for (const char* d = significant; d != p; ++d) n.exponent = n.exponent * 10 + (*d - '0');
        }
        if (negative) n.exponent = -n.exponent;
    }
    n.form = numeral_form::finite;
    return n;
}

}  // namespace quadratic::detail
