// `Dec` fast path: coefficients of up to 36 digits in 128-bit integers.
//
// Most numbers of an equation have a few to 28 digits. For finite operands
// of at most 36 digits the operations below compute the exact result in
// 128-bit integers and round it to the context once; whenever the result
// would touch the edges of the context (subnormal, overflow, clamping of
// the exponent) or does not fit the integers, they decline and decNumber
// computes it instead. Results, exponents and conditions are those of
// decNumber; tests/small_test.cpp checks that on random operands in every
// rounding mode.
#include "dec/small_decimal.hpp"

#include <algorithm>
#include <cfloat>

#include "common/digits.hpp"

namespace quadratic::detail {

namespace {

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

// Rounds the exact value (-1)^neg · c · 10^e, with `sticky` standing for
// nonzero digits below c, to the context into r, adding the conditions to
// `status`. False when the result is not a normal number well inside the
// context's range.
bool finish(small& r, u128 c, std::int64_t e, bool neg, bool sticky, const context& ctx, std::uint32_t& status) {
    const int p = ctx.digits;
    if (c == 0 && !sticky) {
        if (e < ctx.emin || e > static_cast<std::int64_t>(ctx.emax) - p + 1) return false;
        r = {0, e, 1, neg};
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
            case rounding::ceiling:
                up = inexact && !neg;
                break;
            case rounding::floor:
                up = inexact && neg;
                break;
            case rounding::up:
                up = inexact;
                break;
            case rounding::down:
                up = false;
                break;
            case rounding::half_up:
                up = against >= 0 && inexact;
                break;
            case rounding::half_down:
                up = against > 0;
                break;
            case rounding::half_even:
                up = against > 0 || (against == 0 && (q & 1) != 0);
                break;
            case rounding::zero_five_up: {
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
        status |= cond::rounded | (inexact ? cond::inexact : 0);
    } else if (sticky) {
        return false;
    }
    if (e + n - 1 > ctx.emax) return false;
    if (ctx.clamp && e > static_cast<std::int64_t>(ctx.emax) - p + 1) return false;
    r = {c, e, n, neg};
    return true;
}

// x + y, or x − y when `negate` is set.
bool sum(small& r, const small& x, const small& y, bool negate, const context& ctx, std::uint32_t& status) {
    // An operand longer than the precision leaves the sum to decNumber:
    // the rule below for an operand far below the other is worked out for
    // operands within the precision only. The working never meets such a
    // sum (its sums add results of earlier steps, rounded to the
    // precision already), so this costs it nothing.
    if (x.digits > ctx.digits || y.digits > ctx.digits) return false;
    const bool yneg = y.neg != negate;
    const std::int64_t e = std::min(x.e, y.e);
    const std::int64_t sx = x.e - e, sy = y.e - e;
    // An operand lying wholly below the result's last digit decNumber
    // reduces to a sign for the rounding, which in one case rounds
    // otherwise than the exact sum: at precision 1 in the mode 05up a
    // coefficient 1 less a little stays 1 (1E-10 − 9E-16 gives 1E-10, the
    // exact sum 9E-11). decNumber keeps all those sums, so that every
    // result is its own (tests/small_test.cpp, SumsWithAnOperandFarBelow).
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
    if (c == 0 && x.neg != yneg) neg = ctx.round == rounding::floor;
    return finish(r, c, e, neg, false, ctx, status);
}

// 0 − x (`negate` set) or 0 + x.
bool sign_op(small& r, const small& x, bool negate, const context& ctx, std::uint32_t& status) {
    const bool neg = x.neg != negate;
    // Zero and a zero operand: the signs differ exactly when neg is set.
    if (x.c == 0) return finish(r, 0, x.e, neg && ctx.round == rounding::floor, false, ctx, status);
    return finish(r, x.c, x.e, neg, false, ctx, status);
}

}  // namespace

bool small_add(small& r, const small& x, const small& y, const context& ctx, std::uint32_t& status) {
    return sum(r, x, y, false, ctx, status);
}
bool small_subtract(small& r, const small& x, const small& y, const context& ctx, std::uint32_t& status) {
    return sum(r, x, y, true, ctx, status);
}
bool small_minus(small& r, const small& x, const context& ctx, std::uint32_t& status) {
    return sign_op(r, x, true, ctx, status);
}
bool small_plus(small& r, const small& x, const context& ctx, std::uint32_t& status) {
    return sign_op(r, x, false, ctx, status);
}

bool small_multiply(small& r, const small& x, const small& y, const context& ctx, std::uint32_t& status) {
    if (x.digits + y.digits > 38) return false;
    return finish(r, x.c * y.c, x.e + y.e, x.neg != y.neg, false, ctx, status);
}

bool small_divide(small& r, const small& x, const small& y, const context& ctx, std::uint32_t& status) {
    if (y.c == 0) return false;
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

bool read_small(small& r, const numeral& s) {
    std::uint64_t head = 0;
    u128 c = 0;
    const auto add = [&head](std::string_view digits) {
        for (const char ch : digits) head = head * 10 + static_cast<unsigned>(ch - '0');
    };
    if (s.whole.size() + s.fraction.size() <= 19) {
        // As written, leading zeros and all, it fits 64 bits.
        add(s.whole);
        add(s.fraction);
        c = head;
    } else {
        const plain_numeral n = plain_of(s);
        if (n.digits > small_digits) return false;
        // The first 19 digits gather in 64 bits, the rest in 128.
        int taken = 0;
        for (const std::string_view part : {n.whole, n.fraction})
            for (const char ch : part) {
                if (++taken <= 19) {
                    head = head * 10 + static_cast<unsigned>(ch - '0');
                    c = head;
                } else {
                    c = c * 10 + static_cast<unsigned>(ch - '0');
                }
            }
    }
    r = {c, s.exponent - static_cast<std::int64_t>(s.fraction.size()), count_digits(c), s.negative};
    return true;
}

bool read_short(small& r, std::string_view text) {
    const char* p = text.data();
    const char* const end = p + text.size();
    const bool negative = p != end && *p == '-';
    if (p != end && (*p == '-' || *p == '+')) ++p;
    std::uint64_t c = 0;
    int written = 0, fraction = -1;  // digits written; those after the point, once one is seen
    for (; p != end; ++p) {
        const auto digit = static_cast<unsigned>(*p - '0');
        if (digit < 10) {
            if (++written > 19) return false;
            c = c * 10 + digit;
            if (fraction >= 0) ++fraction;
        } else if (*p == '.' && fraction < 0) {
            fraction = 0;
        } else {
            return false;  // an exponent, a special value or no numeral: the scanner's
        }
    }
    // Digits on the side of the point written first: at least one digit
    // before the end and, after a point, at least one digit after it.
    if (written == 0 || fraction == 0) return false;
    const int after = fraction < 0 ? 0 : fraction;
    if (written == after) return false;  // ".5": the scanner's
    r = {c, -after, count_digits(c), negative};
    return true;
}

std::size_t write_small_text(char* out, const small& s, bool display) {
    char figures[figures_room];
    if (s.digits <= 19) {
        write_digits(figures, static_cast<std::uint64_t>(s.c));
    } else {
        // Past 19 digits: those above the last 18, then these, zeros included.
        constexpr std::uint64_t cut = pow10_u64[18];
        const auto high = static_cast<std::uint64_t>(s.c / cut);
        const auto low = static_cast<std::uint64_t>(s.c - u128{high} * cut);
        write_18_digits(figures + write_digits(figures, high), low);
    }
    return write_figures_text(out, figures, s.digits, s.e, s.neg, display);
}

bool small_to_double(const small& s, double& d) {
    static constexpr double exact_powers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                              1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    // One correctly rounded operation needs the hardware to round to
    // binary64 itself; x87 (32-bit x86) rounds to its extended format
    // first, and that double rounding can miss the nearest double.
    if (FLT_EVAL_METHOD != 0) return false;
    if (s.digits > 16 || s.c >= (u128{1} << 53)) return false;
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

}  // namespace quadratic::detail
