// `Frc`: values whose numerators and denominators fit a machine word, and their operations in 64- and 128-bit integers.
#ifndef QUADRATIC_SMALL_RATIONAL_HPP
#define QUADRATIC_SMALL_RATIONAL_HPP

#include <gmp.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>

#include "common/digits.hpp"
#include "common/wide.hpp"
#include "common/working.hpp"
#include "quadratic/solver.hpp"

namespace quadratic::detail {

// ---- Small values ----
//
// School equations keep numerators and denominators well inside a machine
// word. Operations on such values are done in 64- and 128-bit integers
// (with the same lowest-terms results as GMP's, which are unique) and only
// the result is written into the GMP value; anything larger goes to GMP.
// tests/small_rational_test.cpp checks this against GMP's operations.

// Numerator and denominator below 2^63, so that a·d + c·b fits in 128 bits.
constexpr std::uint64_t small_limit = std::uint64_t{1} << 63;

struct small_q {
    std::uint64_t num;  // magnitude
    std::uint64_t den;
    bool neg;
};

// Limbs of a 64-bit word: one, or two of 32 bits on 32-bit targets.
constexpr std::size_t word_limbs = 64 / GMP_NUMB_BITS;

// The magnitude of z, of at most word_limbs limbs.
inline std::uint64_t word_of(mpz_srcptr z) {
    std::uint64_t v = mpz_getlimbn(z, 0);
    if (word_limbs > 1) v |= std::uint64_t{mpz_getlimbn(z, 1)} << (GMP_NUMB_BITS % 64);
    return v;
}

inline bool load(const rational& a, small_q& s) {
    mpq_srcptr q = a.value.get_mpq_t();
    mpz_srcptr n = mpq_numref(q);
    mpz_srcptr d = mpq_denref(q);
    if (mpz_size(n) > word_limbs || mpz_size(d) > word_limbs) return false;
    s.num = word_of(n);
    s.den = word_of(d);
    s.neg = mpz_sgn(n) < 0;
    return s.num < small_limit && s.den < small_limit;
}

inline std::uint64_t gcd(std::uint64_t a, std::uint64_t b) {
    if (a == 0) return b;
    if (b == 0) return a;
    if (a == 1 || b == 1) return 1;  // the integers and the factors 2 and 4 of a line
    const int shift = __builtin_ctzll(a | b);
    a >>= __builtin_ctzll(a);
    do {
        b >>= __builtin_ctzll(b);
        if (a > b) std::swap(a, b);
        b -= a;
    } while (b != 0);
    return a << shift;
}

// gcd(m, 10^k) for k ≤ 18, from m's valuations: 2^min(v2, k) · 5^min(v5, k).
inline std::uint64_t gcd_pow10(std::uint64_t m, int k) {
    if (m == 0) return pow10_u64[k];
    const int twos = std::min(__builtin_ctzll(m), k);
    std::uint64_t g = std::uint64_t{1} << twos;
    for (int fives = 0; fives < k && m % 5 == 0; ++fives) {
        m /= 5;
        g *= 5;
    }
    return g;
}

inline void set_z(mpz_ptr z, u128 v, bool neg) {
    if (v <= u128{~0ul}) {
        mpz_set_ui(z, static_cast<unsigned long>(v));
        if (neg) mpz_neg(z, z);
        return;
    }
    // Two 64-bit limbs, or four of 32 bits on 32-bit targets.
    constexpr int all = 128 / GMP_NUMB_BITS;
    mp_limb_t* limbs = mpz_limbs_write(z, all);
    int n = 0;
    for (; n < all && v != 0; ++n, v >>= GMP_NUMB_BITS) limbs[n] = static_cast<mp_limb_t>(v);
    mpz_limbs_finish(z, neg ? -n : n);
}

// A result of the small operations: lowest terms, den > 0, zero as 0/1.
struct wide_q {
    u128 num;
    u128 den;
    bool neg;
};

// D, √D and the roots of one equation in machine integers (working.hpp).
using small_q_solution = results<wide_q>;

// The text of w, as that of the rational set_into makes ("-3/2", "0",
// "7"), written to `out`, which has room for wide_q_text_room characters:
// its length, or 0 (nothing written) when the numerator or the
// denominator takes more than 64 bits.
inline constexpr std::size_t wide_q_text_room = 1 + 20 + 1 + 20 + 1;  // and the byte past the digits
inline std::size_t write_short_text(char* out, const wide_q& w) {
    constexpr std::uint64_t word = ~std::uint64_t{0};
    if (w.num > u128{word} || w.den > u128{word}) return 0;
    char* p = out;
    if (w.neg && w.num != 0) *p++ = '-';
    p += write_digits(p, static_cast<std::uint64_t>(w.num));
    if (w.num != 0 && w.den != 1) {
        *p++ = '/';
        p += write_digits(p, static_cast<std::uint64_t>(w.den));
    }
    return static_cast<std::size_t>(p - out);
}

// Stores w into r.
inline void set_into(rational& r, const wide_q& w) {
    mpq_ptr q = r.value.get_mpq_t();
    set_z(mpq_numref(q), w.num, w.neg && w.num != 0);
    set_z(mpq_denref(q), w.num == 0 ? 1 : w.den, false);
}

inline rational make(const wide_q& w) {
    rational r;
    set_into(r, w);
    return r;
}

// (x.num/x.den)·(y.num/y.den), cross-reduced so the result is in lowest terms.
inline wide_q product_of(const small_q& x, const small_q& y, bool neg) {
    if (x.num == 0 || y.num == 0) return {0, 1, false};
    const std::uint64_t g1 = gcd(x.num, y.den), g2 = gcd(y.num, x.den);
    return {static_cast<u128>(x.num / g1) * (y.num / g2), static_cast<u128>(x.den / g2) * (y.den / g1), neg};
}

// x + y (y's sign already applied), by Knuth's reduction: g = gcd(b, d),
// t = a·(d/g) + c·(b/g), and the result t/g2 over (b/g)·(d/g2) with
// g2 = gcd(t, g).
inline wide_q sum_of(const small_q& x, const small_q& y) {
    const std::uint64_t g = gcd(x.den, y.den);
    const u128 left = static_cast<u128>(x.num) * (y.den / g);
    const u128 right = static_cast<u128>(y.num) * (x.den / g);
    u128 t;
    bool neg;
    if (x.neg == y.neg) {
        t = left + right;
        neg = x.neg;
    } else if (left >= right) {
        t = left - right;
        neg = x.neg;
    } else {
        t = right - left;
        neg = y.neg;
    }
    if (t == 0) return {0, 1, false};
    const std::uint64_t g2 = g == 1 ? 1 : gcd(static_cast<std::uint64_t>(t % g), g);
    return {t / g2, static_cast<u128>(x.den / g) * (y.den / g2), neg};
}

// w as a small value, when it is one.
inline bool narrow(const wide_q& w, small_q& s) {
    if (w.num >= small_limit || w.den >= small_limit) return false;
    s = {static_cast<std::uint64_t>(w.num), static_cast<std::uint64_t>(w.den), w.neg};
    return true;
}

inline std::uint64_t small_digits_value(std::string_view d) {
    std::uint64_t v = 0;
    for (char c : d) v = v * 10 + static_cast<unsigned>(c - '0');
    return v;
}

}  // namespace quadratic::detail

#endif  // QUADRATIC_SMALL_RATIONAL_HPP
