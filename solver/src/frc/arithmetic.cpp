// `Frc`: the operations, in machine integers when the values fit and on GMP otherwise, and a line's whole working in
// machine integers.
#include <cfloat>
#include <cmath>
#include <cstdint>

#include "common/binary64.hpp"
#include "common/failures.hpp"
#include "common/reuse.hpp"
#include "common/working.hpp"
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

namespace {

// The steps' operations in machine integers, for work_through: each
// operand's numerator and denominator below 2^63 (a product or a sum of
// two then fits 128 bits), each result exact and in lowest terms. An
// operand past 63 bits, and a zero 2·a, hand the whole line to GMP.
struct machine_ops {
    using value = wide_q;

    static bool read(step_name, wide_q& r, const rational& in) {
        small_q s;
        if (!load(in, s)) return false;
        r = {s.num, s.den, s.neg};
        return true;
    }
    [[gnu::always_inline]] static bool multiply(step_name, wide_q& r, const wide_q& x, const wide_q& y) {
        small_q p, q;
        if (!narrow(x, p) || !narrow(y, q)) return false;
        r = product_of(p, q, p.neg != q.neg);
        return true;
    }
    static bool square(step_name step, wide_q& r, const wide_q& x) { return multiply(step, r, x, x); }
    static bool times(step_name step, wide_q& r, int k, const wide_q& x) {
        return multiply(step, r, wide_q{static_cast<std::uint64_t>(k), 1, false}, x);
    }
    [[gnu::always_inline]] static bool add(step_name, wide_q& r, const wide_q& x, const wide_q& y) {
        small_q p, q;
        if (!narrow(x, p) || !narrow(y, q)) return false;
        r = sum_of(p, q);
        return true;
    }
    static bool subtract(step_name step, wide_q& r, const wide_q& x, const wide_q& y) {
        return add(step, r, x, wide_q{y.num, y.den, !y.neg && y.num != 0});
    }
    static bool minus(step_name, wide_q& r, const wide_q& x) {
        r = {x.num, x.den, !x.neg && x.num != 0};
        return true;
    }
    // D itself below 2^63 too, as the values it is written from.
    static bool compare(const wide_q& d, int& sign) {
        small_q s;
        if (!narrow(d, s)) return false;
        sign = d.num == 0 ? 0 : d.neg ? -1 : 1;
        return true;
    }
    // The quotient as one correctly rounded division, which x87 does not give.
    static bool to_double(const wide_q& d, double& v) {
        constexpr std::uint64_t exact = std::uint64_t{1} << 53;
        if (FLT_EVAL_METHOD != 0 || d.num >= exact || d.den >= exact) return false;
        v = static_cast<double>(static_cast<std::uint64_t>(d.num)) /
            static_cast<double>(static_cast<std::uint64_t>(d.den));
        return true;
    }
    // √D as its shortest text reads, c/10^k in lowest terms, without the
    // text; a value of a positive exponent (1e+16 and above) or of more
    // than 18 decimals takes the general way.
    static bool read_root(wide_q& r, double root) {
        const shortest_decimal s = shortest_value(root);
        if (s.e > 0 || s.e < -18) return false;
        const int k = -s.e;
        const std::uint64_t g = gcd_pow10(s.c, k);
        r = {s.c / g, pow10_u64[k] / g, false};
        return true;
    }
    static bool zero_root(wide_q& r) {
        r = {0, 1, false};
        return true;
    }
    static bool divide(step_name step, wide_q& r, const wide_q& x, const wide_q& two_a) {
        if (two_a.num == 0) return false;
        return multiply(step, r, x, wide_q{two_a.den, two_a.num, two_a.neg});
    }
};

}  // namespace

bool small_working(const rational& a, const rational& b, const rational& c, small_q_solution& out) {
    machine_ops ops;
    return work_through(ops, a, b, c, out);
}

void store(const small_q_solution& s, solution& res) {
    store_results<rational>(s, res, [](rational& into, const wide_q& from) { set_into(into, from); });
}

}  // namespace quadratic::detail
