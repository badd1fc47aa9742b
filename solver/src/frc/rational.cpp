// The `Frc` layer on GMP: reading (through the numeral scanner), texts, arithmetic,
// and a line's whole working in machine integers.
#include "frc/rational.hpp"

#include <mpfr.h>

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>

#include "common/binary64.hpp"
#include "common/failures.hpp"
#include "common/numeral.hpp"
#include "common/reuse.hpp"
#include "common/wide.hpp"

namespace quadratic::detail {

namespace {

// Sets z to the integer that the decimal digits `d` (no sign) spell.
void set_digits(mpz_t z, std::string_view d) {
    while (d.size() > 1 && d.front() == '0') d.remove_prefix(1);
    // Digits that fit in an unsigned long (64 or 32 bits).
    if (d.size() <= (sizeof(unsigned long) >= 8 ? 18 : 9)) {
        unsigned long long v = 0;
        for (char c : d) v = v * 10 + static_cast<unsigned>(c - '0');
        mpz_set_ui(z, static_cast<unsigned long>(v));
        return;
    }
    const std::string copy(d);
    mpz_set_str(z, copy.c_str(), 10);
}

// Divides the integer `num` by 10^k and stores the reduced fraction in q. The
// only common factors of num and 10^k are twos and fives, so the reduction
// needs no general gcd.
void set_scaled_down(mpq_t q, mpz_t num, unsigned long k) {
    if (mpz_sgn(num) == 0) {
        mpq_set_ui(q, 0, 1);
        return;
    }
    const unsigned long twos = std::min<unsigned long>(mpz_scan1(num, 0), k);
    mpz_tdiv_q_2exp(num, num, twos);
    mpz_t rest;
    mpz_init(rest);
    unsigned long fives = mpz_remove(rest, num, mpz_class(5).get_mpz_t());
    if (fives > k) {
        mpz_class back;
        mpz_ui_pow_ui(back.get_mpz_t(), 5, fives - k);
        mpz_mul(rest, rest, back.get_mpz_t());
        fives = k;
    }
    mpz_set(mpq_numref(q), rest);
    mpz_clear(rest);
    mpz_ui_pow_ui(mpq_denref(q), 5, k - fives);
    mpz_mul_2exp(mpq_denref(q), mpq_denref(q), k - twos);
}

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
std::uint64_t word_of(mpz_srcptr z) {
    std::uint64_t v = mpz_getlimbn(z, 0);
    if (word_limbs > 1) v |= std::uint64_t{mpz_getlimbn(z, 1)} << (GMP_NUMB_BITS % 64);
    return v;
}

bool load(const rational& a, small_q& s) {
    mpq_srcptr q = a.value.get_mpq_t();
    mpz_srcptr n = mpq_numref(q);
    mpz_srcptr d = mpq_denref(q);
    if (mpz_size(n) > word_limbs || mpz_size(d) > word_limbs) return false;
    s.num = word_of(n);
    s.den = word_of(d);
    s.neg = mpz_sgn(n) < 0;
    return s.num < small_limit && s.den < small_limit;
}

std::uint64_t gcd(std::uint64_t a, std::uint64_t b) {
    if (a == 0) return b;
    if (b == 0) return a;
    const int shift = __builtin_ctzll(a | b);
    a >>= __builtin_ctzll(a);
    do {
        b >>= __builtin_ctzll(b);
        if (a > b) std::swap(a, b);
        b -= a;
    } while (b != 0);
    return a << shift;
}

void set_z(mpz_ptr z, u128 v, bool neg) {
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

// Stores w into r.
void set_into(rational& r, const wide_q& w) {
    mpq_ptr q = r.value.get_mpq_t();
    set_z(mpq_numref(q), w.num, w.neg && w.num != 0);
    set_z(mpq_denref(q), w.num == 0 ? 1 : w.den, false);
}

rational make(const wide_q& w) {
    rational r;
    set_into(r, w);
    return r;
}

// (x.num/x.den)·(y.num/y.den), cross-reduced so the result is in lowest terms.
wide_q product_of(const small_q& x, const small_q& y, bool neg) {
    if (x.num == 0 || y.num == 0) return {0, 1, false};
    const std::uint64_t g1 = gcd(x.num, y.den), g2 = gcd(y.num, x.den);
    return {static_cast<u128>(x.num / g1) * (y.num / g2), static_cast<u128>(x.den / g2) * (y.den / g1), neg};
}

// x + y (y's sign already applied), by Knuth's reduction: g = gcd(b, d),
// t = a·(d/g) + c·(b/g), and the result t/g2 over (b/g)·(d/g2) with
// g2 = gcd(t, g).
wide_q sum_of(const small_q& x, const small_q& y) {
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
bool narrow(const wide_q& w, small_q& s) {
    if (w.num >= small_limit || w.den >= small_limit) return false;
    s = {static_cast<std::uint64_t>(w.num), static_cast<std::uint64_t>(w.den), w.neg};
    return true;
}

std::uint64_t small_digits_value(std::string_view d) {
    std::uint64_t v = 0;
    for (char c : d) v = v * 10 + static_cast<unsigned>(c - '0');
    return v;
}

constexpr std::uint64_t pow10_u64[] = {1ull,
                                       10ull,
                                       100ull,
                                       1000ull,
                                       10000ull,
                                       100000ull,
                                       1000000ull,
                                       10000000ull,
                                       100000000ull,
                                       1000000000ull,
                                       10000000000ull,
                                       100000000000ull,
                                       1000000000000ull,
                                       10000000000000ull,
                                       100000000000000ull,
                                       1000000000000000ull,
                                       10000000000000000ull,
                                       100000000000000000ull,
                                       1000000000000000000ull};

}  // namespace

namespace {

// The zeros that lead the digits of `whole` followed by `fraction`.
std::size_t leading_zeros(std::string_view whole, std::string_view fraction) {
    const std::size_t in_whole = std::min(whole.find_first_not_of('0'), whole.size());
    if (in_whole < whole.size()) return in_whole;
    return whole.size() + std::min(fraction.find_first_not_of('0'), fraction.size());
}

}  // namespace

read_outcome try_read_rational(rational& r, std::string_view text, bool as_written) {
    const numeral s = scan_numeral(text);
    const bool negative = s.negative;
    const std::string_view int_digits = s.whole;
    mpq_ptr q = r.value.get_mpq_t();

    if (s.form == numeral_form::ratio) {
        const std::string_view den_digits = s.denominator;
        if (int_digits.size() <= 18 && den_digits.size() <= 18) {
            const std::uint64_t p = small_digits_value(int_digits), d = small_digits_value(den_digits);
            if (d == 0) return read_outcome::zero_denominator;
            const std::uint64_t g = gcd(p, d);
            set_into(r, {p / g, d / g, negative});
            return read_outcome::read;
        }
        set_digits(mpq_numref(q), int_digits);
        set_digits(mpq_denref(q), den_digits);
        if (mpz_sgn(mpq_denref(q)) == 0) return read_outcome::zero_denominator;
        // Leading zeros can make a short value of a long text: it is reduced,
        // so that machine-word values are always in lowest terms.
        if (!as_written || (mpz_size(mpq_numref(q)) <= word_limbs && mpz_size(mpq_denref(q)) <= word_limbs))
            mpq_canonicalize(q);
        if (negative) mpq_neg(q, q);
        return read_outcome::read;
    }
    if (s.form != numeral_form::finite) return read_outcome::unreadable;  // special values are no rationals
    const std::string_view frac_digits = s.fraction;
    // value = (int_digits frac_digits) × 10^(exponent − |frac_digits|); the
    // scanner's exponent is below 10^18 in magnitude, a field's digits far
    // fewer, so the scale fits.
    const std::int64_t scale = s.exponent - static_cast<std::int64_t>(frac_digits.size());
    if (scale > 0 || scale < -18) {
        // A zero is zero at any scale; any other value is refused by the
        // length of the integer it makes (its significant digits and the
        // zeros of the scale) or of the power of ten under it.
        const std::size_t leading = leading_zeros(int_digits, frac_digits);
        const auto significant = static_cast<std::int64_t>(int_digits.size() + frac_digits.size() - leading);
        if (significant == 0) {
            r.value = 0;
            return read_outcome::read;
        }
        constexpr auto limit = static_cast<std::int64_t>(longest_numeral);
        if ((scale > 0 && significant + scale > limit) || -scale > limit) return read_outcome::too_large;
    }
    if (int_digits.size() + frac_digits.size() <= 18 && scale <= 0 && scale >= -18) {
        std::uint64_t m = small_digits_value(int_digits);
        for (char c : frac_digits) m = m * 10 + static_cast<unsigned>(c - '0');
        const std::uint64_t d = pow10_u64[-scale];
        const std::uint64_t g = gcd(m, d);
        set_into(r, {m / g, d / g, negative});
        return read_outcome::read;
    }
    std::string digits;
    mpz_class mantissa;
    if (frac_digits.empty()) {
        set_digits(mantissa.get_mpz_t(), int_digits);
    } else {
        digits.reserve(int_digits.size() + frac_digits.size());
        digits.append(int_digits).append(frac_digits);
        set_digits(mantissa.get_mpz_t(), digits);
    }
    if (scale >= 0) {
        if (scale > 0 && mpz_sgn(mantissa.get_mpz_t()) != 0) {
            mpz_class p;
            mpz_ui_pow_ui(p.get_mpz_t(), 10, static_cast<unsigned long>(scale));
            mantissa *= p;
        }
        mpz_set(mpq_numref(q), mantissa.get_mpz_t());
        mpz_set_ui(mpq_denref(q), 1);
    } else {
        set_scaled_down(q, mantissa.get_mpz_t(), static_cast<unsigned long>(-scale));
    }
    if (negative) mpq_neg(q, q);
    return read_outcome::read;
}

rational read_rational(std::string_view text) {
    read_outcome outcome;
    {
        rational r;
        outcome = try_read_rational(r, text);
        if (outcome == read_outcome::read) return r;
    }
    throw_read_failure(text, outcome);
}

error read_failure(std::string_view text, read_outcome outcome) {
    if (outcome == read_outcome::zero_denominator) return zero_denominator_error(text);
    if (outcome == read_outcome::too_large) return too_large_for_fractions_error(text, longest_numeral);
    return unreadable_error(text, Frc);
}

void throw_read_failure(std::string_view text, read_outcome outcome) {
    throw read_failure(text, outcome);  // with no value alive (failures.hpp)
}

namespace {

// Appends the decimal digits of z, with its sign.
void append_z(std::string& out, mpz_srcptr z) {
    const std::size_t at = out.size();
    out.resize(at + mpz_sizeinbase(z, 10) + 2);
    mpz_get_str(out.data() + at, 10, z);
    out.resize(at + std::char_traits<char>::length(out.data() + at));
}

// The same for a long z: k trailing decimal zeros (the denominators of
// decimal numerals are 2^i·5^j, and so are large parts of the denominators
// computed from them) are appended as zeros, and only z/10^k goes through
// mpz_get_str. z/10^k is found when z has at least `min_zeros` trailing
// zero bits and is divisible by 5^(twos − min_zeros); otherwise z is
// converted whole.
void append_integer(std::string& out, mpz_srcptr z) {
    constexpr mp_bitcnt_t min_zeros = 64;
    const mp_bitcnt_t twos = mpz_sgn(z) == 0 ? 0 : mpz_scan1(z, 0);
    if (twos < min_zeros) return append_z(out, z);
    mpz_class rest;
    mpz_tdiv_q_2exp(rest.get_mpz_t(), z, twos);
    mpz_abs(rest.get_mpz_t(), rest.get_mpz_t());
    // 5^e > 4^e: a rest of at most 2·e bits cannot hold e fives (and the
    // power is not worth computing).
    if (mpz_sizeinbase(rest.get_mpz_t(), 2) <= 2 * (twos - min_zeros) || !mpz_divisible_ui_p(rest.get_mpz_t(), 5))
        return append_z(out, z);
    mpz_class fives;
    mpz_ui_pow_ui(fives.get_mpz_t(), 5, twos - min_zeros);
    if (!mpz_divisible_p(rest.get_mpz_t(), fives.get_mpz_t())) return append_z(out, z);
    mpz_divexact(rest.get_mpz_t(), rest.get_mpz_t(), fives.get_mpz_t());
    mp_bitcnt_t zeros = twos - min_zeros;
    while (zeros < twos && mpz_divisible_ui_p(rest.get_mpz_t(), 5)) {
        mpz_divexact_ui(rest.get_mpz_t(), rest.get_mpz_t(), 5);
        ++zeros;
    }
    // z = ±rest · 2^(twos − zeros) · 10^zeros
    mpz_mul_2exp(rest.get_mpz_t(), rest.get_mpz_t(), twos - zeros);
    if (mpz_sgn(z) < 0) out += '-';
    append_z(out, rest.get_mpz_t());
    out.append(zeros, '0');
}

}  // namespace

void append_text(std::string& out, const rational& a) {
    mpz_srcptr num = mpq_numref(a.value.get_mpq_t());
    mpz_srcptr den = mpq_denref(a.value.get_mpq_t());
    if (mpz_size(num) <= 1 && mpz_size(den) <= 1) {
        char buf[48];
        char* p = buf;
        if (mpz_sgn(num) < 0) *p++ = '-';
        p = std::to_chars(p, buf + sizeof buf, mpz_getlimbn(num, 0)).ptr;
        const mp_limb_t d = mpz_getlimbn(den, 0);
        if (d != 1) {
            *p++ = '/';
            p = std::to_chars(p, buf + sizeof buf, d).ptr;
        }
        out.append(buf, static_cast<std::size_t>(p - buf));
        return;
    }
    append_integer(out, num);
    if (mpz_cmp_ui(den, 1) != 0) {
        out += '/';
        append_integer(out, den);
    }
}

std::string to_text(const rational& a) {
    std::string s;
    append_text(s, a);
    return s;
}

double to_double(const rational& a) {
    double d;
    if (!to_double(a, d)) throw_beyond_double();
    return d;
}

bool to_double(const rational& a, double& out) {
    small_q s;
    // (Not with x87's extended precision, which rounds twice.)
    if (FLT_EVAL_METHOD == 0 && load(a, s) && s.num < (std::uint64_t{1} << 53) && s.den < (std::uint64_t{1} << 53)) {
        // Both exact doubles: one correctly rounded division.
        const double d = static_cast<double>(s.num) / static_cast<double>(s.den);
        out = s.neg ? -d : d;
        return true;
    }
    // Round once, to nearest, in binary64's own exponent range so that
    // subnormals are rounded as the hardware would round them.
    const mpfr_exp_t old_emin = mpfr_get_emin();
    const mpfr_exp_t old_emax = mpfr_get_emax();
    mpfr_set_emin(-1073);
    mpfr_set_emax(1024);
    mpfr_t x;
    mpfr_init2(x, 53);
    int t = mpfr_set_q(x, a.value.get_mpq_t(), MPFR_RNDN);
    t = mpfr_subnormalize(x, t, MPFR_RNDN);
    const double d = mpfr_get_d(x, MPFR_RNDN);
    mpfr_clear(x);
    mpfr_set_emin(old_emin);
    mpfr_set_emax(old_emax);
    out = d;
    return !std::isinf(d);
}

rational add(const rational& a, const rational& b) {
    small_q x, y;
    if (load(a, x) && load(b, y)) return make(sum_of(x, y));
    return rational{a.value + b.value};
}

rational subtract(const rational& a, const rational& b) {
    small_q x, y;
    if (load(a, x) && load(b, y)) {
        y.neg = !y.neg;
        return make(sum_of(x, y));
    }
    return rational{a.value - b.value};
}

rational multiply(const rational& a, const rational& b) {
    small_q x, y;
    if (load(a, x) && load(b, y)) return make(product_of(x, y, x.neg != y.neg));
    return rational{a.value * b.value};
}

rational divide(const rational& a, const rational& b) {
    if (sgn(b.value) == 0) throw_division_by_zero();
    small_q x, y;
    if (load(a, x) && load(b, y)) {
        const small_q inverse{y.den, y.num, y.neg};
        return make(product_of(x, inverse, x.neg != y.neg));
    }
    return rational{a.value / b.value};
}

rational minus(const rational& a) { return rational{-a.value}; }
int sign(const rational& a) noexcept { return sgn(a.value); }

bool small_working(const rational& a, const rational& b, const rational& c, solution& res) {
    small_q x, y, z;
    if (!load(a, x) || !load(b, y) || !load(c, z) || x.num == 0) return false;
    // D = b·b − (4·a)·c, each step exact; any value past 63 bits hands
    // the whole line to GMP.
    small_q b2, four_a, four_a_c, d;
    const small_q four{4, 1, false};
    if (!narrow(product_of(y, y, false), b2) || !narrow(product_of(four, x, x.neg), four_a) ||
        !narrow(product_of(four_a, z, four_a.neg != z.neg), four_a_c))
        return false;
    four_a_c.neg = !four_a_c.neg && four_a_c.num != 0;
    if (!narrow(sum_of(b2, four_a_c), d)) return false;
    const small_q minus_b{y.num, y.den, !y.neg && y.num != 0};
    const small_q two{2, 1, false};
    small_q two_a;
    if (!narrow(product_of(two, x, x.neg), two_a)) return false;
    const small_q inverse_two_a{two_a.den, two_a.num, two_a.neg};
    if (d.num != 0 && !d.neg) {
        // The quotient as one correctly rounded division, which x87 does not give.
        if (FLT_EVAL_METHOD != 0 || d.num >= (std::uint64_t{1} << 53) || d.den >= (std::uint64_t{1} << 53))
            return false;
        char text[shortest_text_room];
        const std::size_t length =
            shortest_text(std::sqrt(static_cast<double>(d.num) / static_cast<double>(d.den)), text);
        rational& root = reuse_sqrt<rational>(res);
        if (try_read_rational(root, std::string_view(text, length)) != read_outcome::read) return false;
        small_q s, sum, difference;
        if (!load(root, s) || !narrow(sum_of(minus_b, s), sum)) return false;
        small_q s_neg = s;
        s_neg.neg = !s.neg && s.num != 0;
        if (!narrow(sum_of(minus_b, s_neg), difference)) return false;
        set_into(reuse_root<rational>(res, 0), product_of(sum, inverse_two_a, sum.neg != inverse_two_a.neg));
        set_into(reuse_root<rational>(res, 1),
                 product_of(difference, inverse_two_a, difference.neg != inverse_two_a.neg));
        keep_roots(res, 2);
    } else if (d.num == 0) {
        set_into(reuse_sqrt<rational>(res), {0, 1, false});
        set_into(reuse_root<rational>(res, 0), product_of(minus_b, inverse_two_a, minus_b.neg != inverse_two_a.neg));
        keep_roots(res, 1);
    } else {
        res.Dsqrt.reset();
        keep_roots(res, 0);
    }
    set_into(reuse_as<rational>(res.discr), {d.num, d.den, d.neg});
    return true;
}

}  // namespace quadratic::detail
