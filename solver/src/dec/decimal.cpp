// The `Dec` layer on decNumber: the value type, and each operation's choice of a fast path or decNumber.
//
// The decimal layer on decNumber, IBM's reference implementation of the
// General Decimal Arithmetic standard. This file and kind.cpp are the only
// ones that include decNumber's headers (through layout.hpp).
#include <locale.h>

#include <cstdlib>
#include <limits>
#include <new>

#include "dec/layout.hpp"
#include "dec/long_product.hpp"

namespace quadratic {

using namespace layout;

namespace layout {

// reserve() beyond the inline storage.
[[gnu::noinline]] decNumber* reserve_more(decimal& d, std::size_t need) {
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

}  // namespace layout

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
    const std::size_t need = stored_bytes(num(other));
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
        const std::size_t need = stored_bytes(num(other));
        reserve_bytes(*this, need);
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
            std::memcpy(heap, other.inline_storage, stored_bytes(num(other)));
        } else {
            std::memcpy(inline_storage, other.inline_storage, inline_bytes);
        }
    }
    return *this;
}

decimal::~decimal() { delete[] heap; }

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

}  // namespace detail
}  // namespace quadratic
