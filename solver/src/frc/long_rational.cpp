// `Frc`: a long line's working, with the gcds of lowest terms found from few gcds of long numbers.
//
// The working of a long `Frc` line: the steps of the solving on rationals
// of many digits, with the gcds that lowest terms need found from few gcds
// of long numbers.
#include <gmpxx.h>

#include <algorithm>
#include <cmath>

#include "common/binary64.hpp"
#include "frc/rational.hpp"

namespace quadratic::detail {

namespace {

// ---- Long values ----
//
// Lowest terms cost gcds, and a gcd of two long numbers costs many passes
// over them, where a remainder costs one. long_working finds the gcds its
// steps need from few gcds of long numbers: when h is a multiple of
// gcd(x, y), gcd(x, y) = gcd(y, gcd(x, h)), two remainders for a short h.

// gcd(x, y), given a multiple `hint` of it (not zero).
mpz_class gcd_within(const mpz_class& x, const mpz_class& y, const mpz_class& hint) {
    mpz_class g;
    if (hint == 1) {
        g = 1;
    } else if (4 * mpz_size(hint.get_mpz_t()) > std::min(mpz_size(x.get_mpz_t()), mpz_size(y.get_mpz_t()))) {
        mpz_gcd(g.get_mpz_t(), x.get_mpz_t(), y.get_mpz_t());  // a long hint saves nothing
    } else {
        mpz_gcd(g.get_mpz_t(), x.get_mpz_t(), hint.get_mpz_t());
        mpz_gcd(g.get_mpz_t(), y.get_mpz_t(), g.get_mpz_t());
    }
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

    // a = A/α and c = C/γ as read, b = B/β in lowest terms. Every gcd the
    // working needs divides Hα = gcd(α, X) or Hγ = gcd(γ, X) with
    // X = A·C·β, or a product of them (below): two gcds of long numbers
    // in place of the seven that reading and GMP's steps take.
    mpz_class h_alpha = 1, h_gamma = 1;
    {
        const mpz_class& alpha = a_read.value.get_den();
        const mpz_class& gamma = c_read.value.get_den();
        if (alpha != 1 || gamma != 1) {
            mpz_class x;
            mpz_mul(x.get_mpz_t(), a_read.value.get_num_mpz_t(), c_read.value.get_num_mpz_t());
            if (beta != 1) mpz_mul(x.get_mpz_t(), x.get_mpz_t(), beta.get_mpz_t());
            if (alpha != 1) mpz_gcd(h_alpha.get_mpz_t(), alpha.get_mpz_t(), x.get_mpz_t());
            if (gamma != 1) mpz_gcd(h_gamma.get_mpz_t(), gamma.get_mpz_t(), x.get_mpz_t());
        }
    }
    // Lowest terms for a and c: gcd(A, α) divides Hα, gcd(C, γ) divides Hγ
    // (a zero C gives 0/1).
    mpq_class a_reduced, c_reduced;
    const mpq_class& a =
        reduced(a_read.value, gcd_within(a_read.value.get_num(), a_read.value.get_den(), h_alpha), a_reduced);
    const mpq_class& c =
        reduced(c_read.value, gcd_within(c_read.value.get_num(), c_read.value.get_den(), h_gamma), c_reduced);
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
        const mpz_class g1 = gcd_within(A4, gamma, hint);
        const mpz_class g2 = gcd_within(C, alpha4, h_alpha);
        mpz_class p, q;
        product_over(p.get_mpz_t(), A4, g1, C, g2);
        product_over(q.get_mpz_t(), alpha4, g2, gamma, g1);

        mpz_class b2, beta2;
        mpz_mul(b2.get_mpz_t(), B.get_mpz_t(), B.get_mpz_t());
        mpz_mul(beta2.get_mpz_t(), beta.get_mpz_t(), beta.get_mpz_t());
        mpz_mul(hint.get_mpz_t(), h_alpha.get_mpz_t(), h_gamma.get_mpz_t());
        mpz_mul(hint.get_mpz_t(), hint.get_mpz_t(), hint.get_mpz_t());
        const mpz_class g = gcd_within(beta2, q, hint);
        mpz_class t, x, y;
        const mpz_class& q_over_g = over(q, g, x);
        const mpz_class& beta2_over_g = over(beta2, g, y);
        mpz_mul(t.get_mpz_t(), b2.get_mpz_t(), q_over_g.get_mpz_t());
        mpz_submul(t.get_mpz_t(), p.get_mpz_t(), beta2_over_g.get_mpz_t());
        mpz_class g_t = 1;
        if (g != 1) {
            mpz_gcd(g_t.get_mpz_t(), t.get_mpz_t(), g.get_mpz_t());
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
        const std::size_t length = shortest_text(std::sqrt(v), text);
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
        mpz_mul(den_hint.get_mpz_t(), gcd_within(beta, alpha2, h_alpha).get_mpz_t(), root.value.get_den().get_mpz_t());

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
            mpz_class h1, h2 = gcd_within(m, alpha2, den_hint);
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
