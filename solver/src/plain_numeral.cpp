// Plain decimal numerals read straight into units: one pass to check the
// syntax and find the digits (eight bytes at a time), one to write the
// units, three digits at a time from the end.
#include "plain_numeral.hpp"

#include <cstring>

namespace quadratic::detail {

namespace {

bool is_digit(char c) { return static_cast<unsigned char>(c - '0') < 10; }

// The first byte from p on that is not a digit.
const char* skip_digits(const char* p, const char* end) {
    // Eight bytes are digits when each has the high half 3 both as it is
    // and with 6 added ('9' + 6 is 0x3F, ':' + 6 is 0x40); no sum carries
    // into the next byte once the first test holds.
    constexpr std::uint64_t high = 0xF0F0F0F0F0F0F0F0ull, threes = 0x3030303030303030ull;
    while (end - p >= 8) {
        std::uint64_t w;
        std::memcpy(&w, p, 8);
        if ((w & high) != threes || ((w + 0x0606060606060606ull) & high) != threes) break;
        p += 8;
    }
    while (p != end && is_digit(*p)) ++p;
    return p;
}

const char* skip_zeros(const char* p, const char* end) {
    while (p != end && *p == '0') ++p;
    return p;
}

std::string_view span(const char* first, const char* last) { return {first, static_cast<std::size_t>(last - first)}; }

}  // namespace

bool parse_plain(std::string_view text, plain_numeral& n) {
    const char* p = text.data();
    const char* const end = p + text.size();
    n = plain_numeral{};
    if (p != end && (*p == '+' || *p == '-')) n.negative = *p++ == '-';
    const char* const whole = p;
    p = skip_digits(p, end);
    const char* const whole_end = p;
    const char* fraction = p;
    if (p != end && *p == '.') {
        fraction = ++p;
        p = skip_digits(p, end);
    }
    const char* const fraction_end = p;
    if (whole_end == whole && fraction_end == fraction) return false;

    std::int64_t exponent = 0;
    if (p != end) {
        if (*p != 'e' && *p != 'E') return false;
        ++p;
        bool negative = false;
        if (p != end && (*p == '+' || *p == '-')) negative = *p++ == '-';
        const char* const first = p;
        const char* const significant = skip_zeros(p, end);
        p = skip_digits(significant, end);
        if (p != end || p == first || p - significant > 9) return false;
        for (const char* d = significant; d != p; ++d) exponent = exponent * 10 + (*d - '0');
        if (negative) exponent = -exponent;
    }

    const char* const lead = skip_zeros(whole, whole_end);
    n.whole = span(lead, whole_end);
    n.fraction = span(lead == whole_end ? skip_zeros(fraction, fraction_end) : fraction, fraction_end);
    n.digits = static_cast<std::int64_t>(n.whole.size() + n.fraction.size());
    if (n.digits == 0) n.digits = 1;
    n.exponent = exponent - (fraction_end - fraction);
    return true;
}

void plain_units(const plain_numeral& n, digit_unit* out) {
    digit_unit* u = out;
    unsigned partial = 0, weight = 1;  // the unit being filled and its next digit's weight
    const auto backwards = [&](std::string_view digits) {
        const char* const first = digits.data();
        const char* p = first + digits.size();
        while (p != first) {
            if (weight == 1) {
                for (; p - first >= 3; p -= 3)
                    *u++ = static_cast<digit_unit>((p[-3] - '0') * 100 + (p[-2] - '0') * 10 + (p[-1] - '0'));
                if (p == first) break;
            }
            partial += static_cast<unsigned>(*--p - '0') * weight;
            weight *= 10;
            if (weight == 1000) {
                *u++ = static_cast<digit_unit>(partial);
                partial = 0;
                weight = 1;
            }
        }
    };
    backwards(n.fraction);
    backwards(n.whole);
    // The top unit when partly filled, or the one unit of a zero.
    if (weight != 1 || u == out) *u = static_cast<digit_unit>(partial);
}

}  // namespace quadratic::detail
