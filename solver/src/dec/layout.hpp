// `Dec`: decNumber's layout inside `decimal`, for the three sources that include decNumber's headers.
//
// decimal.cpp (the value type and the operations), kind.cpp (reading and
// texts) and small_working.cpp (which stores its results) are the only
// files that see decNumber's own headers and layout; everything here is
// for them alone.
#ifndef QUADRATIC_DEC_LAYOUT_HPP
#define QUADRATIC_DEC_LAYOUT_HPP

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>

#include "dec/decimal.hpp"
#include "dec/plain_numeral.hpp"
#include "dec/small_decimal.hpp"

extern "C" {
#include <decContext.h>
#include <decNumber.h>
}

namespace quadratic {

// The one way into decimal's private storage: the sources of the decimal
// layer, and nothing else, reach it through this.
struct detail::decimal_access {
    static constexpr std::size_t inline_bytes = decimal::inline_bytes;
    static unsigned char* inline_storage(decimal& d) noexcept { return d.inline_storage; }
    static unsigned char*& heap(decimal& d) noexcept { return d.heap; }
    static std::size_t& heap_bytes(decimal& d) noexcept { return d.heap_bytes; }
    static unsigned char* storage(decimal& d) noexcept { return d.heap ? d.heap : d.inline_storage; }
    static const unsigned char* storage(const decimal& d) noexcept { return d.heap ? d.heap : d.inline_storage; }
};

using detail::small;
using detail::small_digits;
using detail::u128;

namespace layout {

using access = detail::decimal_access;

static_assert(DECDPUN == 3, "unit arithmetic below assumes three digits per unit");
static_assert(DECDPUN == detail::digits_per_unit);
static_assert(std::is_same_v<decNumberUnit, detail::digit_unit>);
static_assert(detail::cond::conversion_syntax == DEC_Conversion_syntax);
static_assert(detail::cond::division_by_zero == DEC_Division_by_zero);
static_assert(detail::cond::division_impossible == DEC_Division_impossible);
static_assert(detail::cond::division_undefined == DEC_Division_undefined);
static_assert(detail::cond::insufficient_storage == DEC_Insufficient_storage);
static_assert(detail::cond::inexact == DEC_Inexact);
static_assert(detail::cond::invalid_context == DEC_Invalid_context);
static_assert(detail::cond::invalid_operation == DEC_Invalid_operation);
static_assert(detail::cond::overflow == DEC_Overflow);
static_assert(detail::cond::clamped == DEC_Clamped);
static_assert(detail::cond::rounded == DEC_Rounded);
static_assert(detail::cond::subnormal == DEC_Subnormal);
static_assert(detail::cond::underflow == DEC_Underflow);
static_assert(static_cast<int>(detail::rounding::zero_five_up) == DEC_ROUND_05UP);
static_assert(static_cast<int>(detail::rounding::half_even) == DEC_ROUND_HALF_EVEN);
static_assert(static_cast<int>(detail::rounding::ceiling) == DEC_ROUND_CEILING);
static_assert(static_cast<int>(detail::rounding::floor) == DEC_ROUND_FLOOR);

inline constexpr std::size_t header_bytes = offsetof(decNumber, lsu);
static_assert(sizeof(decNumber) <= access::inline_bytes);
static_assert(alignof(decNumber) <= 8);

// Bytes a decNumber of `digits` digits occupies.
constexpr std::size_t bytes_for(std::int32_t digits) {
    const std::size_t units = (static_cast<std::size_t>(std::max<std::int32_t>(digits, 1)) + DECDPUN - 1) / DECDPUN;
    return std::max(sizeof(decNumber), header_bytes + units * sizeof(decNumberUnit));
}
// The most digits the inline storage holds.
inline constexpr std::int32_t inline_digits =
    static_cast<std::int32_t>((access::inline_bytes - header_bytes) / sizeof(decNumberUnit) * DECDPUN);
static_assert(bytes_for(inline_digits) <= access::inline_bytes && bytes_for(inline_digits + 1) > access::inline_bytes);

inline decNumber* num(decimal& d) noexcept { return reinterpret_cast<decNumber*>(access::storage(d)); }
inline const decNumber* num(const decimal& d) noexcept {
    return reinterpret_cast<const decNumber*>(access::storage(d));
}

// A value whose adjusted exponent lies beyond decNumber's range, read as
// written for a caller of the library, carries this bit, which decNumber
// neither sets nor reads: its decNumber holds the exponent the working
// reads (kind.cpp's held_exponent), and the adjusted exponent as written
// follows the units as text (a sign and the digits), after its length.
// Such a value never enters an operation: the working clears the bit
// (as_held) before it computes with a caller's value, and every result
// an operation writes has decNumber's own bits.
inline constexpr std::uint8_t as_written_bit = 0x01;
static_assert((as_written_bit & (DECNEG | DECSPECIAL)) == 0);

// Where the exponent's text starts: its length (a std::uint64_t) at the
// first multiple of 8 past the units, then its bytes.
constexpr std::size_t as_written_at(std::int32_t digits) { return (bytes_for(digits) + 7) & ~std::size_t{7}; }
inline std::string_view as_written_exponent(const decNumber* x) noexcept {
    const auto* at = reinterpret_cast<const unsigned char*>(x) + as_written_at(x->digits);
    std::uint64_t length;
    std::memcpy(&length, at, sizeof length);
    return {reinterpret_cast<const char*>(at + sizeof length), static_cast<std::size_t>(length)};
}
// Bytes the value occupies, the exponent's text included.
inline std::size_t stored_bytes(const decNumber* x) noexcept {
    if (!(x->bits & as_written_bit)) [[likely]]
        return bytes_for(x->digits);
    return as_written_at(x->digits) + sizeof(std::uint64_t) + as_written_exponent(x).size();
}

// reserve_bytes() beyond the inline storage (decimal.cpp).
decNumber* reserve_more(decimal& d, std::size_t bytes);

// Room for `bytes` bytes of value; the old value is not kept.
inline decNumber* reserve_bytes(decimal& d, std::size_t bytes) {
    if (!access::heap(d) && bytes <= access::inline_bytes)
        return reinterpret_cast<decNumber*>(access::inline_storage(d));
    return reserve_more(d, bytes);
}
// Room for a result of up to `digits` digits; the old value is not kept.
inline decNumber* reserve(decimal& d, std::int32_t digits) {
    if (!access::heap(d) && digits <= inline_digits) return reinterpret_cast<decNumber*>(access::inline_storage(d));
    return reserve_more(d, bytes_for(digits));
}

inline decContext make_context(const detail::context& ctx) noexcept {
    decContext c;
    c.digits = ctx.digits;
    c.emax = ctx.emax;
    c.emin = ctx.emin;
    c.round = static_cast<enum rounding>(ctx.round);
    c.traps = 0;  // never SIGFPE: every condition is read from the status
    c.status = 0;
    c.clamp = ctx.clamp ? 1 : 0;
    return c;
}

// ---- Small coefficients: decNumber's layout to and from `small` ----

// A finite decNumber of at most small_digits digits.
inline bool load(const decNumber* x, small& s) {
    if ((x->bits & DECSPECIAL) || x->digits > small_digits) return false;
    const int units = (x->digits + DECDPUN - 1) / DECDPUN;
    u128 c = 0;
    if (units <= 6) {
        std::uint64_t v = 0;
        for (int u = units - 1; u >= 0; --u) v = v * 1000 + x->lsu[u];
        c = v;
    } else {
        std::uint64_t hi = 0, lo = 0;
        for (int u = units - 1; u >= 6; --u) hi = hi * 1000 + x->lsu[u];
        for (int u = 5; u >= 0; --u) lo = lo * 1000 + x->lsu[u];
        c = static_cast<u128>(hi) * 1000000000000000000ull + lo;
    }
    s.c = c;
    s.e = x->exponent;
    s.digits = x->digits;
    s.neg = (x->bits & DECNEG) != 0;
    return true;
}

inline void put_units(decNumberUnit* lsu, std::uint64_t v, int units) {
    for (int u = 0; u < units; ++u) {
        lsu[u] = static_cast<decNumberUnit>(v % 1000);
        v /= 1000;
    }
}

// Stores a small value (its exponent within decNumber's range).
inline void store(decimal& r, const small& s) {
    const u128 c = s.c;
    const int digits = s.digits;
    decNumber* out = reserve(r, digits);
    out->digits = digits;
    out->exponent = static_cast<std::int32_t>(s.e);
    out->bits = s.neg ? DECNEG : 0;
    const int units = (digits + DECDPUN - 1) / DECDPUN;
    if (units <= 6) {
        put_units(out->lsu, static_cast<std::uint64_t>(c), units);
    } else {
        const auto hi = static_cast<std::uint64_t>(c / 1000000000000000000ull);
        const auto lo = static_cast<std::uint64_t>(c % 1000000000000000000ull);
        put_units(out->lsu, lo, 6);
        put_units(out->lsu + 6, hi, units - 6);
    }
}

// The to-scientific-string text of a finite number of up to 64 digits,
// or its display form (plain_numeral.hpp); false for anything else.
inline bool append_small_text(std::string& out, const decNumber* x, bool display = false, bool absolute = false) {
    if (x->bits & DECSPECIAL) return false;
    return detail::append_units_text(out, x->lsu, x->digits, x->exponent, (x->bits & DECNEG) && !absolute, display);
}

}  // namespace layout
}  // namespace quadratic

#endif  // QUADRATIC_DEC_LAYOUT_HPP
