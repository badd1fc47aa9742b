// The decimal layer on decNumber, IBM's reference implementation of the
// General Decimal Arithmetic standard. This is the only file that
// includes decNumber's headers.
#include "decimal.hpp"

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <limits>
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
// in any case. Returns the number of digits the value carries (the
// coefficient without leading zeros, or the NaN payload; at least 1), or -1
// when the text is outside the syntax.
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
    // Leading zeros are no part of the coefficient and are not counted:
    // the reading range then depends on the value alone, so that every
    // number read has a text form that reads back.
    std::int64_t digits = 0, significant = 0;
    const auto count = [&] {
        ++digits;
        if (significant > 0 || s[i] != '0') ++significant;
    };
    for (; is_digit(i); ++i) count();
    if (i < n && s[i] == '.') {
        ++i;
        for (; is_digit(i); ++i) count();
    }
    if (digits == 0) return -1;
    if (i < n && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < n && (s[i] == '+' || s[i] == '-')) ++i;
        if (!is_digit(i)) return -1;
        while (is_digit(i)) ++i;
    }
    return i == n ? std::max<std::int64_t>(significant, 1) : -1;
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

namespace {

// ---- Small coefficients ----
//
// Most numbers of an equation have a few to 28 digits. For finite operands
// of at most 36 digits the operations below compute the exact result in
// 128-bit integers, round it to the context once, and store it; whenever
// the result would touch the edges of the context (subnormal, overflow,
// clamping of the exponent) or does not fit the integers, they decline and
// decNumber computes it instead. Results, exponents and conditions are
// those of decNumber; tests/small_test.cpp checks that on random operands
// in every rounding mode.

__extension__ typedef unsigned __int128 u128;

constexpr int small_digits = 36;  // operands and results kept in u128

struct powers_of_ten {
    u128 p[39];
    constexpr powers_of_ten() : p() {
        p[0] = 1;
        for (int i = 1; i < 39; ++i) p[i] = p[i - 1] * 10;
    }
};
constexpr powers_of_ten pow10{};

// Number of decimal digits of c (1 for zero).
inline int count_digits(u128 c) {
    if (c == 0) return 1;
    const auto hi = static_cast<std::uint64_t>(c >> 64);
    const int bits = hi ? 128 - __builtin_clzll(hi) : 64 - __builtin_clzll(static_cast<std::uint64_t>(c));
    const int t = (bits * 1233) >> 12;
    return t + (c >= pow10.p[t] ? 1 : 0);
}

struct small {
    u128 c;
    std::int64_t e;
    int digits;
    bool neg;
};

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

// Stores a coefficient of `digits` digits (at most small_digits).
inline void store(decimal& r, u128 c, int digits, std::int64_t e, bool neg) {
    decNumber* out = reserve(r, digits);
    out->digits = digits;
    out->exponent = static_cast<std::int32_t>(e);
    out->bits = neg ? DECNEG : 0;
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

// Rounds the exact value (-1)^neg · c · 10^e, with `sticky` standing for
// nonzero digits below c, to the context and stores it, adding the
// conditions to `status`. False, with nothing stored, when the result is
// not a normal number well inside the context's range.
bool finish(decimal& r, u128 c, std::int64_t e, bool neg, bool sticky, const detail::context& ctx, std::uint32_t& status) {
    const int p = ctx.digits;
    if (c == 0 && !sticky) {
        if (e < ctx.emin || e > static_cast<std::int64_t>(ctx.emax) - p + 1) return false;
        store(r, 0, 1, e, neg);
        return true;
    }
    int n = count_digits(c);
    // Normal before rounding (rounding only moves away from zero).
    if (e + n - 1 < ctx.emin) return false;
    if (n > p) {
        const int drop = n - p;
        u128 q = c / pow10.p[drop];
        const u128 rest = c - q * pow10.p[drop];
        const u128 half = pow10.p[drop] / 2;
        // Where the discarded part lies against one half: -1, 0 or 1.
        const int against = rest < half ? -1 : (rest > half || sticky ? 1 : 0);
        const bool inexact = rest != 0 || sticky;
        bool up = false;
        switch (ctx.round) {
            case detail::rounding::ceiling: up = inexact && !neg; break;
            case detail::rounding::floor: up = inexact && neg; break;
            case detail::rounding::up: up = inexact; break;
            case detail::rounding::down: up = false; break;
            case detail::rounding::half_up: up = against >= 0 && inexact; break;
            case detail::rounding::half_down: up = against > 0; break;
            case detail::rounding::half_even: up = against > 0 || (against == 0 && (q & 1) != 0); break;
            case detail::rounding::zero_five_up: {
                const auto last = static_cast<unsigned>(q % 10);
                up = inexact && (last == 0 || last == 5);
                break;
            }
        }
        e += drop;
        if (up && ++q == pow10.p[p]) {
            q = pow10.p[p - 1];
            ++e;
        }
        c = q;
        n = p;
        status |= detail::cond::rounded | (inexact ? detail::cond::inexact : 0);
    } else if (sticky) {
        return false;
    }
    if (e + n - 1 > ctx.emax) return false;
    if (ctx.clamp && e > static_cast<std::int64_t>(ctx.emax) - p + 1) return false;
    store(r, c, n, e, neg);
    return true;
}

// The to-scientific-string text of a finite number of up to 64 digits,
// written straight from its units.
// With `display` set, zeros at the end of a fraction go, and the point too
// when no digit follows it (the display form); with `absolute` the sign is
// left out.
bool append_small_text(std::string& out, const decNumber* x, bool display = false, bool absolute = false) {
    const int n = x->digits;
    if ((x->bits & DECSPECIAL) || n > 64) return false;
    char digits[68];
    const int units = (n + DECDPUN - 1) / DECDPUN;
    int at = 0;
    const int top = n - (units - 1) * DECDPUN;  // digits in the most significant unit
    unsigned v = x->lsu[units - 1];
    for (int k = top - 1; k >= 0; --k) {
        digits[at + k] = static_cast<char>('0' + v % 10);
        v /= 10;
    }
    at += top;
    // The three digits of every unit 0..999, four bytes apart.
    struct unit_digits {
        char text[4000];
        constexpr unit_digits() : text() {
            for (int v = 0; v < 1000; ++v) {
                text[4 * v] = static_cast<char>('0' + v / 100);
                text[4 * v + 1] = static_cast<char>('0' + v / 10 % 10);
                text[4 * v + 2] = static_cast<char>('0' + v % 10);
            }
        }
    };
    static constexpr unit_digits table{};
    for (int u = units - 2; u >= 0; --u) {
        std::memcpy(digits + at, table.text + 4 * x->lsu[u], 4);  // the fourth byte is overwritten next
        at += 3;
    }
    const std::int64_t e = x->exponent;
    const std::int64_t adjusted = e + n - 1;
    char buf[100];
    char* p = buf;
    if ((x->bits & DECNEG) && !absolute) *p++ = '-';
    if (e <= 0 && adjusted >= -6) {
        if (e == 0) {
            std::memcpy(p, digits, static_cast<std::size_t>(n));
            p += n;
        } else {
            const auto before = static_cast<int>(n + e);  // digits before the point
            if (before > 0) {
                std::memcpy(p, digits, static_cast<std::size_t>(before));
                p += before;
                *p++ = '.';
                std::memcpy(p, digits + before, static_cast<std::size_t>(n - before));
                p += n - before;
            } else {
                *p++ = '0';
                *p++ = '.';
                for (int k = 0; k < -before; ++k) *p++ = '0';
                std::memcpy(p, digits, static_cast<std::size_t>(n));
                p += n;
            }
            if (display) {
                while (p[-1] == '0') --p;
                if (p[-1] == '.') --p;
            }
        }
    } else {
        *p++ = digits[0];
        if (n > 1) {
            *p++ = '.';
            std::memcpy(p, digits + 1, static_cast<std::size_t>(n - 1));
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
    out.append(buf, static_cast<std::size_t>(p - buf));
    return true;
}

// The nearest double when the coefficient and the power of ten are both
// exact doubles: one correctly rounded multiplication or division.
bool small_to_double(const decNumber* x, double& d) {
    static constexpr double exact_powers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                              1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                              1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    small s;
    if (x->digits > 16 || !load(x, s) || s.c >= (u128{1} << 53)) return false;
    if (s.c == 0) {
        d = s.neg ? -0.0 : 0.0;
        return true;
    }
    if (s.e < -22 || s.e > 22) return false;
    const auto c = static_cast<double>(static_cast<std::uint64_t>(s.c));
    d = s.e >= 0 ? c * exact_powers[s.e] : c / exact_powers[-s.e];
    if (s.neg) d = -d;
    return true;
}

// Reads a plain numeral of at most small_digits significant digits and a
// short exponent; false (nothing read) for anything else, which the full
// reader then judges.
bool read_small(decimal& r, std::string_view t) {
    const std::size_t n = t.size();
    if (n == 0 || n > 64) return false;
    std::size_t i = 0;
    bool neg = false;
    if (t[0] == '+' || t[0] == '-') {
        neg = t[0] == '-';
        ++i;
    }
    // The first 19 significant digits gather in 64 bits, the rest in 128.
    std::uint64_t head = 0;
    u128 c = 0;
    int significant = 0, seen = 0, fraction = 0;
    bool point = false;
    for (; i < n; ++i) {
        const char ch = t[i];
        if (ch >= '0' && ch <= '9') {
            ++seen;
            if (point) ++fraction;
            if (significant || ch != '0') {
                ++significant;
                if (significant <= 19) {
                    head = head * 10 + static_cast<unsigned>(ch - '0');
                    c = head;
                } else {
                    if (significant > small_digits) return false;
                    c = c * 10 + static_cast<unsigned>(ch - '0');
                }
            }
        } else if (ch == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    if (seen == 0) return false;
    std::int64_t exponent = 0;
    if (i < n) {
        if (t[i] != 'e' && t[i] != 'E') return false;
        ++i;
        bool eneg = false;
        if (i < n && (t[i] == '+' || t[i] == '-')) eneg = t[i++] == '-';
        const std::size_t first = i;
        for (; i < n && t[i] >= '0' && t[i] <= '9'; ++i) {
            if (i - first == 8) return false;  // a long exponent: the full reader judges its range
            exponent = exponent * 10 + (t[i] - '0');
        }
        if (i == first || i != n) return false;
        if (eneg) exponent = -exponent;
    }
    store(r, c, count_digits(c), exponent - fraction, neg);
    return true;
}

inline bool small_context(const detail::context& ctx) { return ctx.digits >= 1 && ctx.digits <= small_digits; }

// a + b, or a − b when `negate` is set.
bool small_add(decimal& r, const decimal& a, const decimal& b, bool negate, const detail::context& ctx, std::uint32_t& status) {
    small x, y;
    if (!small_context(ctx) || !load(num(a), x) || !load(num(b), y)) return false;
    // decNumber rounds a sum whose operand is longer than the precision in
    // two steps (its result can differ from the exact sum rounded once);
    // such sums stay with decNumber, so that every result is decNumber's.
    if (x.digits > ctx.digits || y.digits > ctx.digits) return false;
    const bool yneg = y.neg != negate;
    const std::int64_t e = std::min(x.e, y.e);
    const std::int64_t sx = x.e - e, sy = y.e - e;
    // An operand lying wholly below the result's last digit is reduced by
    // decNumber to a sign for the rounding, which in some modes rounds
    // otherwise than the exact sum; decNumber keeps those sums too.
    if (x.digits + sx > y.digits + ctx.digits + 1 || y.digits + sy > x.digits + ctx.digits + 1) return false;
    // Aligned coefficients below 10^37, so that their sum fits.
    if (x.digits + sx > 37 || y.digits + sy > 37) return false;
    const u128 cx = x.c * pow10.p[sx], cy = y.c * pow10.p[sy];
    u128 c;
    bool neg;
    if (x.neg == yneg) {
        c = cx + cy;
        neg = x.neg;
    } else if (cx >= cy) {
        c = cx - cy;
        neg = x.neg;
    } else {
        c = cy - cx;
        neg = yneg;
    }
    // An exact zero sum of opposite signs is +0, or -0 when rounding
    // toward minus infinity.
    if (c == 0 && x.neg != yneg) neg = ctx.round == detail::rounding::floor;
    return finish(r, c, e, neg, false, ctx, status);
}

// 0 − a (minus) or 0 + a (plus), the zero taking a's exponent.
bool small_sign_op(decimal& r, const decimal& a, bool negate, const detail::context& ctx, std::uint32_t& status) {
    small x;
    if (!small_context(ctx) || !load(num(a), x)) return false;
    const bool neg = x.neg != negate;
    // Zero and a zero operand: the signs differ exactly when neg is set.
    if (x.c == 0) return finish(r, 0, x.e, neg && ctx.round == detail::rounding::floor, false, ctx, status);
    return finish(r, x.c, x.e, neg, false, ctx, status);
}

bool small_multiply(decimal& r, const decimal& a, const decimal& b, const detail::context& ctx, std::uint32_t& status) {
    small x, y;
    if (!small_context(ctx) || !load(num(a), x) || !load(num(b), y) || x.digits + y.digits > 38) return false;
    return finish(r, x.c * y.c, x.e + y.e, x.neg != y.neg, false, ctx, status);
}

bool small_divide(decimal& r, const decimal& a, const decimal& b, const detail::context& ctx, std::uint32_t& status) {
    small x, y;
    if (!small_context(ctx) || !load(num(a), x) || !load(num(b), y) || y.c == 0) return false;
    const bool neg = x.neg != y.neg;
    const std::int64_t ideal = x.e - y.e;
    if (x.c == 0) return finish(r, 0, ideal, neg, false, ctx, status);
    if (x.digits > 19 || y.digits > 19) return false;
    const auto n = static_cast<std::uint64_t>(x.c);
    const auto d = static_cast<std::uint64_t>(y.c);
    const std::uint64_t whole = n / d;
    if (whole * d == n) return finish(r, whole, ideal, neg, false, ctx, status);
    // A quotient that ends: d = 2^i·5^j·k with k dividing n. The shortest
    // exact coefficient then has s = max(i, j) more digits.
    std::uint64_t k = d >> __builtin_ctzll(d);
    int i = __builtin_ctzll(d), j = 0;
    while (k % 5 == 0) {
        k /= 5;
        ++j;
    }
    if (n % k == 0) {
        int s = std::max(i, j);
        if (s <= 19) {
            u128 q = static_cast<u128>(n) * pow10.p[s] / d;
            // Fewer digits may already be exact; the exponent comes as close
            // to the ideal one as the coefficient allows.
            while (s > 0 && q % 10 == 0) {
                q /= 10;
                --s;
            }
            if (count_digits(q) <= ctx.digits) return finish(r, q, ideal - s, neg, false, ctx, status);
        }
    }
    // Inexact, or exact but longer than the precision: p+1 or p+2 digits
    // of the quotient by long division, the remainder as the sticky part.
    const int p = ctx.digits;
    const int s0 = p + 1 - (x.digits - y.digits);
    if (s0 < 0) return false;
    u128 q = whole;
    std::uint64_t rem = n - whole * d;
    for (int left = s0; left > 0;) {
        const int step = std::min(left, 19);
        const u128 t = static_cast<u128>(rem) * pow10.p[step];
        const u128 t_q = t / d;
        q = q * pow10.p[step] + t_q;
        rem = static_cast<std::uint64_t>(t - t_q * d);
        left -= step;
    }
    std::int64_t e = ideal - s0;
    if (rem == 0) {
        // Exact after all: trailing zeros go while the exponent is below
        // the ideal one.
        while (e < ideal && q % 10 == 0) {
            q /= 10;
            ++e;
        }
    }
    return finish(r, q, e, neg, rem != 0, ctx, status);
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

#define QUADRATIC_DEC_BINARY(name, fn)                                                             \
    std::uint32_t name(decimal& r, const decimal& a, const decimal& b, const context& ctx) {       \
        decContext c = make_context(ctx);                                                          \
        fn(reserve(r, ctx.digits), num(a), num(b), &c);                                            \
        return c.status;                                                                           \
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

std::uint32_t compare_signal(decimal& r, const decimal& a, const decimal& b, const context& ctx) {
    decContext c = make_context(ctx);
    decNumberCompareSignal(reserve(r, ctx.digits), num(a), num(b), &c);
    return c.status;
}

std::uint32_t add(decimal& r, const decimal& a, const decimal& b, const context& ctx) {
    std::uint32_t status = 0;
    if (small_add(r, a, b, false, ctx, status)) return status;
    return decnumber::add(r, a, b, ctx);
}

std::uint32_t subtract(decimal& r, const decimal& a, const decimal& b, const context& ctx) {
    std::uint32_t status = 0;
    if (small_add(r, a, b, true, ctx, status)) return status;
    return decnumber::subtract(r, a, b, ctx);
}

std::uint32_t divide(decimal& r, const decimal& a, const decimal& b, const context& ctx) {
    std::uint32_t status = 0;
    if (small_divide(r, a, b, ctx, status)) return status;
    return decnumber::divide(r, a, b, ctx);
}

std::uint32_t multiply_by_integers(decimal& r, const decimal& a, const decimal& b, const context& ctx) {
    const decNumber* x = num(a);
    const decNumber* y = num(b);
    // Special values, zeros and exponents near the edge of decNumber's
    // 31-bit range go the library's own way.
    const std::int64_t exponent = static_cast<std::int64_t>(x->exponent) + y->exponent;
    if (((x->bits | y->bits) & DECSPECIAL) || decNumberIsZero(x) || decNumberIsZero(y) ||
        exponent > 1000000000 || exponent < -1000000000)
        return decnumber::multiply(r, a, b, ctx);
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
    std::uint32_t status = 0;
    if (small_multiply(r, a, b, ctx, status)) return status;
    if (num(a)->digits >= product_crossover && num(b)->digits >= product_crossover)
        return multiply_by_integers(r, a, b, ctx);
    return decnumber::multiply(r, a, b, ctx);
}

std::uint32_t minus(decimal& r, const decimal& a, const context& ctx) {
    std::uint32_t status = 0;
    if (small_sign_op(r, a, true, ctx, status)) return status;
    return decnumber::minus(r, a, ctx);
}

std::uint32_t plus(decimal& r, const decimal& a, const context& ctx) {
    std::uint32_t status = 0;
    if (small_sign_op(r, a, false, ctx, status)) return status;
    return decnumber::plus(r, a, ctx);
}

// ---- The Dec kind ----

void check(std::uint32_t status) {
    if ((status & cond::failing) == 0) return;
    if (status & cond::insufficient_storage) throw std::bad_alloc();
    if (status & cond::division_by_zero) throw_division_by_zero();
    if (status & cond::overflow) throw_overflow();
    throw_invalid_operation();
}

bool try_read_decimal(decimal& r, std::string_view text) {
    if (read_small(r, text)) return true;
    const std::int64_t digits = numeral_digits(text);
    if (digits < 0 || digits > max_exponent) return false;
    context wide;
    wide.digits = static_cast<std::int32_t>(digits);
    wide.emax = max_exponent;
    wide.emin = -max_exponent;
    const std::uint32_t status = from_string(r, text, wide);
    if (status & cond::insufficient_storage) throw std::bad_alloc();
    // Anything that changed the value or its exponent means it cannot be
    // held as written.
    return (status & (cond::failing | cond::overflow | cond::underflow | cond::inexact | cond::rounded |
                      cond::clamped)) == 0;
}

decimal read_decimal(std::string_view text) {
    {
        decimal r;
        if (try_read_decimal(r, text)) return r;
    }
    throw_read_failure(text);
}

void throw_read_failure(std::string_view text) {
    // The failure, found again and thrown with no value alive (unwinding
    // then has nothing to clean here).
    const std::int64_t digits = numeral_digits(text);
    if (digits < 0) throw_unreadable(text, Dec);
    if (digits > max_exponent) throw_exponent_range(text, Dec);
    std::uint32_t status;
    {
        context wide;
        wide.digits = static_cast<std::int32_t>(digits);
        wide.emax = max_exponent;
        wide.emin = -max_exponent;
        decimal r;
        status = from_string(r, text, wide);
    }
    if (status & cond::conversion_syntax) throw_unreadable(text, Dec);
    if (status & (cond::overflow | cond::underflow | cond::inexact | cond::rounded | cond::clamped))
        throw_exponent_range(text, Dec);
    check(status);
    throw_unreadable(text, Dec);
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
    // Against a finite zero (D > 0) the answer is a's sign, unless a is a NaN.
    if (!decNumberIsNaN(num(a)) && decNumberIsZero(num(b)) && !decNumberIsSpecial(num(b))) return sign(a);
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
    if (!append_small_text(out, num(a))) decnumber::append_text(out, a);
}

bool append_display(std::string& out, const decimal& a, bool absolute) {
    return append_small_text(out, num(a), true, absolute);
}

std::string to_text(const decimal& a) {
    std::string s;
    append_text(s, a);
    return s;
}

double to_double(const decimal& a) {
    double d;
    if (small_to_double(num(a), d)) return d;
    return decnumber::to_double(a);
}

std::int32_t exponent_of(const decimal& a) noexcept { return num(a)->exponent; }
std::int32_t digits_of(const decimal& a) noexcept { return num(a)->digits; }

}  // namespace detail
}  // namespace quadratic
