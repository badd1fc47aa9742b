// The `Dec` kind: numerals read exactly, the text and display forms, the nearest double.
#include <gmpxx.h>

#include <cstring>
#include <new>
#include <string>
#include <utility>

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

// The adjusted exponent as written, as text with its sign, of a numeral
// whose exponent (scanned as s.exponent) became `exponent` for a
// coefficient of `digits` digits. An exponent of more digits than the
// scanner keeps (±exponent_cap) is taken from the text, whatever its length.
std::string written_adjusted(std::string_view text, const numeral& s, std::int64_t exponent, std::int64_t digits) {
    const std::int64_t shift = exponent - s.exponent + (digits - 1);
    if (s.exponent != exponent_cap && s.exponent != -exponent_cap) {
        const std::int64_t adjusted = s.exponent + shift;  // |s.exponent| < 10^18: no overflow
        std::string text_of(1, adjusted < 0 ? '-' : '+');
        text_of += std::to_string(adjusted < 0 ? -adjusted : adjusted);
        return text_of;
    }
    std::size_t at = text.find_last_of("eE") + 1;
    const bool negative = text[at] == '-';
    if (text[at] == '+' || text[at] == '-') ++at;
    mpz_class adjusted;
    adjusted.set_str(std::string(text.substr(at)), 10);
    if (negative) adjusted = -adjusted;
    adjusted += static_cast<long>(shift);
    std::string text_of(1, sgn(adjusted) < 0 ? '-' : '+');
    text_of += mpz_class(abs(adjusted)).get_str();
    return text_of;
}

// The held value `held` (which read_finite just wrote) with the adjusted
// exponent as written beside it, as layout.hpp describes.
void keep_as_written(decimal& r, const decimal& held, const std::string& exponent) {
    const decNumber* x = num(held);
    const std::size_t at = as_written_at(x->digits);
    decNumber* out = reserve_bytes(r, at + sizeof(std::uint64_t) + exponent.size());
    std::memcpy(out, x, bytes_for(x->digits));
    out->bits |= as_written_bit;
    const std::uint64_t length = exponent.size();
    auto* tail = reinterpret_cast<unsigned char*>(out) + at;
    std::memcpy(tail, &length, sizeof length);
    std::memcpy(tail + sizeof length, exponent.data(), exponent.size());
}

// A finite numeral exactly, its coefficient straight into units; false
// for one of more digits than the decimal library holds. With `as_written`
// a value beyond decNumber's range also keeps its exponent as written.
bool read_finite(decimal& r, std::string_view text, const numeral& s, bool as_written) {
    std::int64_t exponent, digits;
    if (small v; detail::read_small(v, s)) {
        exponent = v.e;
        digits = v.digits;
        v.e = held_exponent(v.e, v.digits);
        store(r, v);
        if (v.e == exponent) [[likely]]
            return true;
    } else {
        plain_numeral n = plain_of(s);
        if (n.digits > max_exponent) return false;
        exponent = n.exponent;
        digits = n.digits;
        n.exponent = held_exponent(n.exponent, n.digits);
        decNumber* out = reserve(r, static_cast<std::int32_t>(n.digits));
        out->digits = static_cast<std::int32_t>(n.digits);
        out->exponent = static_cast<std::int32_t>(n.exponent);
        out->bits = n.negative ? DECNEG : 0;
        plain_units(n, out->lsu);
        if (n.exponent == exponent) return true;
    }
    if (as_written) {
        const decimal held = std::move(r);
        keep_as_written(r, held, written_adjusted(text, s, exponent, digits));
    }
    return true;
}

// The text of a value kept as written: the held value's text, which is in
// exponent form with the adjusted exponent ±(max_exponent + 1), with the
// exponent as written in place of that one.
void append_as_written(std::string& out, const decimal& a, bool absolute) {
    const std::size_t at = out.size();
    decnumber::append_text(out, a);
    if (absolute && out[at] == '-') out.erase(at, 1);
    out.resize(out.rfind('E') + 1);
    out += as_written_exponent(num(a));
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

bool try_read_decimal(decimal& r, std::string_view text, bool as_written) {
    const numeral s = scan_numeral(text);
    switch (s.form) {
        case numeral_form::finite:
            return read_finite(r, text, s, as_written);
        case numeral_form::infinity:
        case numeral_form::nan:
        case numeral_form::snan:
            return read_special(r, text, s);
        default:
            return false;  // outside the grammar, or a ratio
    }
}

decimal read_decimal(std::string_view text, bool as_written) {
    {
        decimal r;
        if (try_read_decimal(r, text, as_written)) return r;
    }
    throw_read_failure(text);
}

void as_held(decimal& a) noexcept { num(a)->bits &= static_cast<std::uint8_t>(~as_written_bit); }

error read_failure(std::string_view text) {
    // A numeral of the grammar that was refused has more digits than the
    // decimal library holds.
    switch (scan_numeral(text).form) {
        case numeral_form::none:
        case numeral_form::ratio:
            return unreadable_error(text, Dec);
        default:
            return too_many_digits_error(text, max_exponent);
    }
}

void throw_read_failure(std::string_view text) {
    throw read_failure(text);  // with no value alive (failures.hpp)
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
    if (num(a)->bits & as_written_bit) [[unlikely]]
        return append_as_written(out, a, false);
    if (!append_small_text(out, num(a))) decnumber::append_text(out, a);
}

std::size_t write_short_text(char* out, const decimal& a, bool display) {
    static_assert(short_text_room >= units_text_room);
    const decNumber* x = num(a);
    if (x->bits & (DECSPECIAL | as_written_bit)) return 0;
    return write_units_text(out, x->lsu, x->digits, x->exponent, (x->bits & DECNEG) != 0, display);
}

void append_display(std::string& out, const decimal& a, bool absolute) {
    // In exponent form the display form is the text form.
    if (num(a)->bits & as_written_bit) [[unlikely]]
        return append_as_written(out, a, absolute);
    if (append_small_text(out, num(a), true, absolute)) return;
    // A special value or more than 64 digits: decNumber's text, trimmed.
    const std::size_t at = out.size();
    decnumber::append_text(out, a);
    if (absolute && out[at] == '-') out.erase(at, 1);
    out.resize(at + display_length(std::string_view(out).substr(at)));
}

std::size_t text_room(const decimal& a) noexcept {
    // As decnumber::append_text reserves, and an exponent as written.
    const decNumber* x = num(a);
    std::size_t room = static_cast<std::size_t>(x->digits) + 24;
    if (x->bits & as_written_bit) [[unlikely]]
        room += as_written_exponent(x).size();
    return room;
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