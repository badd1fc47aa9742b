// The long product on GMP integers.
//
// The exact product is formed as a GMP integer (subquadratic conversion
// and product). Only its leading digits matter: it is cut to p+2 or p+3
// leading digits (p the precision) by one division by a power of ten, and a
// nonzero remainder is kept as a final sticky digit 1. That shortened
// number rounds exactly as the whole product would in every rounding mode:
// the guard digit is exact and the digits below it only tell zero from
// nonzero.
#include "long_product.hpp"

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

// The coefficient in `units` (`digits` digits) as a GMP integer.
void units_to_mpz(mpz_t z, const digit_unit* units, std::int32_t digits) {
    // Digits as values 0..9, most significant first, as mpn_set_str reads them.
    const std::unique_ptr<unsigned char[]> bytes(new unsigned char[static_cast<std::size_t>(digits)]);
    const auto count = static_cast<std::int32_t>(units_for(digits));
    std::int32_t at = digits;
    for (std::int32_t u = 0; u < count; ++u) {
        unsigned v = units[u];
        for (int k = 0; k < digits_per_unit && at > 0; ++k) {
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

}  // namespace

product_head long_product(const digit_unit* x, std::int32_t x_digits, const digit_unit* y, std::int32_t y_digits,
                          std::int32_t precision, digit_unit* out) {
    mpz_holder product;
    {
        mpz_holder u;
        units_to_mpz(u.z, x, x_digits);
        if (x == y && x_digits == y_digits) {
            mpz_mul(product.z, u.z, u.z);
        } else {
            mpz_holder v;
            units_to_mpz(v.z, y, y_digits);
            mpz_mul(product.z, u.z, v.z);
        }
    }
    // sizeinbase is exact or one too large, so the quotient keeps p+1 or p+2
    // digits: the p digits of the result and an exact guard digit at least.
    const std::size_t keep = static_cast<std::size_t>(precision) + 2;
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
    return {mpz_to_units(product.z, out), shift};
}

}  // namespace quadratic::detail
