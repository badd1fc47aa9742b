// √D: the double square root's shortest decimal text, and the value it reads as.
#include "common/binary64.hpp"

#include <mpfr.h>

#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <system_error>

#include "common/digits.hpp"

namespace quadratic::detail {

double square_root(double v) {
    if (FLT_EVAL_METHOD == 0) return std::sqrt(v);
    mpfr_t x;
    mpfr_init2(x, 53);
    mpfr_set_d(x, v, MPFR_RNDN);  // exact: 53 bits hold every double
    mpfr_sqrt(x, x, MPFR_RNDN);
    const double root = mpfr_get_d(x, MPFR_RNDN);  // exact: x has 53 bits and a double's range
    mpfr_clear(x);
    return root;
}

namespace {

// The shortest round-trip digits of v in scientific form: the significant
// digits without the point, as characters and as an integer, their number,
// and the exponent of the first. The scientific form of to_chars gives
// them ("1.4142135623730951e+00": a digit, then a point and digits when
// there are more); the overload without a format may spell an integral
// double with all its exact digits instead.
struct scientific {
    char digits[24];
    std::uint64_t value;
    int count;
    int exponent;
};

scientific scientific_digits(double v) {
    scientific r;
    char sci[40];
    const char* end = std::to_chars(sci, sci + sizeof sci, v, std::chars_format::scientific).ptr;
    const char* p = sci;
    r.digits[0] = *p;
    r.value = static_cast<unsigned>(*p++ - '0');
    r.count = 1;
    if (*p == '.') {
        for (++p; *p != 'e'; ++p) {
            r.digits[r.count++] = *p;
            r.value = r.value * 10 + static_cast<unsigned>(*p - '0');
        }
    }
    ++p;
    const bool negative_exponent = *p++ == '-';
    int exponent = 0;
    for (; p < end; ++p) exponent = exponent * 10 + (*p - '0');
    r.exponent = negative_exponent ? -exponent : exponent;
    return r;
}

// An integral value below 2^53 is its own shortest text: every other
// numeral of as few digits is an integer at least 1 away, and doubles
// this small are at most 1 apart.
bool small_integral(double v) { return v >= 1 && v < 0x1p53 && v == std::trunc(v); }

// The texts between these are positional, the others in exponent form.
bool positional(double v) { return v >= 1e-4 && v < 1e16; }

}  // namespace

shortest_decimal shortest_value(double v) {
    shortest_decimal r;
    if (small_integral(v)) {
        // The integer's digits and the zero after the point.
        r.c = static_cast<std::uint64_t>(v) * 10;
        r.e = -1;
        r.digits = 2;
        while (r.digits < 18 && r.c >= pow10_u64[r.digits]) ++r.digits;
        return r;
    }
    const scientific sci = scientific_digits(v);
    r.c = sci.value;
    const int whole = sci.exponent + 1;  // digits before the point, when positional
    if (positional(v) && sci.count <= whole) {
        // An integral positional text: zeros up to the point, then ".0".
        r.c *= pow10_u64[whole - sci.count + 1];
        r.e = -1;
        r.digits = whole + 1;
        return r;
    }
    r.e = sci.exponent - (sci.count - 1);
    r.digits = sci.count;
    return r;
}

// The text is the value laid out (the rule from the double to the value is
// shortest_value's alone): positionally with -e digits after the point,
// or as the first digit, the others after a point, and the exponent of
// the first digit.
std::size_t shortest_text(double v, char* out) {
    if (std::isinf(v)) {
        std::memcpy(out, "inf", 3);
        return 3;
    }
    const shortest_decimal value = shortest_value(v);
    const int count = value.digits;
    char digits[24] = {};
    std::uint64_t c = value.c;
    for (int k = count - 1; k >= 0; --k, c /= 10) digits[k] = static_cast<char>('0' + c % 10);

    char* o = out;
    if (positional(v)) {
        const int whole = count + value.e;  // digits before the point
        if (whole <= 0) {
            *o++ = '0';
            *o++ = '.';
            for (int k = 0; k < -whole; ++k) *o++ = '0';
            std::memcpy(o, digits, static_cast<std::size_t>(count));
            o += count;
        } else {
            std::memcpy(o, digits, static_cast<std::size_t>(whole));
            o += whole;
            *o++ = '.';
            std::memcpy(o, digits + whole, static_cast<std::size_t>(count - whole));
            o += count - whole;
        }
        return static_cast<std::size_t>(o - out);
    }
    *o++ = digits[0];
    if (count > 1) {
        *o++ = '.';
        std::memcpy(o, digits + 1, static_cast<std::size_t>(count - 1));
        o += count - 1;
    }
    const int exponent = value.e + count - 1;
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
