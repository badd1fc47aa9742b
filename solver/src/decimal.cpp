// The decimal layer on decNumber, IBM's reference implementation of the
// General Decimal Arithmetic specification. This is the only file that
// includes decNumber's headers.
#include "decimal.hpp"

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <locale.h>
#include <memory>
#include <new>

#include <gmp.h>

#include "failures.hpp"

extern "C" {
#include <decContext.h>
#include <decNumber.h>
}

namespace quadratic {

namespace {

static_assert(DECDPUN == 3, "unit arithmetic below assumes three digits per unit");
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
static_assert(sizeof(decNumber) <= decimal::inline_bytes);
static_assert(alignof(decNumber) <= 8);

// Bytes a decNumber of `digits` digits occupies.
constexpr std::size_t bytes_for(std::int32_t digits) {
    const std::size_t units = (static_cast<std::size_t>(std::max<std::int32_t>(digits, 1)) + DECDPUN - 1) / DECDPUN;
    return std::max(sizeof(decNumber), header_bytes + units * sizeof(decNumberUnit));
}

unsigned char* storage(decimal& d) noexcept { return d.heap ? d.heap : d.inline_storage; }
const unsigned char* storage(const decimal& d) noexcept { return d.heap ? d.heap : d.inline_storage; }

decNumber* num(decimal& d) noexcept { return reinterpret_cast<decNumber*>(storage(d)); }
const decNumber* num(const decimal& d) noexcept { return reinterpret_cast<const decNumber*>(storage(d)); }

// Room for a result of up to `digits` digits; the old value is not kept.
decNumber* reserve(decimal& d, std::int32_t digits) {
    const std::size_t need = bytes_for(digits);
    const std::size_t have = d.heap ? d.heap_bytes : decimal::inline_bytes;
    if (need > have) {
        auto* fresh = new unsigned char[need];
        delete[] d.heap;
        d.heap = fresh;
        d.heap_bytes = need;
    }
    return num(d);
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

// The numeric-string syntax: [sign] (digits [. [digits]] | . digits)
// [(e|E) [sign] digits], or [sign] Inf, Infinity, NaN[digits], sNaN[digits]
// in any case. Returns the number of digits the value carries (coefficient
// or NaN payload, at least 1), or -1 when the text is outside the syntax.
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
        if (word(at, "snan")) at += 4;
        else if (word(at, "nan")) at += 3;
        else return -1;
        std::int64_t payload = 0;
        for (; at < n; ++at, ++payload)
            if (!is_digit(at)) return -1;
        return std::max<std::int64_t>(payload, 1);
    }
    std::int64_t digits = 0;
    for (; is_digit(i); ++i) ++digits;
    if (i < n && s[i] == '.') {
        ++i;
        for (; is_digit(i); ++i) ++digits;
    }
    if (digits == 0) return -1;
    if (i < n && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < n && (s[i] == '+' || s[i] == '-')) ++i;
        if (!is_digit(i)) return -1;
        while (is_digit(i)) ++i;
    }
    return i == n ? digits : -1;
}

// decNumber reads NUL-terminated text; short texts go through a stack buffer.
template <class F>
auto with_c_string(std::string_view text, F f) {
    char small[128];
    if (text.size() < sizeof small) {
        std::memcpy(small, text.data(), text.size());
        small[text.size()] = '\0';
        return f(small);
    }
    const std::string copy(text);
    return f(copy.c_str());
}

// ---- Long products through GMP ----
//
// decNumber multiplies coefficients digit group by digit group, in time
// quadratic in their length. For long coefficients the exact product is
// formed as a GMP integer instead (subquadratic conversion and product).
// Only its leading digits matter: the product is cut to p+2 or p+3 leading
// digits (p the context's precision) by one division by a power of ten, and
// a nonzero remainder is kept as a final sticky digit 1. That shortened
// number rounds exactly as the whole product would in every rounding mode
// (the guard digit is exact and the digits below it only tell zero from
// nonzero), also when the result is subnormal and rounds at a higher digit.
// decNumber's own plus then performs that one rounding under the context,
// with the conditions, subnormal handling, clamping and overflow it applies
// to a product.

// The coefficient of a finite decNumber as a GMP integer.
void coefficient_to_mpz(mpz_t z, const decNumber* x) {
    const std::int32_t digits = x->digits;
    // Digits as values 0..9, most significant first, as mpn_set_str reads them.
    const std::unique_ptr<unsigned char[]> bytes(new unsigned char[static_cast<std::size_t>(digits)]);
    const std::int32_t units = (digits + DECDPUN - 1) / DECDPUN;
    std::int32_t at = digits;
    for (std::int32_t u = 0; u < units; ++u) {
        unsigned v = x->lsu[u];
        for (int k = 0; k < DECDPUN && at > 0; ++k) {
            bytes[static_cast<std::size_t>(--at)] = static_cast<unsigned char>(v % 10);
            v /= 10;
        }
    }
    // Room for digits·log2(10) bits, as mpn_set_str asks.
    const auto limbs = static_cast<mp_size_t>(static_cast<double>(digits) * 3.3219280948873623 / GMP_NUMB_BITS + 2);
    mp_limb_t* rp = mpz_limbs_write(z, limbs);
    const mp_size_t n = mpn_set_str(rp, bytes.get(), static_cast<std::size_t>(digits), 10);
    mpz_limbs_finish(z, n);
}

// Stores the non-negative integer z, with the given sign bits and exponent,
// as the decNumber in `d` (exactly; no context applies).
decNumber* set_from_mpz(decimal& d, mpz_srcptr z, std::uint8_t bits, std::int32_t exponent);

struct mpz_holder {
    mpz_t z;
    mpz_holder() { mpz_init(z); }
    ~mpz_holder() { mpz_clear(z); }
    mpz_holder(const mpz_holder&) = delete;
    mpz_holder& operator=(const mpz_holder&) = delete;
};

locale_t c_locale() {
    static const locale_t loc = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return loc;
}

}  // namespace

// ---- Value type ----

decimal::decimal() noexcept { decNumberZero(reinterpret_cast<decNumber*>(inline_storage)); }

decimal::decimal(const decimal& other) {
    const std::size_t need = bytes_for(num(other)->digits);
    if (need > inline_bytes) {
        heap = new unsigned char[need];
        heap_bytes = need;
    }
    std::memcpy(storage(*this), storage(other), need);
}

decimal::decimal(decimal&& other) noexcept {
    if (other.heap) {
        heap = other.heap;
        heap_bytes = other.heap_bytes;
        other.heap = nullptr;
        other.heap_bytes = 0;
        decNumberZero(reinterpret_cast<decNumber*>(other.inline_storage));
    } else {
        std::memcpy(inline_storage, other.inline_storage, bytes_for(num(other)->digits));
    }
}

decimal& decimal::operator=(const decimal& other) {
    if (this != &other) {
        const std::size_t need = bytes_for(num(other)->digits);
        reserve(*this, num(other)->digits);
        std::memcpy(storage(*this), storage(other), need);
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
        } else {
            const std::size_t need = bytes_for(num(other)->digits);
            std::memcpy(storage(*this), other.inline_storage, need);
        }
    }
    return *this;
}

decimal::~decimal() { delete[] heap; }

namespace {

decNumber* set_from_mpz(decimal& d, mpz_srcptr z, std::uint8_t bits, std::int32_t exponent) {
    const std::size_t room = mpz_sizeinbase(z, 10) + 2;
    char small[64];
    std::unique_ptr<char[]> big;
    char* text = small;
    if (room > sizeof small) {
        big.reset(new char[room]);
        text = big.get();
    }
    mpz_get_str(text, 10, z);
    const auto digits = static_cast<std::int32_t>(std::strlen(text));
    decNumber* out = reserve(d, digits);
    out->digits = digits;
    out->exponent = exponent;
    out->bits = bits;
    const std::int32_t units = (digits + DECDPUN - 1) / DECDPUN;
    std::int32_t end = digits;
    for (std::int32_t u = 0; u < units; ++u) {
        const std::int32_t begin = std::max<std::int32_t>(end - DECDPUN, 0);
        unsigned v = 0;
        for (std::int32_t k = begin; k < end; ++k) v = v * 10 + static_cast<unsigned>(text[k] - '0');
        out->lsu[u] = static_cast<decNumberUnit>(v);
        end = begin;
    }
    return out;
}

}  // namespace

namespace detail {

// ---- Primitives ----

std::uint32_t from_string(decimal& r, std::string_view text, const context& ctx) {
    decContext c = make_context(ctx);
    decNumber* out = reserve(r, ctx.digits);
    with_c_string(text, [&](const char* s) { return decNumberFromString(out, s, &c); });
    return c.status;
}

#define QUADRATIC_DEC_BINARY(name, fn)                                                             \
    std::uint32_t name(decimal& r, const decimal& a, const decimal& b, const context& ctx) {       \
        decContext c = make_context(ctx);                                                          \
        fn(reserve(r, ctx.digits), num(a), num(b), &c);                                            \
        return c.status;                                                                           \
    }
QUADRATIC_DEC_BINARY(add, decNumberAdd)
QUADRATIC_DEC_BINARY(subtract, decNumberSubtract)
QUADRATIC_DEC_BINARY(multiply_schoolbook, decNumberMultiply)
QUADRATIC_DEC_BINARY(divide, decNumberDivide)
QUADRATIC_DEC_BINARY(compare, decNumberCompare)
QUADRATIC_DEC_BINARY(compare_signal, decNumberCompareSignal)
#undef QUADRATIC_DEC_BINARY

std::uint32_t multiply_by_integers(decimal& r, const decimal& a, const decimal& b, const context& ctx) {
    const decNumber* x = num(a);
    const decNumber* y = num(b);
    // Special values, zeros and exponents near the edge of decNumber's
    // 31-bit range go the library's own way.
    const std::int64_t exponent = static_cast<std::int64_t>(x->exponent) + y->exponent;
    if (((x->bits | y->bits) & DECSPECIAL) || decNumberIsZero(x) || decNumberIsZero(y) ||
        exponent > 1000000000 || exponent < -1000000000)
        return multiply_schoolbook(r, a, b, ctx);

    mpz_holder product;
    {
        mpz_holder u;
        coefficient_to_mpz(u.z, x);
        if (x == y) {
            mpz_mul(product.z, u.z, u.z);
        } else {
            mpz_holder v;
            coefficient_to_mpz(v.z, y);
            mpz_mul(product.z, u.z, v.z);
        }
    }
    // sizeinbase is exact or one too large, so the quotient keeps p+1 or p+2
    // digits: the p digits of the result and an exact guard digit at least.
    const std::size_t keep = static_cast<std::size_t>(ctx.digits) + 2;
    const std::size_t length = mpz_sizeinbase(product.z, 10);
    std::int64_t shift = 0;
    if (length > keep) {
        const std::size_t cut = length - keep;
        mpz_holder power, rest;
        mpz_ui_pow_ui(power.z, 10, cut);
        mpz_tdiv_qr(product.z, rest.z, product.z, power.z);
        shift = static_cast<std::int64_t>(cut);
        if (mpz_sgn(rest.z) != 0) {
            mpz_mul_ui(product.z, product.z, 10);
            mpz_add_ui(product.z, product.z, 1);
            --shift;
        }
    }
    decimal exact;
    set_from_mpz(exact, product.z, static_cast<std::uint8_t>((x->bits ^ y->bits) & DECNEG),
                 static_cast<std::int32_t>(exponent + shift));
    decContext c = make_context(ctx);
    decNumberPlus(reserve(r, ctx.digits), num(exact), &c);
    return c.status;
}

std::uint32_t multiply(decimal& r, const decimal& a, const decimal& b, const context& ctx) {
    if (num(a)->digits >= product_crossover && num(b)->digits >= product_crossover)
        return multiply_by_integers(r, a, b, ctx);
    return multiply_schoolbook(r, a, b, ctx);
}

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

// ---- The Dec kind ----

void check(std::uint32_t status) {
    if ((status & cond::failing) == 0) return;
    if (status & cond::insufficient_storage) throw std::bad_alloc();
    if (status & cond::division_by_zero) throw_division_by_zero();
    if (status & cond::overflow) throw_overflow();
    throw_invalid_operation();
}

decimal read_decimal(std::string_view text) {
    const std::int64_t digits = numeral_digits(text);
    if (digits < 0) throw_unreadable(text, Dec);
    if (digits > max_exponent) throw_exponent_range(text, Dec);
    context wide;
    wide.digits = static_cast<std::int32_t>(digits);
    wide.emax = max_exponent;
    wide.emin = -max_exponent;
    decimal r;
    const std::uint32_t status = from_string(r, text, wide);
    if (status & cond::conversion_syntax) throw_unreadable(text, Dec);
    // Anything that changed the value or its exponent means it cannot be
    // held as written.
    if (status & (cond::overflow | cond::underflow | cond::inexact | cond::rounded | cond::clamped))
        throw_exponent_range(text, Dec);
    check(status);
    return r;
}

decimal decimal_from_int(std::int32_t v) {
    decimal r;
    decNumberFromInt32(num(r), v);
    return r;
}

decimal add(const decimal& a, const decimal& b) {
    decimal r;
    check(add(r, a, b, dec_context));
    return r;
}

decimal subtract(const decimal& a, const decimal& b) {
    decimal r;
    check(subtract(r, a, b, dec_context));
    return r;
}

decimal multiply(const decimal& a, const decimal& b) {
    decimal r;
    check(multiply(r, a, b, dec_context));
    return r;
}

decimal divide(const decimal& a, const decimal& b) {
    decimal r;
    check(divide(r, a, b, dec_context));
    return r;
}

decimal minus(const decimal& a) {
    decimal r;
    check(minus(r, a, dec_context));
    return r;
}

int compare_signal(const decimal& a, const decimal& b) {
    decimal r;
    check(compare_signal(r, a, b, dec_context));
    if (decNumberIsZero(num(r))) return 0;
    return decNumberIsNegative(num(r)) ? -1 : 1;
}

bool is_zero(const decimal& a) noexcept { return decNumberIsZero(num(a)); }
bool is_negative(const decimal& a) noexcept { return decNumberIsNegative(num(a)); }
bool is_nan(const decimal& a) noexcept { return decNumberIsNaN(num(a)); }
bool is_infinite(const decimal& a) noexcept { return decNumberIsInfinite(num(a)); }

int sign(const decimal& a) noexcept {
    if (decNumberIsZero(num(a))) return 0;
    return decNumberIsNegative(num(a)) ? -1 : 1;
}

void append_text(std::string& out, const decimal& a) {
    const std::size_t at = out.size();
    // The longest text: sign, "0.", six leading zeros, the digits, "E+" and
    // ten exponent digits, and the terminating NUL.
    out.resize(at + static_cast<std::size_t>(num(a)->digits) + 24);
    decNumberToString(num(a), out.data() + at);
    out.resize(at + std::strlen(out.data() + at));
}

std::string to_text(const decimal& a) {
    std::string s;
    append_text(s, a);
    return s;
}

double to_double(const decimal& a) {
    // glibc's strtod rounds correctly; under the "C" locale the text's point
    // is always the decimal point. Out of range it gives ±HUGE_VAL or a
    // subnormal/zero, which is what we want.
    const std::string text = to_text(a);
    return strtod_l(text.c_str(), nullptr, c_locale());
}

std::int32_t exponent_of(const decimal& a) noexcept { return num(a)->exponent; }
std::int32_t digits_of(const decimal& a) noexcept { return num(a)->digits; }

}  // namespace detail
}  // namespace quadratic
