// 128-bit unsigned integers for the fast paths: the compiler's own type
// where it has one, a portable value type where it has none.
//
// g++ and clang++ have `unsigned __int128` on 64-bit targets (and clang on
// 32-bit WebAssembly); 32-bit targets such as i386 and armhf lack it. There
// `u128` is `portable_u128`: two 64-bit halves with the built-in type's
// arithmetic modulo 2^128 and the operators the fast paths use. Addition,
// subtraction, multiplication, shifts and comparisons are a few word
// operations each and constexpr (the tables of powers of ten are built at
// compile time); division and remainder shift and subtract, one quotient
// bit a step, past 64 bits. tests/wide_test.cpp checks every
// operator against GMP's integers modulo 2^128 on all targets.
//
// Defining QUADRATIC_PORTABLE_U128 selects the portable type on any target,
// so that a 64-bit build can run the whole suite over it.
#ifndef QUADRATIC_WIDE_HPP
#define QUADRATIC_WIDE_HPP

#include <compare>
#include <concepts>
#include <cstdint>
#include <type_traits>

namespace quadratic::detail {

struct portable_u128 {
    std::uint64_t lo = 0;
    std::uint64_t hi = 0;

    portable_u128() = default;
    // From any integer, a negative one taken modulo 2^128 as the built-in
    // conversion does.
    template <std::integral T>
    constexpr portable_u128(T v) noexcept
        : lo(static_cast<std::uint64_t>(v)), hi(std::is_signed_v<T> && v < 0 ? ~std::uint64_t{0} : 0) {}
    static constexpr portable_u128 of(std::uint64_t high, std::uint64_t low) noexcept {
        portable_u128 r;
        r.hi = high;
        r.lo = low;
        return r;
    }

    // To a narrower integer: the low bits, as the built-in conversion.
    template <std::integral T>
    explicit constexpr operator T() const noexcept {
        if constexpr (std::is_same_v<T, bool>)
            return (lo | hi) != 0;
        else
            return static_cast<T>(lo);
    }

    friend constexpr bool operator==(portable_u128 a, portable_u128 b) noexcept { return a.lo == b.lo && a.hi == b.hi; }
    friend constexpr std::strong_ordering operator<=>(portable_u128 a, portable_u128 b) noexcept {
        return a.hi != b.hi ? a.hi <=> b.hi : a.lo <=> b.lo;
    }

    friend constexpr portable_u128 operator+(portable_u128 a, portable_u128 b) noexcept {
        const std::uint64_t low = a.lo + b.lo;
        return of(a.hi + b.hi + (low < a.lo ? 1 : 0), low);
    }
    friend constexpr portable_u128 operator-(portable_u128 a, portable_u128 b) noexcept {
        return of(a.hi - b.hi - (a.lo < b.lo ? 1 : 0), a.lo - b.lo);
    }
    friend constexpr portable_u128 operator*(portable_u128 a, portable_u128 b) noexcept {
        // The full product of the low halves, from 32-bit pieces; the
        // cross products count only in the high half.
        constexpr std::uint64_t mask = 0xffffffffu;
        const std::uint64_t a0 = a.lo & mask, a1 = a.lo >> 32, b0 = b.lo & mask, b1 = b.lo >> 32;
        const std::uint64_t p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
        const std::uint64_t middle = (p00 >> 32) + (p01 & mask) + (p10 & mask);
        const std::uint64_t high = p11 + (p01 >> 32) + (p10 >> 32) + (middle >> 32);
        return of(high + a.lo * b.hi + a.hi * b.lo, (middle << 32) | (p00 & mask));
    }
    friend portable_u128 operator/(portable_u128 a, portable_u128 b) noexcept {
        portable_u128 q, r;
        divide(a, b, q, r);
        return q;
    }
    friend portable_u128 operator%(portable_u128 a, portable_u128 b) noexcept {
        portable_u128 q, r;
        divide(a, b, q, r);
        return r;
    }

    friend constexpr portable_u128 operator&(portable_u128 a, portable_u128 b) noexcept {
        return of(a.hi & b.hi, a.lo & b.lo);
    }
    friend constexpr portable_u128 operator|(portable_u128 a, portable_u128 b) noexcept {
        return of(a.hi | b.hi, a.lo | b.lo);
    }
    friend constexpr portable_u128 operator^(portable_u128 a, portable_u128 b) noexcept {
        return of(a.hi ^ b.hi, a.lo ^ b.lo);
    }
    constexpr portable_u128 operator~() const noexcept { return of(~hi, ~lo); }

    // Shifts by 0 to 127 bits, as for the built-in type.
    friend constexpr portable_u128 operator<<(portable_u128 a, int n) noexcept {
        if (n == 0) return a;
        if (n >= 64) return of(a.lo << (n - 64), 0);
        return of((a.hi << n) | (a.lo >> (64 - n)), a.lo << n);
    }
    friend constexpr portable_u128 operator>>(portable_u128 a, int n) noexcept {
        if (n == 0) return a;
        if (n >= 64) return of(0, a.hi >> (n - 64));
        return of(a.hi >> n, (a.lo >> n) | (a.hi << (64 - n)));
    }

    constexpr portable_u128& operator+=(portable_u128 b) noexcept { return *this = *this + b; }
    constexpr portable_u128& operator-=(portable_u128 b) noexcept { return *this = *this - b; }
    constexpr portable_u128& operator*=(portable_u128 b) noexcept { return *this = *this * b; }
    portable_u128& operator/=(portable_u128 b) noexcept { return *this = *this / b; }
    portable_u128& operator%=(portable_u128 b) noexcept { return *this = *this % b; }
    constexpr portable_u128& operator&=(portable_u128 b) noexcept { return *this = *this & b; }
    constexpr portable_u128& operator|=(portable_u128 b) noexcept { return *this = *this | b; }
    constexpr portable_u128& operator<<=(int n) noexcept { return *this = *this << n; }
    constexpr portable_u128& operator>>=(int n) noexcept { return *this = *this >> n; }
    constexpr portable_u128& operator++() noexcept { return *this += 1; }
    constexpr portable_u128& operator--() noexcept { return *this -= 1; }
    constexpr portable_u128 operator++(int) noexcept {
        const portable_u128 before = *this;
        ++*this;
        return before;
    }
    constexpr portable_u128 operator--(int) noexcept {
        const portable_u128 before = *this;
        --*this;
        return before;
    }

private:
    static constexpr int leading_zeros(portable_u128 v) noexcept {
        return v.hi != 0 ? __builtin_clzll(v.hi) : 64 + (v.lo != 0 ? __builtin_clzll(v.lo) : 64);
    }

    // q = a / b, r = a % b. A zero divisor traps, as the built-in division
    // does on the common processors. Past 64 bits, shift and subtract: the
    // divisor set under the dividend's top bit, one quotient bit a step.
    static constexpr void divide(portable_u128 a, portable_u128 b, portable_u128& q, portable_u128& r) noexcept {
        if (b.hi == 0 && b.lo == 0) __builtin_trap();
        if (a.hi == 0 && b.hi == 0) {
            q = a.lo / b.lo;
            r = a.lo % b.lo;
            return;
        }
        q = 0;
        if (a < b) {
            r = a;
            return;
        }
        const int shift = leading_zeros(b) - leading_zeros(a);
        portable_u128 d = b << shift;
        for (int i = shift; i >= 0; --i) {
            q <<= 1;
            if (a >= d) {
                a -= d;
                q.lo |= 1;
            }
            d >>= 1;
        }
        r = a;
    }
};

#if defined(__SIZEOF_INT128__) && !defined(QUADRATIC_PORTABLE_U128)
__extension__ typedef unsigned __int128 u128;
#else
using u128 = portable_u128;
#endif

}  // namespace quadratic::detail

#endif  // QUADRATIC_WIDE_HPP
