// The `Dec` kind: numerals read exactly, the text and display forms, the nearest double.
#include <new>

#include "common/failures.hpp"
#include "common/numeral.hpp"
#include "dec/layout.hpp"

namespace quadratic {

using namespace layout;

namespace detail {

namespace {

// The exponent a value of `digits` digits with this exponent is held at.
// Within the widest range, the exponent as written; beyond it, the value
// is held with its adjusted exponent just past that range's edge, at
// ±(max_exponent + 1), its digits as written. No operation with one such
// operand, in a context of the program's range, tells the two apart: a product or square with
// such a factor overflows, or underflows to the same zero at Etiny, as
// the exact one does; a sum with it, its negation and its rounding
// overflow or underflow alike; a zero's exponent is clamped into the
// context alike. Only a product of two such values from opposite sides
// (1E+2000000000 × 1E-1999999999), or an operation in a context whose
// range reaches that far, could tell them apart: the working multiplies
// two coefficients only as b × b, and in the program's context.
std::int64_t held_exponent(std::int64_t exponent, std::int64_t digits) {
    const std::int64_t adjusted = exponent + digits - 1;
    if (adjusted > max_exponent) return std::int64_t{max_exponent} + 1 - (digits - 1);
    if (adjusted < -max_exponent) return -std::int64_t{max_exponent} - 1 - (digits - 1);
    return exponent;
}

// A finite numeral exactly, its coefficient straight into units; false
// for one of more digits than the decimal library holds.
bool read_finite(decimal& r, const numeral& s) {
    if (small v; detail::read_small(v, s)) {
        v.e = held_exponent(v.e, v.digits);
        store(r, v);
        return true;
    }
    plain_numeral n = plain_of(s);
    if (n.digits > max_exponent) return false;
    n.exponent = held_exponent(n.exponent, n.digits);
    decNumber* out = reserve(r, static_cast<std::int32_t>(n.digits));
    out->digits = static_cast<std::int32_t>(n.digits);
    out->exponent = static_cast<std::int32_t>(n.exponent);
    out->bits = n.negative ? DECNEG : 0;
    plain_units(n, out->lsu);
    return true;
}

// Infinity and the NaNs, through decNumber's reading with a precision of
// as many digits as the payload has.
bool read_special(decimal& r, std::string_view text, const numeral& s) {
    if (s.whole.size() > static_cast<std::size_t>(max_exponent)) return false;
    context wide;
    wide.digits = std::max<std::int32_t>(static_cast<std::int32_t>(s.whole.size()), 1);
    wide.emax = max_exponent;
    wide.emin = -max_exponent;
    const std::uint32_t status = decnumber::from_string(r, text, wide);
    if (status & cond::insufficient_storage) throw std::bad_alloc();
    return (status & cond::failing) == 0;
}

}  // namespace

bool try_read_decimal(decimal& r, std::string_view text) {
    const numeral s = scan_numeral(text);
    switch (s.form) {
        case numeral_form::finite:
            return read_finite(r, s);
        case numeral_form::infinity:
        case numeral_form::nan:
        case numeral_form::snan:
            return read_special(r, text, s);
        default:
            return false;  // outside the grammar, or a ratio
    }
}

decimal read_decimal(std::string_view text) {
    {
        decimal r;
        if (try_read_decimal(r, text)) return r;
    }
    throw_read_failure(text);
}

void throw_read_failure(std::string_view text) {
    // Thrown with no value alive (failures.hpp). A numeral of the grammar
    // that was refused has more digits than the decimal library holds.
    switch (scan_numeral(text).form) {
        case numeral_form::none:
        case numeral_form::ratio:
            throw_unreadable(text, Dec);
        default:
            throw_exponent_range(text, Dec);
    }
}

decimal decimal_from_int(std::int32_t v) {
    decimal r;
    decNumberFromInt32(num(r), v);
    return r;
}

bool is_zero(const decimal& a) noexcept { return decNumberIsZero(num(a)); }
bool is_nan(const decimal& a) noexcept { return decNumberIsNaN(num(a)); }

int sign(const decimal& a) noexcept {
    if (decNumberIsZero(num(a))) return 0;
    return decNumberIsNegative(num(a)) ? -1 : 1;
}

void append_text(std::string& out, const decimal& a) {
    if (!append_small_text(out, num(a))) decnumber::append_text(out, a);
}

void append_display(std::string& out, const decimal& a, bool absolute) {
    if (append_small_text(out, num(a), true, absolute)) return;
    // A special value or more than 64 digits: decNumber's text, trimmed.
    const std::size_t at = out.size();
    decnumber::append_text(out, a);
    if (absolute && out[at] == '-') out.erase(at, 1);
    out.resize(at + display_length(std::string_view(out).substr(at)));
}

std::string to_text(const decimal& a) {
    std::string s;
    append_text(s, a);
    return s;
}

double to_double(const decimal& a) {
    double d;
    small s;
    if (num(a)->digits <= 16 && load(num(a), s) && small_to_double(s, d)) return d;
    return decnumber::to_double(a);
}

}  // namespace detail
}  // namespace quadratic