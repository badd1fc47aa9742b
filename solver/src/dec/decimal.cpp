// The `Dec` layer on decNumber: values, reading, texts, and each operation's choice of a fast path or decNumber.
//
// The decimal layer on decNumber, IBM's reference implementation of the
// General Decimal Arithmetic standard. This is the only file that
// includes decNumber's headers.
#include "dec/decimal.hpp"

#include <locale.h>

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>
#include <type_traits>

#include "common/failures.hpp"
#include "common/numeral.hpp"
#include "dec/long_product.hpp"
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

namespace {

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

constexpr std::size_t header_bytes = offsetof(decNumber, lsu);
using access = detail::decimal_access;
static_assert(sizeof(decNumber) <= access::inline_bytes);
static_assert(alignof(decNumber) <= 8);

// Bytes a decNumber of `digits` digits occupies.
constexpr std::size_t bytes_for(std::int32_t digits) {
    const std::size_t units = (static_cast<std::size_t>(std::max<std::int32_t>(digits, 1)) + DECDPUN - 1) / DECDPUN;
    return std::max(sizeof(decNumber), header_bytes + units * sizeof(decNumberUnit));
}
// The most digits the inline storage holds.
constexpr std::int32_t inline_digits =
    static_cast<std::int32_t>((access::inline_bytes - header_bytes) / sizeof(decNumberUnit) * DECDPUN);
static_assert(bytes_for(inline_digits) <= access::inline_bytes && bytes_for(inline_digits + 1) > access::inline_bytes);

decNumber* num(decimal& d) noexcept { return reinterpret_cast<decNumber*>(access::storage(d)); }
const decNumber* num(const decimal& d) noexcept { return reinterpret_cast<const decNumber*>(access::storage(d)); }

// reserve() beyond the inline storage.
[[gnu::noinline]] decNumber* reserve_more(decimal& d, std::int32_t digits) {
    const std::size_t need = bytes_for(digits);
    unsigned char*& heap = access::heap(d);
    std::size_t& heap_bytes = access::heap_bytes(d);
    const std::size_t have = heap ? heap_bytes : access::inline_bytes;
    if (need > have) {
        auto* fresh = new unsigned char[need];
        delete[] heap;
        heap = fresh;
        heap_bytes = need;
    }
    return num(d);
}

// Room for a result of up to `digits` digits; the old value is not kept.
inline decNumber* reserve(decimal& d, std::int32_t digits) {
    if (!access::heap(d) && digits <= inline_digits) return reinterpret_cast<decNumber*>(access::inline_storage(d));
    return reserve_more(d, digits);
}

decContext make_context(const detail::context& ctx) noexcept {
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

// decNumber reads NUL-terminated text; short texts go through a stack buffer.
template <class F>
auto with_c_string(std::string_view text, F f) {
    char buf[128];
    if (text.size() < sizeof buf) {
        std::memcpy(buf, text.data(), text.size());
        buf[text.size()] = '\0';
        return f(buf);
    }
    const std::string copy(text);
    return f(copy.c_str());
}

locale_t c_locale() {
    static const locale_t loc = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return loc;
}

}  // namespace

// ---- Value type ----

decimal::decimal() noexcept {
    // decNumberZero, inline: +0 with exponent 0.
    decNumber* z = reinterpret_cast<decNumber*>(inline_storage);
    z->digits = 1;
    z->exponent = 0;
    z->bits = 0;
    z->lsu[0] = 0;
}

decimal::decimal(const decimal& other) {
    const std::size_t need = bytes_for(num(other)->digits);
    if (need > inline_bytes) {
        heap = new unsigned char[need];
        heap_bytes = need;
    }
    std::memcpy(access::storage(*this), access::storage(other), need);
}

decimal::decimal(decimal&& other) noexcept {
    if (other.heap) {
        heap = other.heap;
        heap_bytes = other.heap_bytes;
        other.heap = nullptr;
        other.heap_bytes = 0;
        decNumberZero(reinterpret_cast<decNumber*>(other.inline_storage));
    } else {
        std::memcpy(inline_storage, other.inline_storage, inline_bytes);  // whole: a fixed-size copy is cheaper
    }
}

decimal& decimal::operator=(const decimal& other) {
    if (this != &other) {
        const std::size_t need = bytes_for(num(other)->digits);
        reserve(*this, num(other)->digits);
        std::memcpy(access::storage(*this), access::storage(other), need);
    }
    return *this;
}

decimal& decimal::operator=(decimal&& other) noexcept {
    if (this != &other) {
        if (other.heap) {
            delete[] heap;
            heap = other.heap;
            heap_bytes = other.heap_bytes;
            other.heap = nullptr;
            other.heap_bytes = 0;
            decNumberZero(reinterpret_cast<decNumber*>(other.inline_storage));
        } else if (heap) {
            std::memcpy(heap, other.inline_storage, bytes_for(num(other)->digits));
        } else {
            std::memcpy(inline_storage, other.inline_storage, inline_bytes);
        }
    }
    return *this;
}

decimal::~decimal() { delete[] heap; }

namespace {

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
bool append_small_text(std::string& out, const decNumber* x, bool display = false, bool absolute = false) {
    if (x->bits & DECSPECIAL) return false;
    return detail::append_units_text(out, x->lsu, x->digits, x->exponent, (x->bits & DECNEG) && !absolute, display);
}

}  // namespace

namespace detail {

// ---- decNumber itself, the reference for every fast path ----

namespace decnumber {

std::uint32_t from_string(decimal& r, std::string_view text, const context& ctx) {
    decContext c = make_context(ctx);
    decNumber* out = reserve(r, ctx.digits);
    with_c_string(text, [&](const char* s) { return decNumberFromString(out, s, &c); });
    return c.status;
}

#define QUADRATIC_DEC_BINARY(name, fn)                                                       \
    std::uint32_t name(decimal& r, const decimal& a, const decimal& b, const context& ctx) { \
        decContext c = make_context(ctx);                                                    \
        fn(reserve(r, ctx.digits), num(a), num(b), &c);                                      \
        return c.status;                                                                     \
    }
QUADRATIC_DEC_BINARY(add, decNumberAdd)
QUADRATIC_DEC_BINARY(subtract, decNumberSubtract)
QUADRATIC_DEC_BINARY(multiply, decNumberMultiply)
QUADRATIC_DEC_BINARY(divide, decNumberDivide)
#undef QUADRATIC_DEC_BINARY

std::uint32_t minus(decimal& r, const decimal& a, const context& ctx) {
    decContext c = make_context(ctx);
    decNumberMinus(reserve(r, ctx.digits), num(a), &c);
    return c.status;
}

std::uint32_t plus(decimal& r, const decimal& a, const context& ctx) {
    decContext c = make_context(ctx);
    decNumberPlus(reserve(r, ctx.digits), num(a), &c);
    return c.status;
}

void append_text(std::string& out, const decimal& a) {
    const std::size_t at = out.size();
    // The longest text: sign, "0.", six leading zeros, the digits, "E+" and
    // ten exponent digits, and the terminating NUL.
    out.resize(at + static_cast<std::size_t>(num(a)->digits) + 24);
    decNumberToString(num(a), out.data() + at);
    out.resize(at + std::strlen(out.data() + at));
}

double to_double(const decimal& a) {
    // glibc's strtod rounds correctly; under the "C" locale the text's point
    // is always the decimal point. Out of range it gives ±HUGE_VAL or a
    // subnormal/zero, which is what we want. It reads no sNaN (it would
    // give 0): every NaN is NaN.
    if (decNumberIsNaN(num(a))) return std::numeric_limits<double>::quiet_NaN();
    std::string text;
    append_text(text, a);
    return strtod_l(text.c_str(), nullptr, c_locale());
}

}  // namespace decnumber

// ---- Primitives: the fast paths first, decNumber for everything else ----

std::uint32_t from_string(decimal& r, std::string_view text, const context& ctx) {
    return decnumber::from_string(r, text, ctx);
}

std::uint32_t compare(decimal& r, const decimal& a, const decimal& b, const context& ctx) {
    decContext c = make_context(ctx);
    decNumberCompare(reserve(r, ctx.digits), num(a), num(b), &c);
    return c.status;
}

namespace {

// The one choice every operation makes: its small operation `fast`
// (small_decimal.hpp) when the context is a small one, every operand loads
// and `fast` does not decline; `otherwise` on the operands as they are
// when not.
template <auto fast, auto otherwise, class... Operands>
inline std::uint32_t small_first(decimal& r, const context& ctx, const Operands&... operands) {
    static_assert(sizeof...(Operands) == 1 || sizeof...(Operands) == 2);
    if (small_context(ctx)) {
        small x[sizeof...(Operands)], z;
        std::size_t i = 0;
        std::uint32_t status = 0;
        if ((load(num(operands), x[i++]) && ...)) {
            bool done;
            if constexpr (sizeof...(Operands) == 1) {
                done = fast(z, x[0], ctx, status);
            } else {
                done = fast(z, x[0], x[1], ctx, status);
            }
            if (done) {
                store(r, z);
                return status;
            }
        }
    }
    return otherwise(r, operands..., ctx);
}

// The leading digits of x·y (y as units) that long_product gives, in
// `head` with the sign bits `bits`, for decNumber to round once under ctx.
const decimal& long_head(decimal& head, const decNumber* x, const digit_unit* y, std::int32_t y_digits,
                         std::int32_t y_exponent, std::uint8_t bits, const context& ctx) {
    decNumber* h = reserve(head, std::min(ctx.digits, x->digits + y_digits) + 3);
    const product_head cut = long_product(x->lsu, x->digits, y, y_digits, ctx.digits, h->lsu);
    h->digits = cut.digits;
    h->exponent = head_exponent(std::int64_t{x->exponent} + y_exponent, cut, ctx.digits, ctx.emin, ctx.emax);
    h->bits = bits;
    return head;
}

// A finite coefficient longer than the precision by more than
// leading_margin digits rounds as its leading digits (those of x × 1) do.
bool rounds_from_head(const decNumber* x, const context& ctx) {
    return !(x->bits & DECSPECIAL) && x->digits > ctx.digits + leading_margin;
}
constexpr digit_unit one = 1;

// Beyond the small operands: a long operand's product from its leading
// digits, and two coefficients both long enough through GMP, whose
// product beats decNumber's.
std::uint32_t long_multiply(decimal& r, const decimal& a, const decimal& b, const context& ctx) {
    const std::int32_t longest = std::max(num(a)->digits, num(b)->digits);
    if (longest > ctx.digits + leading_margin ||
        (num(a)->digits >= product_crossover && num(b)->digits >= product_crossover))
        return multiply_by_integers(r, a, b, ctx);
    return decnumber::multiply(r, a, b, ctx);
}

// Beyond the small operands: a long coefficient rounded from its leading
// digits.
std::uint32_t long_minus(decimal& r, const decimal& a, const context& ctx) {
    if (const decNumber* x = num(a); rounds_from_head(x, ctx)) {
        decimal head;
        return decnumber::minus(r, long_head(head, x, &one, 1, 0, x->bits, ctx), ctx);
    }
    return decnumber::minus(r, a, ctx);
}
std::uint32_t long_plus(decimal& r, const decimal& a, const context& ctx) {
    if (const decNumber* x = num(a); rounds_from_head(x, ctx)) {
        decimal head;
        return decnumber::plus(r, long_head(head, x, &one, 1, 0, x->bits, ctx), ctx);
    }
    return decnumber::plus(r, a, ctx);
}

}  // namespace

std::uint32_t add(decimal& r, const decimal& a, const decimal& b, const context& ctx) {
    return small_first<small_add, decnumber::add>(r, ctx, a, b);
}
std::uint32_t subtract(decimal& r, const decimal& a, const decimal& b, const context& ctx) {
    return small_first<small_subtract, decnumber::subtract>(r, ctx, a, b);
}
std::uint32_t multiply(decimal& r, const decimal& a, const decimal& b, const context& ctx) {
    return small_first<small_multiply, long_multiply>(r, ctx, a, b);
}
std::uint32_t divide(decimal& r, const decimal& a, const decimal& b, const context& ctx) {
    return small_first<small_divide, decnumber::divide>(r, ctx, a, b);
}
std::uint32_t minus(decimal& r, const decimal& a, const context& ctx) {
    return small_first<small_minus, long_minus>(r, ctx, a);
}
std::uint32_t plus(decimal& r, const decimal& a, const context& ctx) {
    return small_first<small_plus, long_plus>(r, ctx, a);
}

std::uint32_t multiply_by_integers(decimal& r, const decimal& a, const decimal& b, const context& ctx) {
    const decNumber* x = num(a);
    const decNumber* y = num(b);
    // Special values and zeros go the library's own way.
    if (((x->bits | y->bits) & DECSPECIAL) || decNumberIsZero(x) || decNumberIsZero(y))
        return decnumber::multiply(r, a, b, ctx);
    // decNumber's own plus performs the one rounding, with the conditions,
    // subnormal handling, clamping and overflow it applies to a product.
    decimal head;
    const auto sign = static_cast<std::uint8_t>((x->bits ^ y->bits) & DECNEG);
    return decnumber::plus(r, long_head(head, x, y->lsu, y->digits, y->exponent, sign, ctx), ctx);
}

std::uint32_t square(decimal& r, const decimal& a, const context& ctx) {
    // A zero's power is 0 with exponent 0, then fitted to the context like
    // any result (a clamping context with a small emax clamps it).
    if (decNumberIsZero(num(a))) return plus(r, decimal(), ctx);
    return multiply(r, a, a, ctx);
}

// ---- The Dec kind ----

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
