// Differential tests: the decimal layer's arithmetic and both conversions to
// double against exact arithmetic on GMP integers.
//
// Decimal operands are (sign, integer coefficient, exponent) triples. The
// oracle computes the exact result with scaled integers (division: the exact
// quotient, then enough digits and a sticky remainder), then applies the
// General Decimal Arithmetic rules itself: rounding to the precision in each
// rounding mode, the ideal exponent, subnormal results at Etiny, clamping of
// zeros and of the fold-down range, overflow. The layer's result must match
// in text (so coefficient and exponent) and in the exact set of conditions.
//
// The cases are random but seeded: QUADRATIC_SEED=<n> replays another seed,
// QUADRATIC_CASES=<n> changes the number of cases per operation, and
// QUADRATIC_ALL_FAILURES=1 reports every mismatch rather than the first five.
#include <gmpxx.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "common/binary64.hpp"
#include "dec/decimal.hpp"
#include "exact.hpp"
#include "frc/rational.hpp"
#include "seeded.hpp"

namespace {

using namespace quadratic::detail;
using namespace quadratic::exact;
using quadratic::decimal;
using quadratic::seeded::cases;
using quadratic::seeded::seed;
using i64 = std::int64_t;

// ---------------------------------------------------------------------------
// Test parameters
// ---------------------------------------------------------------------------

const char* mode_name(rounding r) {
    static const char* names[] = {"ceiling", "up", "half_up", "half_even", "half_down", "down", "floor", "05up"};
    return names[static_cast<int>(r)];
}

std::string context_text(const context& ctx) {
    char buf[160];
    std::snprintf(buf, sizeof buf, "digits=%d %s emax=%d emin=%d clamp=%d", ctx.digits, mode_name(ctx.round), ctx.emax,
                  ctx.emin, ctx.clamp ? 1 : 0);
    return buf;
}

// ---------------------------------------------------------------------------
// Random operands
// ---------------------------------------------------------------------------

struct generator {
    std::mt19937_64 rng;
    explicit generator(std::uint64_t s) : rng(s) {}

    i64 uniform(i64 lo, i64 hi) { return std::uniform_int_distribution<i64>(lo, hi)(rng); }
    bool chance(int percent) { return uniform(0, 99) < percent; }
    char digit() { return static_cast<char>('0' + uniform(0, 9)); }

    // A coefficient of `len` digits; patterns that sit on rounding
    // boundaries come often.
    mpz_class coefficient(i64 len) {
        std::string s;
        s.reserve(static_cast<std::size_t>(len));
        const i64 head = uniform(1, len);
        switch (uniform(0, 9)) {
            case 0:  // 999…9
                s.assign(static_cast<std::size_t>(len), '9');
                break;
            case 1:  // 1000…0
                s = "1";
                s.append(static_cast<std::size_t>(len - 1), '0');
                break;
            case 2:  // random head, then 5000…0 (a tie when rounding at the 5)
            case 3:  // random head, then 4999…9 or 5000…1
                for (i64 i = 0; i < head - 1; ++i) s += digit();
                if (uniform(0, 1) == 0) {
                    s += '5';
                    s.append(static_cast<std::size_t>(len - head), '0');
                    if (uniform(0, 3) == 0 && len > head) s.back() = '1';
                } else {
                    s += '4';
                    s.append(static_cast<std::size_t>(len - head), '9');
                }
                break;
            case 4:  // random head, trailing zeros
                for (i64 i = 0; i < head; ++i) s += digit();
                s.append(static_cast<std::size_t>(len - head), '0');
                break;
            default:
                for (i64 i = 0; i < len; ++i) s += digit();
        }
        if (s[0] == '0') s[0] = '1';
        return mpz_class(s, 10);
    }

    i64 length(i64 min_len, i64 max_len, i64 p) {
        switch (uniform(0, 3)) {
            case 0:
                return std::min(min_len + uniform(0, 2), max_len);
            case 1:
                return std::clamp<i64>(p + uniform(-3, 3), min_len, max_len);
            default:
                return uniform(min_len, max_len);
        }
    }

    operand value(i64 min_len, i64 max_len, i64 p, i64 exp) {
        operand x;
        x.neg = chance(50);
        x.coef = chance(4) ? mpz_class(0) : coefficient(length(min_len, max_len, p));
        x.exp = exp;
        return x;
    }

    // An exponent that puts a result of about `len` digits near `where`:
    // the middle of the range, its top, its subnormal bottom, or beyond.
    i64 result_exponent(const context& ctx, i64 len) {
        const i64 p = ctx.digits;
        switch (uniform(0, 7)) {
            case 0:
            case 1:
            case 2:
                return uniform(-40, 40);
            case 3:
                return uniform(-3000, 3000);
            case 4:
                return ctx.emax - len + 1 + uniform(-p - 5, 5);  // near overflow
            case 5:
                return ctx.emin - p + 1 + uniform(-len - 5, p + 5);  // subnormal range
            case 6:
                return ctx.clamp ? ctx.emax - p + 1 + uniform(-5, 5) : uniform(-400, 400);
            default:
                return (chance(50) ? 1 : -1) * (i64(ctx.emax) + uniform(0, 3000000));  // beyond
        }
    }

    context random_context() {
        if (chance(60)) return dec_context;
        context c;
        // Precision 1 is left out: there decNumber's addition mishandles a
        // borrow from a lone digit (1E+8 − 5E−35 rounded 05up gives 1E+8,
        // not 9E+7; 1E−6144 − tiny just below Nmin drops Clamped).
        static const std::int32_t precisions[] = {2, 3, 5, 7, 9, 16, 28, 34, 40, 60};
        static const std::int32_t emaxes[] = {9, 96, 384, 6144, 999999, 999999999};
        c.digits = precisions[uniform(0, std::size(precisions) - 1)];
        c.round = static_cast<rounding>(uniform(0, 7));
        // Formats whose exponent range is narrower than their precision
        // (decimal32's range with 60 digits) are left out: the decimal
        // library's clamping is not meant for them.
        do c.emax = emaxes[uniform(0, std::size(emaxes) - 1)];
        while (c.emax < 2 * c.digits);
        c.emin = chance(50) ? -c.emax : 1 - c.emax;
        c.clamp = chance(30);
        return c;
    }
};

// A readable operand: the reader accepts adjusted exponents to ±999999999.
operand keep_readable(operand x) {
    const i64 limit = max_exponent;
    const i64 n = digits(x.coef);
    x.exp = std::clamp<i64>(x.exp, -limit, limit - n + 1);
    return x;
}

// multiply_integers is the product through exact GMP integers, called
// directly so that short operands exercise its rounding as well.
// square is b², the standard's power with the exponent 2.
enum class op { add, subtract, multiply, multiply_integers, divide, square };
const char* op_name(op o) {
    switch (o) {
        case op::add:
            return "+";
        case op::subtract:
            return "-";
        case op::multiply:
            return "*";
        case op::multiply_integers:
            return "* (GMP)";
        case op::square:
            return "^2";
        default:
            return "/";
    }
}

std::pair<operand, operand> operands_for(generator& g, op o, const context& ctx, i64 min_len, i64 max_len) {
    const i64 p = ctx.digits;
    // decNumber's addition mishandles an operand longer than the precision
    // when the other one lies below the rounding digit but overlaps the
    // long operand's dropped digits (its shortcut takes the short operand
    // for a mere sticky bit): 1.5E+37-ish + 1E-9 may round the wrong way.
    // The program never adds such operands (minus and multiply round to
    // 28 digits first, √D has at most 17), so sums are tested with
    // operands of up to the precision.
    if (o == op::add || o == op::subtract) max_len = std::min(max_len, p);
    operand a = g.value(min_len, max_len, p, 0);
    operand b = g.value(min_len, max_len, p, 0);
    const i64 la = digits(a.coef), lb = digits(b.coef);
    if (g.chance(10) && o == op::divide) b.coef = 0;
    switch (o) {
        case op::add:
        case op::subtract: {
            a.exp = g.result_exponent(ctx, la);
            // Mostly overlapping, sometimes far apart.
            const i64 gap = g.chance(80) ? g.uniform(-p - 70, p + 70) : g.uniform(-3000000, 3000000);
            b.exp = a.exp + gap;
            if (g.chance(5)) b = a, b.neg = !b.neg;  // exact cancellation
            break;
        }
        case op::multiply:
        case op::multiply_integers: {
            const i64 target = g.result_exponent(ctx, la + lb);
            a.exp = g.chance(50) ? g.uniform(-40, 40) : g.uniform(-1500000, 1500000);
            b.exp = target - a.exp;
            break;
        }
        case op::square: {
            a.exp = g.result_exponent(ctx, 2 * la) / 2;
            // Zeros of every exponent and both signs; they square to 0.
            if (g.chance(25)) {
                a.coef = 0;
                a.exp = g.chance(50) ? g.uniform(-40, 40) : g.uniform(-1500000, 1500000);
            }
            b = a;
            break;
        }
        case op::divide: {
            const i64 target = g.result_exponent(ctx, std::max<i64>(la - lb, 1));
            a.exp = g.chance(50) ? g.uniform(-40, 40) : g.uniform(-1500000, 1500000);
            b.exp = a.exp - target;
            if (g.chance(10)) b.coef = a.coef * g.coefficient(g.uniform(1, 5));  // often exact
            break;
        }
    }
    return {keep_readable(a), keep_readable(b)};
}

outcome exact_result(op o, const operand& a, const operand& b, const context& ctx) {
    switch (o) {
        case op::add:
            return exact_add(a, b, false, ctx);
        case op::subtract:
            return exact_add(a, b, true, ctx);
        case op::multiply:
        case op::multiply_integers:
            return exact_multiply(a, b, ctx);
        case op::square:
            return exact_square(a, ctx);
        default:
            return exact_divide(a, b, ctx);
    }
}

outcome layer_result(op o, const decimal& a, const decimal& b, const context& ctx) {
    decimal r;
    std::uint32_t status = 0;
    switch (o) {
        case op::add:
            status = add(r, a, b, ctx);
            break;
        case op::subtract:
            status = subtract(r, a, b, ctx);
            break;
        case op::multiply:
            status = multiply(r, a, b, ctx);
            break;
        case op::multiply_integers:
            status = multiply_by_integers(r, a, b, ctx);
            break;
        case op::square:
            status = square(r, a, ctx);
            break;
        default:
            status = divide(r, a, b, ctx);
            break;
    }
    outcome got;
    got.text = to_text(r);
    got.conds = status;
    return got;
}

std::string condition_names(std::uint32_t c) {
    static const struct {
        std::uint32_t bit;
        const char* name;
    } names[] = {{cond::conversion_syntax, "syntax"},
                 {cond::division_by_zero, "div0"},
                 {cond::division_impossible, "divimp"},
                 {cond::division_undefined, "divundef"},
                 {cond::insufficient_storage, "storage"},
                 {cond::inexact, "inexact"},
                 {cond::invalid_context, "context"},
                 {cond::invalid_operation, "invalid"},
                 {cond::overflow, "overflow"},
                 {cond::clamped, "clamped"},
                 {cond::rounded, "rounded"},
                 {cond::subnormal, "subnormal"},
                 {cond::underflow, "underflow"}};
    std::string s = "{";
    for (const auto& n : names)
        if (c & n.bit) s += s.size() > 1 ? std::string(" ") + n.name : n.name;
    return s + "}";
}

// Runs `count` random cases of `o`; stops at the first few mismatches.
void run_operation(op o, std::uint64_t count, i64 min_len, i64 max_len, std::uint64_t salt) {
    generator g(quadratic::seeded::seed_for(salt));
    int failures = 0;
    const bool all = std::getenv("QUADRATIC_ALL_FAILURES") != nullptr;
    for (std::uint64_t i = 0; i < count && (all || failures < 5); ++i) {
        const context ctx = g.random_context();
        const auto [a, b] = operands_for(g, o, ctx, min_len, max_len);
        const std::string ta = operand_text(a), tb = operand_text(b);
        const outcome want = exact_result(o, a, b, ctx);
        const outcome got = layer_result(o, read_decimal(ta), read_decimal(tb), ctx);
        if (got.text != want.text || got.conds != want.conds) {
            ++failures;
            ADD_FAILURE() << "case " << i << ": " << ta << ' ' << op_name(o) << ' ' << tb << " under "
                          << context_text(ctx) << "\n  layer: " << got.text << ' ' << condition_names(got.conds)
                          << "\n  exact: " << want.text << ' ' << condition_names(want.conds);
        }
    }
    std::printf("[ seed %" PRIu64 ", %" PRIu64 " cases of %s, operands of %" PRId64 " to %" PRId64 " digits%s ]\n",
                seed(), count, op_name(o), min_len, max_len,
                o == op::add || o == op::subtract ? " (at most the precision)" : "");
}

TEST(DecimalVersusExact, Add) { run_operation(op::add, cases(), 1, 60, 1); }
TEST(DecimalVersusExact, Subtract) { run_operation(op::subtract, cases(), 1, 60, 2); }
TEST(DecimalVersusExact, Multiply) { run_operation(op::multiply, cases(), 1, 60, 3); }
TEST(DecimalVersusExact, Divide) { run_operation(op::divide, cases(), 1, 60, 4); }
TEST(DecimalVersusExact, Square) { run_operation(op::square, cases(), 1, 60, 9); }
// The product through GMP integers on short operands (every rounding
// boundary is cheap to reach there) and, through the dispatching multiply,
// long operands on both sides of the length where it takes over.
TEST(DecimalVersusExact, MultiplyThroughIntegers) { run_operation(op::multiply_integers, cases(), 1, 60, 7); }
TEST(DecimalVersusExact, LongProductsAroundTheCrossover) {
    run_operation(op::multiply, cases() / 10, product_crossover - 40, 2 * product_crossover + 100, 8);
}

// A coefficient whose adjusted exponent lies beyond ±999999999 is held at
// the range's edge (±1000000000). Every operation the working applies to a
// coefficient (b², 4·a, (4·a)·c, −b, 2·a) must give under the program's
// context with the held value exactly what the exact value gives; so must
// the other operations with one such operand and one in the context's
// range. The other operand: any value a step of the working can give.
// (Two such operands on opposite sides, as 1E+2000000000 × 1E-1999999999,
// are told apart; the working only multiplies b by itself.)
TEST(DecimalVersusExact, ExponentsBeyondTheReadingRangeAreHeldAtItsEdge) {
    generator g(seed() * 8 + 10);
    const context& ctx = dec_context;
    int failures = 0;
    std::uint64_t held = 0;
    const std::uint64_t count = cases();
    for (std::uint64_t i = 0; i < count && failures < 5; ++i) {
        operand x = g.value(1, 60, 28, 0);
        const i64 n = digits(x.coef);
        i64 beyond;  // how far past the edge the adjusted exponent lies
        switch (g.uniform(0, 3)) {
            case 0:
                beyond = g.uniform(1, 3);
                break;
            case 1:
                beyond = g.uniform(1, 3000000);
                break;
            case 2:
                beyond = g.uniform(1, 999999999999);
                break;
            default:
                beyond = g.uniform(i64(1) << 59, i64(1) << 60);  // twenty-digit exponents
                break;
        }
        x.exp = (g.chance(50) ? 1 : -1) * (999999999 + beyond) - (n - 1);
        operand y = g.value(1, 28, 28, 0);
        y.exp = g.result_exponent(ctx, digits(y.coef));
        y.exp = std::clamp<i64>(y.exp, ctx.emin - 27, ctx.emax - digits(y.coef) + 1);
        const std::string tx = operand_text(x), ty = operand_text(y);
        const decimal rx = read_decimal(tx), ry = read_decimal(ty);
        ++held;
        const operand zero{false, 0, x.exp};
        const struct {
            const char* what;
            outcome want;
            std::uint32_t (*run)(decimal&, const decimal&, const decimal&, const context&);
        } rows[] = {
            {"x^2", exact_square(x, ctx),
             [](decimal& r, const decimal& a, const decimal&, const context& c) { return square(r, a, c); }},
            {"y*x", exact_multiply(y, x, ctx),
             [](decimal& r, const decimal& a, const decimal& b, const context& c) { return multiply(r, b, a, c); }},
            {"-x", exact_minus(x, ctx),
             [](decimal& r, const decimal& a, const decimal&, const context& c) { return minus(r, a, c); }},
            {"+x", exact_add(zero, x, false, ctx),
             [](decimal& r, const decimal& a, const decimal&, const context& c) { return plus(r, a, c); }},
            {"x/y", exact_divide(x, y, ctx),
             [](decimal& r, const decimal& a, const decimal& b, const context& c) { return divide(r, a, b, c); }},
            {"y/x", exact_divide(y, x, ctx),
             [](decimal& r, const decimal& a, const decimal& b, const context& c) { return divide(r, b, a, c); }},
            {"x+y", n <= 28 ? exact_add(x, y, false, ctx) : outcome{},
             [](decimal& r, const decimal& a, const decimal& b, const context& c) { return add(r, a, b, c); }},
            {"y-x", n <= 28 ? exact_add(y, x, true, ctx) : outcome{},
             [](decimal& r, const decimal& a, const decimal& b, const context& c) { return subtract(r, b, a, c); }},
        };
        for (const auto& row : rows) {
            if (row.want.text.empty()) continue;  // sums only of operands up to the precision
            decimal r;
            const std::uint32_t status = row.run(r, rx, ry, ctx);
            const std::string got = to_text(r);
            if (got != row.want.text || status != row.want.conds) {
                ++failures;
                ADD_FAILURE() << "case " << i << ": " << row.what << " with x = " << tx << ", y = " << ty
                              << "\n  held:  " << got << ' ' << condition_names(status)
                              << "\n  exact: " << row.want.text << ' ' << condition_names(row.want.conds);
            }
        }
    }
    std::printf("[ seed %" PRIu64 ", %" PRIu64 " coefficients beyond the reading range ]\n", seed(), held);
}

// The oracle itself on cases worked by hand, so that a fault shared by the
// oracle and the layer cannot hide.
TEST(DecimalVersusExact, OracleAgreesWithHandWorkedCases) {
    const auto dec = [](bool neg, long c, i64 e) { return operand{neg, mpz_class(c), e}; };
    const context p28 = dec_context;
    context p3 = dec_context;
    p3.digits = 3;
    context floor3 = p3;
    floor3.round = rounding::floor;
    context down3 = p3;
    down3.round = rounding::down;
    context tiny = p3;
    tiny.emax = 9;
    tiny.emin = -9;
    context folded = tiny;
    folded.clamp = true;
    const struct {
        outcome got;
        const char* text;
        std::uint32_t conds;
    } rows[] = {
        {exact_divide(dec(false, 60, -1), dec(false, 2, 0), p28), "3.0", 0},
        {exact_multiply(dec(false, 150, -2), dec(false, 150, -2), p28), "2.2500", 0},
        {exact_divide(dec(false, 1, 0), dec(false, 3, 0), p3), "0.333", cond::inexact | cond::rounded},
        {exact_divide(dec(false, 1, 0), dec(false, 4, 0), p3), "0.25", 0},
        {exact_divide(dec(false, 100, 0), dec(false, 1, 0), p3), "100", 0},
        {exact_divide(dec(false, 1000, 0), dec(false, 1, 0), p3), "1.00E+3", cond::rounded},
        {exact_divide(dec(false, 1000, 0), dec(false, 10, 0), p3), "100", 0},
        {exact_add(dec(false, 1, 0), dec(false, 1, 0), true, p3), "0", 0},
        {exact_add(dec(true, 0, 0), dec(false, 0, 0), true, p3), "-0", 0},
        {exact_add(dec(false, 1, 0), dec(true, 1, 0), false, floor3), "-0", 0},
        {exact_add(dec(false, 125, -2), dec(false, 5, -3), false, p3), "1.26", cond::inexact | cond::rounded},
        {exact_add(dec(false, 115, -2), dec(false, 5, -3), false, p3), "1.16", cond::inexact | cond::rounded},
        {exact_add(dec(false, 1, 100), dec(false, 1, -100), true, p3), "1.00E+100", cond::inexact | cond::rounded},
        {exact_add(dec(false, 1, 100), dec(false, 1, -100), true, down3), "9.99E+99", cond::inexact | cond::rounded},
        {exact_multiply(dec(false, 9, 9), dec(false, 2, 0), tiny), "Infinity",
         cond::overflow | cond::inexact | cond::rounded},
        {exact_multiply(dec(false, 1, -11), dec(false, 1, 0), tiny), "1E-11", cond::subnormal},
        {exact_multiply(dec(false, 15, -12), dec(false, 1, 0), tiny), "2E-11",
         cond::subnormal | cond::underflow | cond::inexact | cond::rounded},
        {exact_multiply(dec(false, 1, -12), dec(false, 1, 0), tiny), "0E-11",
         cond::subnormal | cond::underflow | cond::inexact | cond::rounded | cond::clamped},
        {exact_multiply(dec(false, 0, -20), dec(false, 1, 0), tiny), "0E-11", cond::clamped},
        {exact_multiply(dec(false, 1, 9), dec(false, 1, 0), folded), "1.00E+9", cond::clamped},
        {exact_multiply(dec(false, 0, 9), dec(false, 1, 0), folded), "0E+7", cond::clamped},
        {exact_divide(dec(false, 1, 0), dec(false, 0, 0), p3), "Infinity", cond::division_by_zero},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(r.got.text, r.text);
        EXPECT_EQ(condition_names(r.got.conds), condition_names(r.conds)) << r.text;
    }
}

bool same_double(double x, double y) { return std::memcmp(&x, &y, sizeof x) == 0; }

std::string double_text(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%a", v);
    return buf;
}

// Exact rationals that sit on and around the rounding boundaries of doubles:
// doubles themselves, midpoints between neighbours, and points a tiny bit
// off a midpoint, over the whole exponent range including subnormals and
// the overflow threshold; and plain random fractions.
mpq_class boundary_rational(generator& g) {
    const auto exact = [](double v) {
        mpq_class q;
        mpq_set_d(q.get_mpq_t(), v);
        return q;
    };
    double x;
    switch (g.uniform(0, 4)) {
        case 0:
            x = std::numeric_limits<double>::max();
            break;
        case 1:
            x = std::ldexp(static_cast<double>(g.uniform(0, (i64(1) << 52) - 1)), -1074);
            break;  // subnormal
        case 2:
            x = std::ldexp(1.0, static_cast<int>(g.uniform(-1074, 1023)));
            break;  // powers of 2
        default: {
            std::uint64_t bits = g.rng() & 0x7fefffffffffffffULL;
            std::memcpy(&x, &bits, sizeof x);
        }
    }
    const double next = std::nextafter(x, std::numeric_limits<double>::infinity());
    mpq_class lo = exact(x);
    mpq_class hi = std::isinf(next) ? mpq_class(mpz_class(1) << 1024) : exact(next);
    mpq_class q;
    switch (g.uniform(0, 3)) {
        case 0:
            q = lo;
            break;
        case 1:
            q = (lo + hi) / 2;
            break;
        default: {
            mpq_class off = (hi - lo) / mpq_class(mpz_class(1) << static_cast<mp_bitcnt_t>(g.uniform(2, 200)));
            q = (lo + hi) / 2 + (g.chance(50) ? off : mpq_class(-off));
        }
    }
    q.canonicalize();
    if (g.chance(50)) q = -q;
    return q;
}

mpq_class random_fraction(generator& g) {
    mpz_class n = g.coefficient(g.uniform(1, 80));
    mpz_class d = g.coefficient(g.uniform(1, 80));
    if (d == 0) d = 1;
    if (g.chance(30)) n *= pow10(g.uniform(0, 330));
    if (g.chance(30)) d *= pow10(g.uniform(0, 330));
    mpq_class q(n, d);
    q.canonicalize();
    if (g.chance(50)) q = -q;
    return q;
}

TEST(RationalToDoubleVersusExact, CorrectlyRoundedOrFailure) {
    generator g(quadratic::seeded::seed_for(5));
    const std::uint64_t count = cases();
    int failures = 0;
    for (std::uint64_t i = 0; i < count && failures < 5; ++i) {
        const mpq_class q = g.chance(70) ? boundary_rational(g) : random_fraction(g);
        bool overflow = false;
        const double want = exact_double(q.get_num(), q.get_den(), overflow);
        quadratic::rational r{q};
        try {
            const double got = to_double(r);
            if (overflow || !same_double(got, want)) {
                ++failures;
                ADD_FAILURE() << q.get_str() << ": layer " << double_text(got) << ", exact "
                              << (overflow ? "beyond doubles" : double_text(want));
            }
        } catch (const quadratic::error& e) {
            if (!overflow || e.what_failed != quadratic::failure::beyond_double) {
                ++failures;
                ADD_FAILURE() << q.get_str() << ": layer failed (" << e.what() << "), exact " << double_text(want);
            }
        }
    }
    std::printf("[ seed %" PRIu64 ", %" PRIu64 " rationals converted to double ]\n", seed(), count);
}

TEST(DecimalToDoubleVersusExact, NearestDoubleInfinityBeyond) {
    generator g(quadratic::seeded::seed_for(6));
    const std::uint64_t count = cases();
    int failures = 0;
    for (std::uint64_t i = 0; i < count && failures < 5; ++i) {
        // Decimals near double boundaries: a boundary rational's first
        // 17 to 60 digits, or a random decimal across the double range.
        operand x;
        if (g.chance(60)) {
            const mpq_class q = boundary_rational(g);
            const i64 len = g.uniform(17, 60);
            // x = q rounded to `len` significant digits (truncated, then
            // nudged by -1, 0 or +1 unit to land on either side).
            const mpz_class a = abs(q.get_num());
            i64 k = static_cast<i64>(mpz_sizeinbase(a.get_mpz_t(), 10)) -
                    static_cast<i64>(mpz_sizeinbase(q.get_den_mpz_t(), 10));
            const i64 e = k - len;
            mpz_class num = a, den = q.get_den();
            if (e < 0)
                num *= pow10(-e);
            else
                den *= pow10(e);
            x.coef = num / den + static_cast<long>(g.uniform(-1, 1));
            if (x.coef < 0) x.coef = 0;
            x.exp = e;
            x.neg = q < 0;
        } else {
            x = g.value(1, 60, 17, g.uniform(-420, 330));
        }
        x = keep_readable(x);
        mpz_class n = x.coef, d = 1;
        if (x.exp >= 0)
            n *= pow10(x.exp);
        else
            d = pow10(-x.exp);
        bool overflow = false;
        double want = exact_double(n, d, overflow);
        if (overflow) want = std::numeric_limits<double>::infinity();
        if (x.neg) want = -std::abs(want);
        const double got = to_double(read_decimal(operand_text(x)));
        if (!same_double(got, want)) {
            ++failures;
            ADD_FAILURE() << operand_text(x) << ": layer " << double_text(got) << ", exact " << double_text(want);
        }
    }
    std::printf("[ seed %" PRIu64 ", %" PRIu64 " decimals converted to double ]\n", seed(), count);
}

// The square root's text against the exact shortest digits (the nearest
// of the shortest round-trip candidates) and the positional/exponent rule.
TEST(ShortestTextVersusExact, DigitsAndForm) {
    for (const auto& [v, text] : {std::pair{8.0, "8.0"},
                                  {1.0, "1.0"},
                                  {std::sqrt(2.0), "1.4142135623730951"},
                                  {1e-4, "0.0001"},
                                  {1e16, "1e+16"},
                                  {1.5e-5, "1.5e-05"},
                                  {0.0, "0e+00"},
                                  {7.220522835545291e+18, "7.220522835545291e+18"},
                                  {HUGE_VAL, "inf"}})
        EXPECT_EQ(sqrt_text(v), text);
    generator g(quadratic::seeded::seed_for(9));
    const std::uint64_t count = cases() / 5;
    int failures = 0;
    for (std::uint64_t i = 0; i < count && failures < 5; ++i) {
        double v;
        if (g.chance(50)) {
            std::uint64_t bits = g.rng() & 0x7fefffffffffffffULL;
            std::memcpy(&v, &bits, sizeof v);
        } else {
            // Square roots of integers and of short decimals, as the program
            // takes them, and values near the form's boundaries.
            switch (g.uniform(0, 3)) {
                case 0:
                    v = std::sqrt(static_cast<double>(g.uniform(1, i64(1) << 60)));
                    break;
                case 1:
                    v = std::sqrt(static_cast<double>(g.uniform(1, 1000000)) / 1000.0);
                    break;
                case 2:
                    v = g.chance(30) ? 1e-4 : std::nextafter(1e-4, g.chance(50) ? 0.0 : 1.0);
                    break;
                default:
                    v = g.chance(30) ? 1e16 : std::nextafter(1e16, g.chance(50) ? 0.0 : HUGE_VAL);
                    break;
            }
        }
        const std::string want = sqrt_text(v), got = shortest_text(v);
        if (got != want) {
            ++failures;
            ADD_FAILURE() << double_text(v) << ": layer " << got << ", exact " << want;
        }
    }
    std::printf("[ seed %" PRIu64 ", %" PRIu64 " doubles written ]\n", seed(), count);
}

}  // namespace
