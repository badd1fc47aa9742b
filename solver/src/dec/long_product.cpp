// `Dec` fast path: products of long coefficients from their leading digits, on GMP integers.
//
// Rounded to p digits, a product is fixed by its operands' leading digits
// except near a rounding boundary. With the trailing zeros of each
// coefficient set aside (they only move the exponent), let X and Y be the
// significant digits, and X' and Y' their first m digits, truncated
// (X' = X when X has no more than m). Then
//
//     X'·Y' · 10^s  ≤  X·Y  <  (X' + u)·(Y' + v) · 10^s,
//
// s the number of digits cut off both, u = 1 when X was cut and 0 when
// not, v likewise; the left bound is strict too when anything was cut, as
// the cut digits end in a nonzero digit. When both bounds (the upper one
// less one) have the same leading p+1 or p+2 digits T, the product has
// them as well and some nonzero digit below: T followed by a sticky 1
// stands for it. Otherwise m grows fourfold, or to the whole operands once
// that is past half the longer one, where the product is exact. For
// m = p + 12 the bounds disagree only when the product's digits from p+2
// to about m are all nines or all zeros: about once in 10^9 products of
// random digits, and always for a product exactly on a tie, which needs
// every digit.
#include "dec/long_product.hpp"

#include <gmp.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>

namespace quadratic::detail {

namespace {

struct mpz_holder {
    mpz_t z;
    mpz_holder() { mpz_init(z); }
    ~mpz_holder() { mpz_clear(z); }
    mpz_holder(const mpz_holder&) = delete;
    mpz_holder& operator=(const mpz_holder&) = delete;
};

// Zero digits at the end of a nonzero coefficient.
std::int64_t trailing_zeros(const digit_unit* units) {
    std::int64_t zeros = 0;
    const digit_unit* u = units;
    while (*u == 0) {
        ++u;
        zeros += digits_per_unit;
    }
    for (unsigned v = *u; v % 10 == 0; v /= 10) ++zeros;
    return zeros;
}

// The first `count` digits of the coefficient in `units` (`digits` digits,
// count ≤ digits) as a GMP integer: the coefficient divided by
// 10^(digits − count), truncated.
void leading_digits(mpz_t z, const digit_unit* units, std::int64_t digits, std::int64_t count) {
    // Digits as values 0..9, most significant first, as mpn_set_str reads them.
    const std::unique_ptr<unsigned char[]> bytes(new unsigned char[static_cast<std::size_t>(count)]);
    const std::int64_t low = digits - count;  // the lowest digit taken, counted from the coefficient's end
    std::int64_t at = count;                  // bytes still to fill, from the end
    std::int64_t u = low / digits_per_unit;
    // The part of the lowest unit above digit `low`.
    unsigned v = units[u];
    for (std::int64_t k = 0; k < low % digits_per_unit; ++k) v /= 10;
    for (std::int64_t k = low % digits_per_unit; k < digits_per_unit && at > 0; ++k) {
        bytes[static_cast<std::size_t>(--at)] = static_cast<unsigned char>(v % 10);
        v /= 10;
    }
    // Whole units, then the top one.
    for (++u; at > 0; ++u) {
        v = units[u];
        for (int k = 0; k < digits_per_unit && at > 0; ++k) {
            bytes[static_cast<std::size_t>(--at)] = static_cast<unsigned char>(v % 10);
            v /= 10;
        }
    }
    // Room for count·log2(10) bits, as mpn_set_str asks.
    const auto limbs = static_cast<mp_size_t>(static_cast<double>(count) * 3.3219280948873623 / GMP_NUMB_BITS + 2);
    mp_limb_t* rp = mpz_limbs_write(z, limbs);
    const mp_size_t n = mpn_set_str(rp, bytes.get(), static_cast<std::size_t>(count), 10);
    mpz_limbs_finish(z, n);
}

// Writes the non-negative integer z to `out` as units; returns its digits.
std::int32_t mpz_to_units(mpz_srcptr z, digit_unit* out) {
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
    const auto count = static_cast<std::int32_t>(units_for(digits));
    std::int32_t end = digits;
    for (std::int32_t u = 0; u < count; ++u) {
        const std::int32_t begin = std::max<std::int32_t>(end - digits_per_unit, 0);
        unsigned v = 0;
        for (std::int32_t k = begin; k < end; ++k) v = v * 10 + static_cast<unsigned>(text[k] - '0');
        out[u] = static_cast<digit_unit>(v);
        end = begin;
    }
    return digits;
}

// The exact product P·10^scale (P > 0) shortened for rounding to
// `precision` digits, as long_product describes.
product_head exact_head(mpz_t product, std::int64_t scale, std::int32_t precision, digit_unit* out) {
    const auto keep = static_cast<std::int64_t>(precision) + 2;
    // sizeinbase is exact or one too large.
    const auto length = static_cast<std::int64_t>(mpz_sizeinbase(product, 10));
    mpz_holder power;
    if (length > keep) {
        // The quotient keeps p+1 or p+2 digits: the p digits of the result
        // and an exact guard digit at least; a nonzero remainder becomes
        // the sticky digit.
        const std::int64_t cut = length - keep;
        mpz_holder rest;
        mpz_ui_pow_ui(power.z, 10, static_cast<unsigned long>(cut));
        mpz_tdiv_qr(product, rest.z, product, power.z);
        std::int64_t shift = scale + cut;
        if (mpz_sgn(rest.z) != 0) {
            mpz_mul_ui(product, product, 10);
            mpz_add_ui(product, product, 1);
            --shift;
        }
        return {mpz_to_units(product, out), shift};
    }
    // Short: the zeros set aside come back, all of them when the whole
    // product has at most p+2 digits, else up to p+2 digits (the digits
    // below are zeros, so the product rounds as these do). Where `length`
    // is one too many, one zero fewer comes back: the head then has p+1
    // digits, still more than the precision, and rounds alike.
    const std::int64_t zeros = std::min(scale, keep - length);
    mpz_ui_pow_ui(power.z, 10, static_cast<unsigned long>(zeros));
    mpz_mul(product, product, power.z);
    return {mpz_to_units(product, out), scale - zeros};
}

}  // namespace

product_head long_product(const digit_unit* x, std::int32_t x_digits, const digit_unit* y, std::int32_t y_digits,
                          std::int32_t precision, digit_unit* out) {
    const bool square = x == y && x_digits == y_digits;
    // Digits up to the last nonzero one.
    const std::int64_t x_significant = x_digits - trailing_zeros(x);
    const std::int64_t y_significant = square ? x_significant : y_digits - trailing_zeros(y);
    const std::int64_t keep = static_cast<std::int64_t>(precision) + 2;

    // Past half the longer operand the exact product costs little more.
    const std::int64_t longest = std::max(x_significant, y_significant);
    const auto next = [longest](std::int64_t m) { return 8 * m >= longest ? longest : 4 * m; };
    mpz_holder xh, yh, low, rest, power;
    for (std::int64_t m = std::int64_t{precision} + leading_margin;; m = next(m)) {
        const std::int64_t x_count = std::min(m, x_significant), y_count = std::min(m, y_significant);
        const std::int64_t scale = (x_digits - x_count) + (y_digits - y_count);
        leading_digits(xh.z, x, x_digits, x_count);
        if (!square) leading_digits(yh.z, y, y_digits, y_count);
        mpz_srcptr y_lead = square ? xh.z : yh.z;
        mpz_mul(low.z, xh.z, y_lead);
        const bool x_cut = x_count < x_significant, y_cut = y_count < y_significant;
        if (!x_cut && !y_cut) return exact_head(low.z, scale, precision, out);

        // The cut operand has m > p + 2 digits, so the lower bound has more
        // than p + 2 and its leading p+1 or p+2 digits T, with R below them.
        const auto cut = static_cast<std::int64_t>(mpz_sizeinbase(low.z, 10)) - keep;
        mpz_ui_pow_ui(power.z, 10, static_cast<unsigned long>(cut));
        mpz_tdiv_qr(low.z, rest.z, low.z, power.z);
        // The upper bound less one is the lower one plus u·Y' + v·X' + u·v − 1;
        // it has the leading digits T too when R plus that stays below 10^cut.
        if (x_cut) mpz_add(rest.z, rest.z, y_lead);
        if (y_cut) mpz_add(rest.z, rest.z, xh.z);
        if (!(x_cut && y_cut)) mpz_sub_ui(rest.z, rest.z, 1);
        if (mpz_cmp(rest.z, power.z) < 0) {
            mpz_mul_ui(low.z, low.z, 10);
            mpz_add_ui(low.z, low.z, 1);
            return {mpz_to_units(low.z, out), scale + cut - 1};
        }
    }
}

std::int32_t head_exponent(std::int64_t exponent, const product_head& head, std::int32_t precision, std::int32_t emin,
                           std::int32_t emax) {
    exponent += head.shift;
    const std::int64_t adjusted = exponent + head.digits - 1;
    const std::int64_t etiny = std::int64_t{emin} - precision + 1;
    if (adjusted > emax) exponent += emax + 1 - adjusted;
    if (adjusted < etiny - 2) exponent += etiny - 2 - adjusted;
    return static_cast<std::int32_t>(exponent);
}

}  // namespace quadratic::detail
