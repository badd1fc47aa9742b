// `Frc`: a long line's working, with the gcds of lowest terms found from few gcds of long numbers.
//
// The working of a long `Frc` line: the steps of the solving on rationals
// of many digits, with the gcds that lowest terms need found from few gcds
// of long numbers.
#include <gmpxx.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <optional>
#include <utility>

#include "common/binary64.hpp"
#include "frc/rational.hpp"

namespace quadratic::detail {

namespace {

mpz_srcptr five() {
    static const mpz_class value = 5;
    return value.get_mpz_t();
}

// ---- Long values ----
//
// Lowest terms cost gcds, and a gcd of two long numbers costs many passes
// over them, where a remainder costs one. long_working finds the gcds its
// steps need from few gcds of long numbers: when h is a multiple of
// gcd(x, y), gcd(x, y) = gcd(y, gcd(x, h)), two remainders for a short h.

// Decimals make denominators of the form 2^i·5^j (a power of ten, reduced),
// and a gcd with such a number needs no gcd at all: it is 2^min(i, v2)·
// 5^min(j, v5) for the other number's 2- and 5-valuations, one scan for
// the twos and one removal of fives. Against a long power of ten this
// takes a few passes where GMP's gcd takes many.

// The powers of five one line's working has computed: the same few
// (those of its denominators) are asked for again and again.
struct five_powers {
    std::deque<std::pair<unsigned long, mpz_class>> known;  // references stay valid as it grows
    const mpz_class& operator()(unsigned long k) {
        for (const auto& [exponent, power] : known)
            if (exponent == k) return power;
        auto& [exponent, power] = known.emplace_back(k, mpz_class());
        mpz_ui_pow_ui(power.get_mpz_t(), 5, k);
        return power;
    }
};

// The j with 5^j = z, if z is a power of five (z odd, > 0): the one j whose
// power has z's bit length, checked with one power. GMP's mpz_remove would
// find it by a chain of divisions, many times slower for a long power.
bool power_of_five(const mpz_class& z, unsigned long& j, five_powers& fives) {
    const std::size_t bits = mpz_sizeinbase(z.get_mpz_t(), 2);
    const long double per_five = 2.32192809488736234787L;  // log2(5)
    const auto guess = static_cast<unsigned long>(static_cast<long double>(bits - 1) / per_five);
    for (unsigned long k = guess > 0 ? guess - 1 : 0; k <= guess + 1; ++k) {
        if (static_cast<std::size_t>(static_cast<long double>(k) * per_five) + 1 != bits) continue;
        // The lowest limb first: 5^k modulo the limb's range, by squaring.
        mp_limb_t low = 1, base = 5;
        for (unsigned long e = k; e != 0; e >>= 1, base *= base)
            if (e & 1) low *= base;
        if (mpz_getlimbn(z.get_mpz_t(), 0) != low || fives(k) != z) return false;
        j = k;
        return true;
    }
    return false;
}

// z = 2^i·5^j: the exponents, or nothing for any other z (z > 0).
struct smooth_form {
    bool smooth = false;
    unsigned long twos = 0, fives = 0;
};
smooth_form smooth_of(const mpz_class& z, five_powers& fives) {
    smooth_form f;
    if (sgn(z) <= 0) return f;
    f.twos = mpz_scan1(z.get_mpz_t(), 0);
    mpz_class rest;
    mpz_tdiv_q_2exp(rest.get_mpz_t(), z.get_mpz_t(), f.twos);
    f.smooth = power_of_five(rest, f.fives, fives);
    return f;
}

// The 2- and 5-valuations of x, at most `most` (x not zero). A long
// run of fives is mostly that of a power of ten, found without divisions.
unsigned long twos_in(const mpz_class& x, unsigned long most) {
    return std::min(most, static_cast<unsigned long>(mpz_scan1(x.get_mpz_t(), 0)));
}
unsigned long fives_in(const mpz_class& x, unsigned long most, five_powers& fives) {
    if (most == 0 || !mpz_divisible_ui_p(x.get_mpz_t(), 5)) return 0;
    if (const smooth_form f = smooth_of(abs(x), fives); f.smooth) return std::min(most, f.fives);
    mpz_class rest;
    return std::min(most, static_cast<unsigned long>(mpz_remove(rest.get_mpz_t(), x.get_mpz_t(), five())));
}

// 2^twos·5^fives.
mpz_class smooth_value(unsigned long twos, unsigned long fives, five_powers& powers) {
    mpz_class g;
    mpz_mul_2exp(g.get_mpz_t(), powers(fives).get_mpz_t(), twos);
    return g;
}

// gcd(x, y), given a multiple `hint` of it (not zero).
mpz_class gcd_within(const mpz_class& x, const mpz_class& y, const mpz_class& hint, five_powers& powers) {
    mpz_class g;
    if (hint == 1) {
        g = 1;
    } else if (const smooth_form h = smooth_of(hint, powers); h.smooth) {
        // gcd(x, y) is 2^i·5^j, i and j at most those of the hint.
        unsigned long twos = h.twos, fives = h.fives;
        for (const mpz_class* z : {&x, &y}) {
            if (sgn(*z) == 0) continue;
            twos = twos_in(*z, twos);
            fives = fives_in(*z, fives, powers);
        }
        if (sgn(x) == 0 && sgn(y) == 0) return 0;
        g = smooth_value(twos, fives, powers);
    } else if (4 * mpz_size(hint.get_mpz_t()) > std::min(mpz_size(x.get_mpz_t()), mpz_size(y.get_mpz_t()))) {
        mpz_gcd(g.get_mpz_t(), x.get_mpz_t(), y.get_mpz_t());  // a long hint saves nothing
    } else {
        mpz_gcd(g.get_mpz_t(), x.get_mpz_t(), hint.get_mpz_t());
        mpz_gcd(g.get_mpz_t(), y.get_mpz_t(), g.get_mpz_t());
    }
    return g;
}

// gcd(z, x·y·w) for z > 0: from the valuations of x, y and w when z is
// 2^i·5^j, without forming the product; otherwise with the product, formed
// once into `product` for the calls that share it.
mpz_class gcd_with_product(const mpz_class& z, const mpz_class& x, const mpz_class& y, const mpz_class& w,
                           std::optional<mpz_class>& product, five_powers& powers) {
    if (const smooth_form f = smooth_of(z, powers); f.smooth) {
        if (sgn(x) == 0 || sgn(y) == 0) return z;
        unsigned long twos = f.twos, fives = f.fives;
        unsigned long twos_left = twos, fives_left = fives;
        for (const mpz_class* factor : {&x, &y, &w}) {
            twos_left -= twos_in(*factor, twos_left);
            fives_left -= fives_in(*factor, fives_left, powers);
        }
        return smooth_value(twos - twos_left, fives - fives_left, powers);
    }
    if (!product) {
        product.emplace();
        mpz_mul(product->get_mpz_t(), x.get_mpz_t(), y.get_mpz_t());
        if (w != 1) mpz_mul(product->get_mpz_t(), product->get_mpz_t(), w.get_mpz_t());
    }
    mpz_class g;
    mpz_gcd(g.get_mpz_t(), z.get_mpz_t(), product->get_mpz_t());
    return g;
}

// x/g, by GMP's exact division unless g is 1: into `tmp`, or x itself.
const mpz_class& over(const mpz_class& x, const mpz_class& g, mpz_class& tmp) {
    if (g == 1) return x;
    mpz_divexact(tmp.get_mpz_t(), x.get_mpz_t(), g.get_mpz_t());
    return tmp;
}

// (x/g)·(y/h), for g dividing x and h dividing y.
void product_over(mpz_ptr r, const mpz_class& x, const mpz_class& g, const mpz_class& y, const mpz_class& h) {
    mpz_class s, t;
    mpz_mul(r, over(x, g, s).get_mpz_t(), over(y, h, t).get_mpz_t());
}

// q in lowest terms, given g = gcd(numerator, denominator): into `tmp`,
// or q itself.
const mpq_class& reduced(const mpq_class& q, const mpz_class& g, mpq_class& tmp) {
    if (g == 1) return q;
    mpz_divexact(mpq_numref(tmp.get_mpq_t()), q.get_num_mpz_t(), g.get_mpz_t());
    mpz_divexact(mpq_denref(tmp.get_mpq_t()), q.get_den_mpz_t(), g.get_mpz_t());
    return tmp;
}

}  // namespace

bool long_working(const rational& a_read, const rational& b, const rational& c_read, solution& res) {
    const mpz_class& B = b.value.get_num();
    const mpz_class& beta = b.value.get_den();
    five_powers powers;

    // a = A/α and c = C/γ as read, b = B/β in lowest terms. Every gcd the
    // working needs divides Hα = gcd(α, X) or Hγ = gcd(γ, X) with
    // X = A·C·β, or a product of them (below): two gcds of long numbers
    // in place of the seven that reading and GMP's steps take.
    mpz_class h_alpha = 1, h_gamma = 1;
    {
        const mpz_class& alpha = a_read.value.get_den();
        const mpz_class& gamma = c_read.value.get_den();
        const mpz_class &A = a_read.value.get_num(), &C = c_read.value.get_num();
        std::optional<mpz_class> product;  // A·C·β, when a denominator needs it
        if (alpha != 1) h_alpha = gcd_with_product(alpha, A, C, beta, product, powers);
        if (gamma != 1) h_gamma = gcd_with_product(gamma, A, C, beta, product, powers);
    }
    // Lowest terms for a and c: gcd(A, α) divides Hα, gcd(C, γ) divides Hγ
    // (a zero C gives 0/1).
    mpq_class a_reduced, c_reduced;
    const mpq_class& a =
        reduced(a_read.value, gcd_within(a_read.value.get_num(), a_read.value.get_den(), h_alpha, powers), a_reduced);
    const mpq_class& c =
        reduced(c_read.value, gcd_within(c_read.value.get_num(), c_read.value.get_den(), h_gamma, powers), c_reduced);
    const mpz_class& C = c.get_num();
    const mpz_class& gamma = c.get_den();

    // D = B²/β² − (4·a)·c. B²/β² is in lowest terms as B/β is. With
    // 4·a = A4/α4 (GMP's product with a power of two), (4·a)·c = P/Q with
    // P = (A4/g1)·(C/g2), Q = (α4/g2)·(γ/g1), where g1 = gcd(A4, γ)
    // divides 4·gcd(A, γ), so 4·Hγ, and g2 = gcd(C, α4) divides Hα. D
    // follows by Knuth's sum of two fractions in lowest terms, with
    // g = gcd(β², Q): t = B²·(Q/g) − P·(β²/g), g' = gcd(t, g), and
    // D = (t/g') / ((β²/g)·(Q/g')). g divides gcd(β, Q)², and gcd(β, Q)
    // divides gcd(β, α)·gcd(β, γ), so Hα·Hγ.
    rational d;
    mpq_ptr dq = d.value.get_mpq_t();
    if (sgn(C) == 0) {
        mpq_mul(dq, b.value.get_mpq_t(), b.value.get_mpq_t());
    } else {
        mpq_class four_a;
        mpq_mul_2exp(four_a.get_mpq_t(), a.get_mpq_t(), 2);
        const mpz_class& A4 = four_a.get_num();
        const mpz_class& alpha4 = four_a.get_den();
        mpz_class hint;
        mpz_mul_2exp(hint.get_mpz_t(), h_gamma.get_mpz_t(), 2);
        const mpz_class g1 = gcd_within(A4, gamma, hint, powers);
        const mpz_class g2 = gcd_within(C, alpha4, h_alpha, powers);
        mpz_class p, q;
        product_over(p.get_mpz_t(), A4, g1, C, g2);
        product_over(q.get_mpz_t(), alpha4, g2, gamma, g1);

        mpz_class b2, beta2;
        mpz_mul(b2.get_mpz_t(), B.get_mpz_t(), B.get_mpz_t());
        mpz_mul(beta2.get_mpz_t(), beta.get_mpz_t(), beta.get_mpz_t());
        mpz_mul(hint.get_mpz_t(), h_alpha.get_mpz_t(), h_gamma.get_mpz_t());
        mpz_mul(hint.get_mpz_t(), hint.get_mpz_t(), hint.get_mpz_t());
        const mpz_class g = gcd_within(beta2, q, hint, powers);
        mpz_class t, x, y;
        const mpz_class& q_over_g = over(q, g, x);
        const mpz_class& beta2_over_g = over(beta2, g, y);
        mpz_mul(t.get_mpz_t(), b2.get_mpz_t(), q_over_g.get_mpz_t());
        mpz_submul(t.get_mpz_t(), p.get_mpz_t(), beta2_over_g.get_mpz_t());
        mpz_class g_t = 1;
        if (g != 1) {
            g_t = gcd_within(t, g, g, powers);
            if (g_t != 1) mpz_divexact(t.get_mpz_t(), t.get_mpz_t(), g_t.get_mpz_t());
        }
        product_over(mpq_denref(dq), beta2, g, q, g_t);
        mpz_swap(mpq_numref(dq), t.get_mpz_t());
        if (mpz_sgn(mpq_numref(dq)) == 0) mpz_set_ui(mpq_denref(dq), 1);
    }

    const int d_sign = mpq_sgn(dq);
    if (d_sign > 0) {
        double v;
        if (!to_double(d, v)) return false;
        char text[shortest_text_room];
        const std::size_t length = shortest_text(square_root(v), text);
        rational& root = std::get<rational>(res.Dsqrt.emplace(std::in_place_type<rational>));
        root = read_rational(std::string_view(text, length));

        // The roots (−b ± √D)/(2·a), 2·a = A2/α2. With √D = σ/δ (δ short),
        // −b ± √D = n/m in lowest terms costs remainders only (GMP's sum:
        // gcd(β, δ)), and m divides β·δ. Dividing by A2/α2 takes gcd(n, A2)
        // and gcd(m, α2): gcd(m, α2) divides gcd(β, α2)·δ, and gcd(β, α2)
        // divides Hα; the gcds of both roots' n with A2 divide
        // G = gcd(A2, n₊·n₋), one gcd of long numbers for the two.
        mpq_class two_a;
        mpq_mul_2exp(two_a.get_mpq_t(), a.get_mpq_t(), 1);
        const mpz_class& A2 = two_a.get_num();
        const mpz_class& alpha2 = two_a.get_den();
        const rational minus_b = minus(b);
        const rational sum = add(minus_b, root), difference = subtract(minus_b, root);
        mpz_class den_hint;
        mpz_mul(den_hint.get_mpz_t(), gcd_within(beta, alpha2, h_alpha, powers).get_mpz_t(),
                root.value.get_den().get_mpz_t());

        const mpz_class& n_plus = sum.value.get_num();
        const mpz_class& n_minus = difference.value.get_num();
        const std::size_t n_size = std::max(mpz_size(n_plus.get_mpz_t()), mpz_size(n_minus.get_mpz_t()));
        std::optional<mpz_class> num_hint;  // G, when it pays
        if (4 * mpz_size(A2.get_mpz_t()) >= n_size && sgn(n_plus) != 0 && sgn(n_minus) != 0) {
            num_hint.emplace();
            mpz_mul(num_hint->get_mpz_t(), n_plus.get_mpz_t(), n_minus.get_mpz_t());
            mpz_gcd(num_hint->get_mpz_t(), A2.get_mpz_t(), num_hint->get_mpz_t());
        }

        // x = (n/m)·(α2/A2) with the crosswise cancellation: lowest terms.
        res.Xs.reserve(2);
        for (const rational* part : {&sum, &difference}) {
            rational& x = std::get<rational>(res.Xs.emplace_back(std::in_place_type<rational>));
            const mpz_class& n = part->value.get_num();
            // A zero n (x = 0) has m = 1, so x comes out as 0/±1, and 0/1
            // after the sign's correction below.
            const mpz_class& m = part->value.get_den();
            mpz_class h1, h2 = gcd_within(m, alpha2, den_hint, powers);
            mpz_gcd(h1.get_mpz_t(), n.get_mpz_t(), num_hint ? num_hint->get_mpz_t() : A2.get_mpz_t());
            mpq_ptr xq = x.value.get_mpq_t();
            product_over(mpq_numref(xq), n, h1, alpha2, h2);
            product_over(mpq_denref(xq), m, h2, A2, h1);
            if (mpz_sgn(mpq_denref(xq)) < 0) {
                mpz_neg(mpq_numref(xq), mpq_numref(xq));
                mpz_neg(mpq_denref(xq), mpq_denref(xq));
            }
        }
    } else if (d_sign == 0) {
        rational two_a;
        mpq_mul_2exp(two_a.value.get_mpq_t(), a.get_mpq_t(), 1);
        res.Dsqrt.emplace(std::in_place_type<rational>);
        res.Xs.emplace_back(divide(minus(b), two_a));
    }
    res.discr.emplace<rational>(std::move(d));
    return true;
}
}  // namespace quadratic::detail
