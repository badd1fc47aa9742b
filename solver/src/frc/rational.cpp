// The `Frc` layer on GMP: reading (through the numeral scanner), texts, the nearest double.
#include "frc/rational.hpp"

#include <mpfr.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>

#include "common/binary64.hpp"
#include "common/digits.hpp"
#include "common/failures.hpp"
#include "common/numeral.hpp"
#include "common/reuse.hpp"
#include "frc/small_rational.hpp"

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

}  // namespace

namespace {

// The zeros that lead the digits of `whole` followed by `fraction`.
std::size_t leading_zeros(std::string_view whole, std::string_view fraction) {
    const std::size_t in_whole = std::min(whole.find_first_not_of('0'), whole.size());
    if (in_whole < whole.size()) return in_whole;
    return whole.size() + std::min(fraction.find_first_not_of('0'), fraction.size());
}

}  // namespace

namespace {

// The commonest texts without the scanner: a sign, then digits with a
// point between two of them, or "p/q", at most 18 digits in all (p and q
// each); false, with r untouched, for any other text. The value as the
// scanner's way below reads it.
bool read_plain(rational& r, std::string_view text, read_outcome& outcome) {
    const char* p = text.data();
    const char* const end = p + text.size();
    const bool negative = p != end && *p == '-';
    if (p != end && (*p == '-' || *p == '+')) ++p;
    const auto digits = [&](std::uint64_t& v, int limit) {
        int n = 0;
        for (; p != end && static_cast<unsigned>(*p - '0') < 10; ++p, ++n) {
            if (n == limit) return -1;
            v = v * 10 + static_cast<unsigned>(*p - '0');
        }
        return n;
    };
    std::uint64_t m = 0;
    const int whole = digits(m, 18);
    if (whole <= 0) return false;
    if (p == end) {
        set_into(r, {m, 1, negative});
        outcome = read_outcome::read;
        return true;
    }
    const char mark = *p++;
    if (mark == '.') {
        const int fraction = digits(m, 18 - whole);
        if (fraction <= 0 || p != end) return false;
        const std::uint64_t g = gcd_pow10(m, fraction);
        set_into(r, {m / g, pow10_u64[fraction] / g, negative});
        outcome = read_outcome::read;
        return true;
    }
    if (mark != '/') return false;
    std::uint64_t d = 0;
    if (digits(d, 18) <= 0 || p != end) return false;
    if (d == 0) {
        outcome = read_outcome::zero_denominator;
        return true;
    }
    const std::uint64_t g = gcd(m, d);
    set_into(r, {m / g, d / g, negative});
    outcome = read_outcome::read;
    return true;
}

}  // namespace

read_outcome try_read_rational(rational& r, std::string_view text, bool as_written) {
    if (read_outcome outcome; read_plain(r, text, outcome)) return outcome;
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
        const std::uint64_t g = gcd_pow10(m, static_cast<int>(-scale));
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

std::size_t write_short_text(char* out, const rational& a) {
    mpz_srcptr num = mpq_numref(a.value.get_mpq_t());
    mpz_srcptr den = mpq_denref(a.value.get_mpq_t());
    if (mpz_size(num) > 1 || mpz_size(den) > 1) return 0;
    // A sign, two numbers of at most 20 digits and a slash, and the one
    // byte write_digits writes past the digits.
    static_assert(short_rational_room >= 1 + 20 + 1 + 20 + 1);
    static_assert(GMP_NUMB_BITS <= 64);
    char* p = out;
    if (mpz_sgn(num) < 0) *p++ = '-';
    p += write_digits(p, mpz_getlimbn(num, 0));
    const mp_limb_t d = mpz_getlimbn(den, 0);
    if (d != 1) {
        *p++ = '/';
        p += write_digits(p, d);
    }
    return static_cast<std::size_t>(p - out);
}

std::size_t text_room(const rational& a) noexcept {
    // mpz_sizeinbase in base 10 is exact or one too many; a sign, a slash,
    // and mpz_get_str's sign and NUL past the last digits written.
    return mpz_sizeinbase(mpq_numref(a.value.get_mpq_t()), 10) + mpz_sizeinbase(mpq_denref(a.value.get_mpq_t()), 10) +
           8;
}

void append_text(std::string& out, const rational& a) {
    char buf[short_rational_room];
    if (const std::size_t length = write_short_text(buf, a)) {
        out.append(buf, length);
        return;
    }
    mpz_srcptr num = mpq_numref(a.value.get_mpq_t());
    mpz_srcptr den = mpq_denref(a.value.get_mpq_t());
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

}  // namespace quadratic::detail
