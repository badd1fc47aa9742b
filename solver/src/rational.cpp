/*
 * Exact rational arithmetic on GMP's mpq: reads integers, fractions and decimals with an exponent,
 * writes them as text, rounds them to double and combines them. read_rational gathers the digits
 * into one integer through set_digits and passes negative powers of ten to set_scaled_down. Each
 * reading path leaves lowest terms and a positive denominator, which GMP's arithmetic, sign and
 * append_text rely on.
 */
#include "rational.hpp"

#include <cmath>

#include <mpfr.h>

#include "failures.hpp"

namespace quadratic::detail {

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Sets z to the integer that the decimal digits `d` (no sign) spell.
void set_digits(mpz_t z, std::string_view d) {
    while (d.size() > 1 && d.front() == '0') d.remove_prefix(1);
    // Eighteen digits stay below 10^18, so the accumulator cannot overflow; longer runs go through
    // GMP's own parser. An empty run gives 0.
    if (d.size() <= 18) {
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
    // Zero has no lowest set bit and no finite count of fives, so it is stored at once as 0/1.
    if (mpz_sgn(num) == 0) {
        mpq_set_ui(q, 0, 1);
        return;
    }
    // At most k twos and k fives may cancel. For 1250 / 10^2 one two goes, leaving 625; that holds
    // four fives, two more than k, so 5^2 is multiplied back and the result is 25/2. num is
    // overwritten on the way.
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
    // What is left of 10^k = 2^k · 5^k shares no factor with the numerator, so mpq_canonicalize is
    // not needed.
    mpz_ui_pow_ui(mpq_denref(q), 5, k - fives);
    mpz_mul_2exp(mpq_denref(q), mpq_denref(q), k - twos);
}

}  // namespace

rational read_rational(std::string_view text) {
    const std::size_t n = text.size();
    std::size_t i = 0;
    bool negative = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    const std::size_t int_begin = i;
    while (i < n && is_digit(text[i])) ++i;
    const std::string_view int_digits = text.substr(int_begin, i - int_begin);

    rational r;
    mpq_ptr q = r.value.get_mpq_t();

    if (i < n && text[i] == '/') {
        const std::size_t den_begin = ++i;
        while (i < n && is_digit(text[i])) ++i;
        const std::string_view den_digits = text.substr(den_begin, i - den_begin);
        if (int_digits.empty() || den_digits.empty() || i != n) throw_unreadable(text, Frc);
        set_digits(mpq_numref(q), int_digits);
        set_digits(mpq_denref(q), den_digits);
        // Must come before mpq_canonicalize, which cannot take a zero denominator.
        if (mpz_sgn(mpq_denref(q)) == 0) throw_zero_denominator(text);
        mpq_canonicalize(q);
        if (negative) mpq_neg(q, q);
        return r;
    }

    std::string_view frac_digits;
    if (i < n && text[i] == '.') {
        const std::size_t frac_begin = ++i;
        while (i < n && is_digit(text[i])) ++i;
        frac_digits = text.substr(frac_begin, i - frac_begin);
    }
    if (int_digits.empty() && frac_digits.empty()) throw_unreadable(text, Frc);

    long exponent = 0;
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        bool exp_negative = false;
        if (i < n && (text[i] == '+' || text[i] == '-')) exp_negative = text[i++] == '-';
        const std::size_t exp_begin = i;
        while (i < n && is_digit(text[i])) ++i;
        if (i == exp_begin || i != n) throw_unreadable(text, Frc);
        bool too_large = false;
        // Stopping at the first value past the limit keeps a long run of digits from overflowing
        // exponent. The syntax is checked first, so malformed text is reported as unreadable
        // rather than out of range.
        for (std::size_t k = exp_begin; k < i; ++k) {
            exponent = exponent * 10 + (text[k] - '0');
            if (exponent > max_rational_exponent) {
                too_large = true;
                break;
            }
        }
        if (too_large) throw_exponent_range(text, Frc);
        if (exp_negative) exponent = -exponent;
    }
    if (i != n) throw_unreadable(text, Frc);

    // value = (int_digits frac_digits) × 10^(exponent − |frac_digits|)
    std::string digits;
    mpz_class mantissa;
    if (frac_digits.empty()) {
        set_digits(mantissa.get_mpz_t(), int_digits);
    } else {
        digits.reserve(int_digits.size() + frac_digits.size());
        digits.append(int_digits).append(frac_digits);
        set_digits(mantissa.get_mpz_t(), digits);
    }
    // For 1.25e1 the digits are 125 and the scale is 1 − 2 = −1: 125/10, stored as 25/2.
    const long scale = exponent - static_cast<long>(frac_digits.size());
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
    // The sign goes on last; negating zero leaves zero, so "-0" reads as 0.
    if (negative) mpq_neg(q, q);
    return r;
}

void append_text(std::string& out, const rational& a) {
    mpz_srcptr num = mpq_numref(a.value.get_mpq_t());
    mpz_srcptr den = mpq_denref(a.value.get_mpq_t());
    const auto append_z = [&](mpz_srcptr z) {
        const std::size_t at = out.size();
        // The two extra characters hold a minus sign and the terminator; mpz_sizeinbase can also
        // be one too large, so the text is cut to its real length afterwards.
        out.resize(at + mpz_sizeinbase(z, 10) + 2);
        mpz_get_str(out.data() + at, 10, z);
        out.resize(at + std::char_traits<char>::length(out.data() + at));
    };
    append_z(num);
    if (mpz_cmp_ui(den, 1) != 0) {
        out += '/';
        append_z(den);
    }
}

std::string to_text(const rational& a) {
    std::string s;
    append_text(s, a);
    return s;
}

double to_double(const rational& a) {
    // Round once, to nearest, in binary64's own exponent range so that
    // subnormals are rounded as the hardware would round them.
    const mpfr_exp_t old_emin = mpfr_get_emin();
    const mpfr_exp_t old_emax = mpfr_get_emax();
    // MPFR significands lie in [1/2, 1), so this minimum makes 2^-1074, the smallest binary64
    // subnormal, the least positive value.
    mpfr_set_emin(-1073);
    mpfr_set_emax(1024);
    mpfr_t x;
    mpfr_init2(x, 53);
    int t = mpfr_set_q(x, a.value.get_mpq_t(), MPFR_RNDN);
    // t tells which way the first rounding went, so that a subnormal is not rounded twice.
    t = mpfr_subnormalize(x, t, MPFR_RNDN);
    const double d = mpfr_get_d(x, MPFR_RNDN);
    mpfr_clear(x);
    // The exponent range is MPFR's global state, so it is restored before the throw below can
    // leave.
    mpfr_set_emin(old_emin);
    mpfr_set_emax(old_emax);
    if (std::isinf(d)) throw_beyond_double();
    return d;
}

rational add(const rational& a, const rational& b) { return rational{a.value + b.value}; }
rational subtract(const rational& a, const rational& b) { return rational{a.value - b.value}; }
rational multiply(const rational& a, const rational& b) { return rational{a.value * b.value}; }

rational divide(const rational& a, const rational& b) {
    if (sgn(b.value) == 0) throw_division_by_zero();
    return rational{a.value / b.value};
}

rational minus(const rational& a) { return rational{-a.value}; }
int sign(const rational& a) noexcept { return sgn(a.value); }

}  // namespace quadratic::detail
