// `Dec`: scanned finite numerals into units; short coefficients' texts and the display form's trim.
//
// The scanner's digit spans written into units, three digits at a time from
// the end; the text of a short coefficient written straight from its units,
// three digits from a table; and the display form's trim of a decimal text.
#include "dec/plain_numeral.hpp"

#include <cstring>
#include <string>

#include "common/digits.hpp"

namespace quadratic::detail {

namespace {

std::string_view without_leading_zeros(std::string_view d) {
    std::size_t k = 0;
    while (k < d.size() && d[k] == '0') ++k;
    return d.substr(k);
}

}  // namespace

plain_numeral plain_of(const numeral& s) {
    plain_numeral n;
    n.negative = s.negative;
    n.whole = without_leading_zeros(s.whole);
    n.fraction = n.whole.empty() ? without_leading_zeros(s.fraction) : s.fraction;
    n.digits = static_cast<std::int64_t>(n.whole.size() + n.fraction.size());
    if (n.digits == 0) n.digits = 1;
    n.exponent = s.exponent - static_cast<std::int64_t>(s.fraction.size());
    return n;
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

std::size_t display_length(std::string_view text, std::size_t fraction) {
    std::size_t end = text.size();
    while (end > fraction && text[end - 1] == '0') --end;
    return end == fraction ? fraction - 1 : end;
}

std::size_t display_length(std::string_view text) {
    std::size_t fraction = text.size();  // where the digits ending the text begin
    while (fraction > 0 && static_cast<unsigned char>(text[fraction - 1] - '0') < 10) --fraction;
    if (fraction == 0 || text[fraction - 1] != '.') return text.size();
    return display_length(text, fraction);
}

bool append_units_text(std::string& out, const digit_unit* units, std::int32_t digits, std::int32_t exponent,
                       bool negative, bool display) {
    char buf[units_text_room];
    const std::size_t length = write_units_text(buf, units, digits, exponent, negative, display);
    if (length == 0) return false;
    out.append(buf, length);
    return true;
}

namespace {

// The digits are copied 64 bytes at a time whatever their number: a copy of
// a fixed size takes a few moves, one of a variable size a call. The bytes
// past the digits are written over next or lie past the text's end; every
// source has 64 bytes to read and every destination room for 64
// (units_text_room).
inline void copy64(char* to, const char* from) { std::memcpy(to, from, 64); }

}  // namespace

std::size_t write_units_text(char* buf, const digit_unit* units, std::int32_t digits, std::int32_t exponent,
                             bool negative, bool display) {
    const int n = digits;
    if (n > 64) return 0;
    char figures[figures_room];
    const int count = (n + digits_per_unit - 1) / digits_per_unit;
    int at = 0;
    const int top = n - (count - 1) * digits_per_unit;  // digits in the most significant unit
    std::memcpy(figures, three_digits.text + 4 * units[count - 1] + (digits_per_unit - top), 4);
    at += top;
    for (int u = count - 2; u >= 0; --u) {
        std::memcpy(figures + at, three_digits.text + 4 * units[u], 4);  // the fourth byte is overwritten next
        at += 3;
    }
    return write_figures_text(buf, figures, n, exponent, negative, display);
}

std::size_t write_figures_text(char* buf, const char* figures, int n, std::int64_t exponent, bool negative,
                               bool display) {
    const std::int64_t e = exponent;
    const std::int64_t adjusted = e + n - 1;
    char* p = buf;
    const char* fraction = nullptr;  // the digits after the point, when the text ends in them
    if (negative) *p++ = '-';
    if (e <= 0 && adjusted >= -6) {
        if (e == 0) {
            copy64(p, figures);
            p += n;
        } else {
            const auto before = static_cast<int>(n + e);  // digits before the point
            if (before > 0) {
                copy64(p, figures);
                p += before;
                *p++ = '.';
                fraction = p;
                copy64(p, figures + before);
                p += n - before;
            } else {
                *p++ = '0';
                *p++ = '.';
                fraction = p;
                for (int k = 0; k < -before; ++k) *p++ = '0';
                copy64(p, figures);
                p += n;
            }
        }
    } else {
        *p++ = figures[0];
        if (n > 1) {
            *p++ = '.';
            copy64(p, figures + 1);
            p += n - 1;
        }
        *p++ = 'E';
        *p++ = adjusted < 0 ? '-' : '+';
        char exp[24];
        int len = 0;
        for (std::uint64_t m = static_cast<std::uint64_t>(adjusted < 0 ? -adjusted : adjusted);; m /= 10) {
            exp[len++] = static_cast<char>('0' + m % 10);
            if (m < 10) break;
        }
        while (len) *p++ = exp[--len];
    }
    std::size_t length = static_cast<std::size_t>(p - buf);
    if (display && fraction) length = display_length({buf, length}, static_cast<std::size_t>(fraction - buf));
    return length;
}

}  // namespace quadratic::detail
