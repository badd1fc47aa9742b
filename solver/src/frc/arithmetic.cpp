// `Frc`: the operations, in machine integers when the values fit and on GMP otherwise, and a line's whole working in
// machine integers.
#include <cfloat>
#include <cmath>
#include <cstdint>

#include "common/binary64.hpp"
#include "common/failures.hpp"
#include "common/reuse.hpp"
#include "frc/rational.hpp"
#include "frc/small_rational.hpp"

namespace quadratic::detail {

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

bool small_working(const rational& a, const rational& b, const rational& c, small_q_solution& out) {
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
        // √D as its shortest text reads, c/10^k in lowest terms, without
        // the text; a value of a positive exponent (1e+16 and above) or of
        // more than 18 decimals takes the general way.
        const shortest_decimal root =
            shortest_value(std::sqrt(static_cast<double>(d.num) / static_cast<double>(d.den)));
        if (root.e > 0 || root.e < -18) return false;
        const int k = -root.e;
        const std::uint64_t g = gcd_pow10(root.c, k);
        const small_q s{root.c / g, pow10_u64[k] / g, false};
        out.sqrt = {s.num, s.den, false};
        small_q sum, difference;
        if (!narrow(sum_of(minus_b, s), sum)) return false;
        small_q s_neg = s;
        s_neg.neg = !s.neg && s.num != 0;
        if (!narrow(sum_of(minus_b, s_neg), difference)) return false;
        out.x[0] = product_of(sum, inverse_two_a, sum.neg != inverse_two_a.neg);
        out.x[1] = product_of(difference, inverse_two_a, difference.neg != inverse_two_a.neg);
        out.roots = 2;
    } else if (d.num == 0) {
        out.sqrt = {0, 1, false};
        out.x[0] = product_of(minus_b, inverse_two_a, minus_b.neg != inverse_two_a.neg);
        out.roots = 1;
    } else {
        out.roots = 0;
    }
    out.discr = {d.num, d.den, d.neg};
    return true;
}

void store(const small_q_solution& s, solution& res) {
    if (s.roots > 0) {
        set_into(reuse_sqrt<rational>(res), s.sqrt);
        for (int i = 0; i < s.roots; ++i) set_into(reuse_root<rational>(res, static_cast<std::size_t>(i)), s.x[i]);
    } else {
        res.Dsqrt.reset();
    }
    keep_roots(res, static_cast<std::size_t>(s.roots));
    set_into(reuse_as<rational>(res.discr), s.discr);
}

}  // namespace quadratic::detail
