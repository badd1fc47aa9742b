// Long operands against exact arithmetic: numerals of any length read
// exactly, and products with a long operand. The decimal layer
// takes such a product from the operands' leading digits and forms the
// exact product only when those cannot settle the rounding; these tests
// build operands whose product sits on or next to every place where that
// decision is hard: ties at the rounding digit (also where a subnormal
// result rounds at a higher digit), products a hair above or below a tie,
// runs of nines that carry into a new digit, products just above a power of
// ten, long coefficients with few significant digits, squares of one
// operand, and results at the edges of the exponent range (subnormal,
// underflow to zero, clamped, overflow), besides random ones. Every result
// is compared with exact.hpp's (text, so coefficient and exponent, and the
// exact set of conditions) in every rounding mode; a share of the cases is
// also compared with decNumber's own schoolbook product.
//
// QUADRATIC_SEED and QUADRATIC_CASES change the seed and the number of
// cases as in differential_test.cpp.
#include <gmpxx.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "dec/decimal.hpp"
#include "exact.hpp"
#include "seeded.hpp"

namespace {

using namespace quadratic::detail;
using namespace quadratic::exact;
using quadratic::decimal;
using quadratic::seeded::cases;
using i64 = std::int64_t;

// How the operands of a case are built.
enum class shape { random, tie, near_tie, nines, power, sparse, square, count };
constexpr const char* shape_names[] = {
    "random", "tie", "near tie", "nines (carry)", "power of ten", "few significant digits", "square"};

// Where the result is put in the exponent range.
enum class place { middle, subnormal, underflow, top, folded, beyond, count };
constexpr const char* place_names[] = {"middle",    "subnormal",   "below Etiny",
                                       "near Emax", "clamp range", "exponents beyond +-10^9"};

struct generator {
    std::mt19937_64 rng;
    explicit generator(std::uint64_t s) : rng(s) {}

    // lo…hi, or lo when hi is below it (the long precisions).
    i64 uniform(i64 lo, i64 hi) { return std::uniform_int_distribution<i64>(lo, std::max(lo, hi))(rng); }
    bool chance(int percent) { return uniform(0, 99) < percent; }

    // n random digits, the first nonzero; the last nonzero when `tail` is set.
    mpz_class digits_of(i64 n, bool tail = false) {
        std::string s(static_cast<std::size_t>(n), '0');
        for (auto& c : s) c = static_cast<char>('0' + uniform(0, 9));
        s[0] = static_cast<char>('1' + uniform(0, 8));
        if (tail) s.back() = static_cast<char>('1' + uniform(0, 8));
        return mpz_class(s, 10);
    }

    // A length for a long operand: longer than any precision's leading
    // digits by a little or by a lot.
    i64 long_length(i64 p) {
        switch (uniform(0, 3)) {
            case 0:
                return p + uniform(5, 30);
            case 1:
                return uniform(p + 10, 300);
            case 2:
                return uniform(300, 1200);
            default:
                return uniform(std::max<i64>(p + 10, 40), 3000);
        }
    }

    context pick_context() {
        if (chance(55)) return dec_context;
        context c;
        static const std::int32_t precisions[] = {2, 3, 7, 16, 28, 28, 34, 60, 400};
        static const std::int32_t emaxes[] = {96, 384, 6144, 999999, 999999999};
        c.digits = precisions[uniform(0, std::size(precisions) - 1)];
        c.round = static_cast<rounding>(uniform(0, 7));
        do c.emax = emaxes[uniform(0, std::size(emaxes) - 1)];
        while (c.emax < 2 * c.digits);
        c.emin = chance(50) ? -c.emax : 1 - c.emax;
        c.clamp = chance(30);
        return c;
    }
};

// The two coefficients of a case and where in the product the rounding
// decision lies, as far as the shape fixes it: `cut` digits of the product
// lie below the digit that decides (a tie's 5 at `cut`), or -1.
struct built {
    mpz_class x, y;
    bool same = false;  // y is x itself (a square)
    i64 cut = -1;
};

// A tie of k + 1 digits ending in 5, followed by j zeros.
mpz_class tie_digits(generator& g, i64 k, i64 j) {
    mpz_class t = g.digits_of(k) * 10 + 5;
    return t * pow10(j);
}

built build(generator& g, shape s, i64 p) {
    built b;
    switch (s) {
        case shape::random: {
            const i64 lx = g.long_length(p);
            const i64 ly = g.chance(40) ? g.uniform(1, p + 12) : g.long_length(p);
            b.x = g.digits_of(lx);
            b.y = g.digits_of(ly);
            if (g.chance(50)) std::swap(b.x, b.y);
            break;
        }
        case shape::tie: {
            // (10Q + 5)·10^j split as X = (10Q + 5)·2^a·5^c and
            // Y = 2^(j−a)·5^(j−c): both long once j is large.
            const i64 k = g.chance(50) ? p : g.uniform(1, p);
            const i64 j = g.uniform(p + 20, 2500);
            const i64 a = g.uniform(0, j), c = g.uniform(0, j);
            mpz_class two_a, five_c, two_rest, five_rest;
            mpz_ui_pow_ui(two_a.get_mpz_t(), 2, static_cast<unsigned long>(a));
            mpz_ui_pow_ui(five_c.get_mpz_t(), 5, static_cast<unsigned long>(c));
            mpz_ui_pow_ui(two_rest.get_mpz_t(), 2, static_cast<unsigned long>(j - a));
            mpz_ui_pow_ui(five_rest.get_mpz_t(), 5, static_cast<unsigned long>(j - c));
            b.x = (g.digits_of(k) * 10 + 5) * two_a * five_c;
            b.y = two_rest * five_rest;
            b.cut = j;
            break;
        }
        case shape::near_tie: {
            // X·Y within X of a tie far below X's length: just above or
            // just below it, by less than the leading digits can see.
            const i64 k = g.chance(50) ? p : g.uniform(1, p);
            const i64 lx = g.uniform(p + 13, 400);
            const i64 j = lx + g.uniform(2, 1500);
            b.x = g.digits_of(lx);
            const mpz_class t = tie_digits(g, k, j);
            b.y = t / b.x;
            if (g.chance(50)) b.y += 1;
            b.cut = j;
            break;
        }
        case shape::nines: {
            // Products of a long run of nines: 10^n − 1 times 10^n ± 1 or
            // itself, or X·⌊(10^N − 1)/X⌋ just below 10^N.
            const i64 n = g.uniform(p + 3, 2000);
            if (g.chance(40)) {
                b.x = pow10(n) - 1;
                switch (g.uniform(0, 2)) {
                    case 0:
                        b.y = pow10(n) + 1;
                        break;
                    case 1:
                        b.y = pow10(n) - 1;
                        break;
                    default:
                        b.y = pow10(g.uniform(1, n)) - 1;
                        break;
                }
            } else {
                b.x = g.digits_of(g.long_length(p));
                b.y = (pow10(digits(b.x) + g.uniform(0, 2000)) - 1) / b.x;
            }
            break;
        }
        case shape::power: {
            // Just above a power of ten (1000…0 then X's remainder), or a
            // power of ten exactly: 2^n · 5^n.
            if (g.chance(30)) {
                const i64 n = g.uniform(p + 3, 3000);
                mpz_ui_pow_ui(b.x.get_mpz_t(), 2, static_cast<unsigned long>(n));
                mpz_ui_pow_ui(b.y.get_mpz_t(), 5, static_cast<unsigned long>(n));
            } else {
                b.x = g.digits_of(g.long_length(p));
                const mpz_class t = pow10(digits(b.x) + g.uniform(0, 2000));
                b.y = (t + b.x - 1) / b.x;
            }
            break;
        }
        case shape::sparse: {
            // A few significant digits and many zeros: the product is exact,
            // fits the precision or is rounded without being inexact, or
            // meets a long operand.
            const auto sparse = [&] {
                const i64 sig = g.uniform(1, g.chance(50) ? 5 : p + 14);
                return mpz_class(g.digits_of(sig, true) * pow10(g.uniform(0, 2500)));
            };
            b.x = sparse();
            b.y = g.chance(60) ? sparse() : g.digits_of(g.chance(50) ? g.uniform(1, 30) : g.long_length(p));
            if (digits(b.x) + digits(b.y) < p + 14) b.x *= pow10(p + 14);
            break;
        }
        case shape::square: {
            // A long X, often the root of a boundary: X² just below or just
            // above a tie, a power of ten or a run of nines.
            const i64 lx = g.long_length(p);
            if (g.chance(50)) {
                b.x = g.digits_of(lx);
            } else {
                mpz_class target;
                switch (g.uniform(0, 2)) {
                    case 0:
                        target = tie_digits(g, g.chance(50) ? p : g.uniform(1, p), 2 * lx - p - 1);
                        break;
                    case 1:
                        target = pow10(2 * lx - g.uniform(0, 1));
                        break;
                    default:
                        target = pow10(2 * lx - 1) * static_cast<long>(g.uniform(1, 99));
                        break;
                }
                mpz_sqrt(b.x.get_mpz_t(), target.get_mpz_t());
                if (g.chance(50)) b.x += 1;
            }
            b.y = b.x;
            b.same = true;
            break;
        }
        case shape::count:
            break;
    }
    if (b.x == 0) b.x = 1;
    if (b.y == 0) b.y = 1;
    return b;
}

// Exponents for the operands that put the product where `where` says. A
// tie or near tie below the precision is moved so that a subnormal result
// rounds exactly at its 5.
std::pair<i64, i64> exponents(generator& g, place where, const built& b, const context& ctx, i64 product_digits) {
    const i64 p = ctx.digits;
    const i64 etiny = i64(ctx.emin) - p + 1;
    i64 total;  // exponent of the product
    switch (where) {
        case place::middle:
            total = g.uniform(-60, 60) - product_digits / 2;
            break;
        case place::subnormal:
            total = b.cut >= 0 && g.chance(70) ? etiny - 1 - b.cut : etiny - product_digits + g.uniform(1, p + 2);
            break;
        case place::underflow:
            total = etiny - product_digits - g.uniform(0, 3);
            break;
        case place::top:
            total = i64(ctx.emax) - product_digits + 1 + g.uniform(-2, 2);
            break;
        case place::folded:
            total = i64(ctx.emax) - g.uniform(0, p + 2) - product_digits + 1;
            break;
        default:
            total = (g.chance(50) ? 1 : -1) * (i64(1000000000) + g.uniform(0, 900000000));
            break;
    }
    // Split between the operands, each within the reader's range
    // (adjusted exponents within ±999999999).
    const i64 lx = digits(b.x), ly = digits(b.y);
    const i64 limit = max_exponent;
    const i64 lo_x = -limit, hi_x = limit - lx + 1;
    const i64 lo_y = -limit, hi_y = limit - ly + 1;
    i64 ex = g.chance(50) ? g.uniform(-40, 40) : total / 2 + g.uniform(-1000, 1000);
    ex = std::clamp(ex, std::max(lo_x, total - hi_y), std::min(hi_x, total - lo_y));
    i64 ey = total - ex;
    ey = std::clamp(ey, lo_y, hi_y);
    if (b.same) {
        ex = std::clamp(total / 2, lo_x, hi_x);
        ey = ex;
    }
    return {ex, ey};
}

std::string numeral(bool neg, const mpz_class& c, i64 e) { return operand_text(operand{neg, c, e}); }

std::string condition_names(std::uint32_t c) {
    static const struct {
        std::uint32_t bit;
        const char* name;
    } names[] = {{cond::inexact, "inexact"},          {cond::overflow, "overflow"},   {cond::clamped, "clamped"},
                 {cond::rounded, "rounded"},          {cond::subnormal, "subnormal"}, {cond::underflow, "underflow"},
                 {cond::invalid_operation, "invalid"}};
    std::string s = "{";
    for (const auto& n : names)
        if (c & n.bit) s += s.size() > 1 ? std::string(" ") + n.name : n.name;
    return s + "}";
}

// What the cases reached, for the summary line and the check that every
// class of outcome was met.
struct tally {
    std::array<std::uint64_t, static_cast<int>(shape::count)> shapes{};
    std::array<std::uint64_t, static_cast<int>(place::count)> places{};
    std::uint64_t rounded_only = 0, inexact = 0, subnormal = 0, to_zero = 0, overflow = 0, carry = 0, ties = 0,
                  checked_by_decnumber = 0, modes[8] = {};
};

TEST(LongOperandVersusExact, ProductsOnAndNearEveryBoundary) {
    const std::uint64_t seed = quadratic::seeded::seed();
#ifdef NDEBUG
    const std::uint64_t count = cases() / 5;
#else
    const std::uint64_t count = cases() / 25;  // unoptimised and sanitised builds
#endif
    generator g(quadratic::seeded::seed_for(11));
    tally t;
    int failures = 0;
    for (std::uint64_t i = 0; i < count && failures < 5; ++i) {
        const context ctx = g.pick_context();
        const i64 p = ctx.digits;
        const auto s = static_cast<shape>(g.uniform(0, static_cast<int>(shape::count) - 1));
        const auto where = static_cast<place>(g.chance(40) ? 0 : g.uniform(1, static_cast<int>(place::count) - 1));
        const built b = build(g, s, p);
        const i64 product_digits = digits(mpz_class(b.x * b.y));
        const auto [ex, ey] = exponents(g, where, b, ctx, product_digits);
        const bool nx = g.chance(50), ny = b.same ? nx : g.chance(50);
        const operand ox{nx, b.x, ex}, oy{ny, b.y, ey};
        const std::string tx = numeral(nx, b.x, ex), ty = numeral(ny, b.y, ey);

        const outcome want = exact_multiply(ox, oy, ctx);
        const decimal a = read_decimal(tx);
        const decimal c = b.same ? a : read_decimal(ty);
        decimal r;
        const std::uint32_t status = multiply(r, a, b.same ? a : c, ctx);
        const std::string got = to_text(r);
        if (got != want.text || status != want.conds) {
            ++failures;
            ADD_FAILURE() << "case " << i << " (" << shape_names[static_cast<int>(s)] << ", "
                          << place_names[static_cast<int>(where)] << ") under digits=" << p
                          << " mode=" << static_cast<int>(ctx.round) << " emax=" << ctx.emax << " emin=" << ctx.emin
                          << " clamp=" << ctx.clamp << "\n  x = " << tx.substr(0, 120) << "… (" << digits(b.x)
                          << " digits)\n  y = " << ty.substr(0, 120) << "… (" << digits(b.y)
                          << " digits)\n  layer: " << got << ' ' << condition_names(status)
                          << "\n  exact: " << want.text << ' ' << condition_names(want.conds);
            continue;
        }
        // decNumber's own product on the shorter cases (it takes time
        // quadratic in the length).
        if (digits(b.x) + digits(b.y) <= 1500 && i % 4 == 0) {
            decimal d;
            const std::uint32_t dstatus = decnumber::multiply(d, a, c, ctx);
            EXPECT_EQ(to_text(d) + condition_names(dstatus), got + condition_names(status)) << tx << " × " << ty;
            ++t.checked_by_decnumber;
        }
        ++t.shapes[static_cast<int>(s)];
        ++t.places[static_cast<int>(where)];
        ++t.modes[static_cast<int>(ctx.round)];
        const std::uint32_t w = want.conds;
        if (w & cond::inexact)
            ++t.inexact;
        else if (w & cond::rounded)
            ++t.rounded_only;
        if (w & cond::subnormal) ++t.subnormal;
        if ((w & cond::subnormal) && !want.special && want.value.coef == 0) ++t.to_zero;
        if (w & cond::overflow) ++t.overflow;
        if ((s == shape::tie || s == shape::near_tie) && (w & cond::rounded)) ++t.ties;
        // A carry: the result is 10^(p−1)·10^e though the product had p
        // digits of nines at the top.
        if (s == shape::nines && (w & cond::inexact) && !want.special && want.value.coef == pow10(p - 1)) ++t.carry;
    }
    std::printf("[ seed %" PRIu64 ", %" PRIu64 " products with a long operand", seed, count);
    for (int k = 0; k < static_cast<int>(shape::count); ++k) std::printf("; %s %" PRIu64, shape_names[k], t.shapes[k]);
    std::printf(" ]\n[ placed:");
    for (int k = 0; k < static_cast<int>(place::count); ++k)
        std::printf(" %s %" PRIu64 ";", place_names[k], t.places[k]);
    std::printf(" ]\n[ outcomes: rounded only %" PRIu64 ", inexact %" PRIu64 " (ties and near ties %" PRIu64
                ", carries %" PRIu64 "), subnormal %" PRIu64 " (to zero %" PRIu64 "), overflow %" PRIu64 "; %" PRIu64
                " also against decNumber ]\n",
                t.rounded_only, t.inexact, t.ties, t.carry, t.subnormal, t.to_zero, t.overflow, t.checked_by_decnumber);
    if (count >= 2000) {
        // The classes of outcome the shapes are there to reach. (A long
        // coefficient makes a product longer than the precision: it is
        // never exact, nor clamped but when it underflows to zero.)
        for (const std::uint64_t n : {t.rounded_only, t.ties, t.carry, t.subnormal, t.to_zero, t.overflow})
            EXPECT_GT(n, 0u);
        for (const std::uint64_t n : t.modes) EXPECT_GT(n, 0u);
    }
}

// Numerals of every length, read straight into units or, for special
// values, by decNumber: accepted exactly when the exact reader of the
// syntax accepts them, with the exact text form (beyond the range, that of
// the value held in its place). Leading zeros, points at every place,
// exponents with leading zeros, at the limits of the range and beyond it,
// and texts broken in one place.
TEST(LongOperandVersusExact, NumeralsReadExactly) {
    const std::uint64_t seed = quadratic::seeded::seed();
    const std::uint64_t count = cases() / 5;
    generator g(quadratic::seeded::seed_for(12));
    std::uint64_t accepted = 0, refused = 0, long_ones = 0;
    int failures = 0;
    const std::string junk("+-.eE0 9xa\0\xd0", 12);  // also a NUL byte and a lone UTF-8 lead byte
    for (std::uint64_t i = 0; i < count && failures < 5; ++i) {
        std::string t;
        if (g.chance(30)) t += g.chance(50) ? '-' : '+';
        const i64 zeros = g.chance(30) ? g.uniform(1, g.chance(10) ? 2000 : 3) : 0;
        const i64 n = g.chance(50) ? g.uniform(0, 40) : g.uniform(0, 3000);
        std::string digits(static_cast<std::size_t>(zeros), '0');
        if (n > 0) digits += g.chance(10) ? std::string(static_cast<std::size_t>(n), '0') : g.digits_of(n).get_str();
        const i64 point = g.chance(40) ? -1 : g.uniform(0, static_cast<i64>(digits.size()));
        if (point >= 0) digits.insert(static_cast<std::size_t>(point), 1, '.');
        t += digits;
        if (g.chance(50)) {
            t += g.chance(50) ? 'e' : 'E';
            const i64 sign = g.uniform(0, 2);
            if (sign) t += sign == 1 ? '+' : '-';
            t.append(static_cast<std::size_t>(g.chance(20) ? g.uniform(1, 12) : 0), '0');
            i64 e;
            switch (g.uniform(0, 3)) {
                case 0:
                    e = g.uniform(0, 99);
                    break;
                case 1:
                    e = 999999999 - g.uniform(-3, static_cast<i64>(digits.size()) + 3);
                    break;
                case 2:
                    e = g.uniform(0, 9999999999);
                    break;
                default:
                    e = g.uniform(0, 999999999);
                    break;
            }
            t += std::to_string(e);
        }
        if (g.chance(15)) {
            // Broken in one place.
            const auto at = static_cast<std::size_t>(g.uniform(0, static_cast<i64>(t.size())));
            const char c = junk[static_cast<std::size_t>(g.uniform(0, static_cast<i64>(junk.size()) - 1))];
            if (g.chance(50) && at < t.size())
                t[at] = c;
            else
                t.insert(at, 1, c);
        }
        const auto numeral = read_decimal_numeral(t);
        const bool holds = numeral.has_value();
        decimal r;
        const bool read = try_read_decimal(r, t);
        const std::string shown = t.size() > 100 ? t.substr(0, 60) + "…" + t.substr(t.size() - 30) : t;
        if (read != holds) {
            ++failures;
            ADD_FAILURE() << "\"" << shown << "\" (" << t.size() << " bytes): layer " << (read ? "reads" : "refuses")
                          << ", exact " << (holds ? "reads" : "refuses");
            continue;
        }
        if (!read) {
            ++refused;
            continue;
        }
        ++accepted;
        if (t.size() > 64) ++long_ones;
        const std::string want = text_of(decimal_reader_value(*numeral)), got = to_text(r);
        if (got != want) {
            ++failures;
            ADD_FAILURE() << "\"" << shown << "\": layer " << got.substr(0, 100) << ", exact " << want.substr(0, 100);
        }
    }
    std::printf("[ seed %" PRIu64 ", %" PRIu64 " numerals: %" PRIu64 " read (%" PRIu64
                " longer than 64 bytes), %" PRIu64 " refused ]\n",
                seed, count, accepted, long_ones, refused);
}

// −x and +x of a long x round it to the precision from its leading
// digits, as decNumber does from all of them: x itself on a tie (a 5 and zeros, or a 5 and zeros ending in a
// 1), a hair off one (4 then nines), a run of nines that carries, few
// significant digits, random digits; placed anywhere in the exponent range.
TEST(LongOperandVersusExact, MinusAndPlusRoundFromLeadingDigits) {
    const std::uint64_t seed = quadratic::seeded::seed();
    const std::uint64_t count = cases() / 10;
    generator g(quadratic::seeded::seed_for(13));
    int failures = 0;
    std::uint64_t inexact = 0, rounded_only = 0, subnormal = 0, overflow = 0;
    for (std::uint64_t i = 0; i < count && failures < 5; ++i) {
        const context ctx = g.pick_context();
        const i64 p = ctx.digits;
        const i64 n = std::max(g.long_length(p), p + 14);
        const i64 k = g.uniform(1, p + 2);  // digits before the place where it is cut
        mpz_class x;
        switch (g.uniform(0, 4)) {
            case 0:
                x = g.digits_of(n);
                break;
            case 1:
                x = (g.digits_of(k) * 10 + 5) * pow10(n - k - 1) + (g.chance(50) ? 1 : 0);
                break;
            case 2:
                x = (g.digits_of(k) * 10 + 5) * pow10(n - k - 1) - static_cast<long>(g.uniform(1, 3));
                break;
            case 3:
                x = pow10(n) - static_cast<long>(g.uniform(1, 1000));
                break;
            default:
                x = g.digits_of(g.uniform(1, p + 14), true) * pow10(n);
                break;
        }
        i64 e;
        switch (g.uniform(0, 3)) {
            case 0:
                e = g.uniform(-60, 60) - n;
                break;
            case 1:
                e = i64(ctx.emin) - p - n + g.uniform(-3, p + 3);
                break;
            case 2:
                e = i64(ctx.emax) - n + 1 + g.uniform(-3, 0);
                break;
            default:
                e = g.uniform(-999999999, 999999999 - n);
                break;
        }
        e = std::clamp<i64>(e, -999999999, 999999999 - digits(x) + 1);
        const operand o{g.chance(50), x, e};
        const std::string text = operand_text(o);
        const decimal a = read_decimal(text);
        for (const bool negate : {true, false}) {
            const outcome want = negate ? exact_minus(o, ctx) : exact_add(operand{false, 0, e}, o, false, ctx);
            decimal r;
            const std::uint32_t status = negate ? minus(r, a, ctx) : plus(r, a, ctx);
            if (to_text(r) != want.text || status != want.conds) {
                ++failures;
                ADD_FAILURE() << (negate ? "minus " : "plus ") << text.substr(0, 100) << "… (" << digits(x)
                              << " digits) under digits=" << p << " mode=" << static_cast<int>(ctx.round)
                              << " emax=" << ctx.emax << " emin=" << ctx.emin << "\n  layer: " << to_text(r) << ' '
                              << condition_names(status) << "\n  exact: " << want.text << ' '
                              << condition_names(want.conds);
            }
            // decNumber's own, from every digit.
            decimal d;
            const std::uint32_t dstatus = negate ? decnumber::minus(d, a, ctx) : decnumber::plus(d, a, ctx);
            EXPECT_EQ(to_text(d) + condition_names(dstatus), to_text(r) + condition_names(status)) << text;
            if (want.conds & cond::inexact)
                ++inexact;
            else if (want.conds & cond::rounded)
                ++rounded_only;
            if (want.conds & cond::subnormal) ++subnormal;
            if (want.conds & cond::overflow) ++overflow;
        }
    }
    std::printf("[ seed %" PRIu64 ", %" PRIu64 " long operands, minus and plus: inexact %" PRIu64
                ", rounded only %" PRIu64 ", subnormal %" PRIu64 ", overflow %" PRIu64 " ]\n",
                seed, count, inexact, rounded_only, subnormal, overflow);
}

}  // namespace
