// Exact reference arithmetic for tests and fuzz targets, on GMP integers
// and rationals only: decimal arithmetic after the General Decimal
// Arithmetic rules (rounding in every mode, ideal exponents, subnormals,
// clamping, overflow), the correctly rounded double of a rational, the
// shortest decimal digits of a double, and readers of the two numeral
// syntaxes. Nothing here calls the library under test; the decimal layer's
// header is included only for its context and condition constants.
#ifndef QUADRATIC_TESTS_EXACT_HPP
#define QUADRATIC_TESTS_EXACT_HPP

#include <gmpxx.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "dec/decimal.hpp"

namespace quadratic::exact {

using detail::context;
using detail::rounding;
namespace cond = detail::cond;
using i64 = std::int64_t;

inline mpz_class pow10(i64 k) {
    static const std::vector<mpz_class> table = [] {
        std::vector<mpz_class> t(512);
        t[0] = 1;
        for (std::size_t i = 1; i < t.size(); ++i) t[i] = t[i - 1] * 10;
        return t;
    }();
    if (k >= 0 && static_cast<std::size_t>(k) < table.size()) return table[static_cast<std::size_t>(k)];
    mpz_class big;
    mpz_ui_pow_ui(big.get_mpz_t(), 10, static_cast<unsigned long>(k));
    return big;
}

// Decimal digits of c > 0 (1 for zero).
inline i64 digits(const mpz_class& c) {
    if (c == 0) return 1;
    i64 n = static_cast<i64>(mpz_sizeinbase(c.get_mpz_t(), 10));
    if (n > 1 && c < pow10(n - 1)) --n;
    return n;
}

struct operand {
    bool neg = false;
    mpz_class coef;
    i64 exp = 0;
};

inline std::string operand_text(const operand& x) {
    std::string s = x.neg ? "-" : "";
    s += x.coef.get_str();
    s += 'E';
    s += std::to_string(x.exp);
    return s;
}

// The to-scientific-string form of a finite value, written independently of
// the decimal library.
inline std::string sci_text(bool neg, const mpz_class& c, i64 e) {
    const std::string d = c.get_str();
    const i64 n = static_cast<i64>(d.size());
    const i64 adjusted = e + n - 1;
    std::string s = neg ? "-" : "";
    if (e <= 0 && adjusted >= -6) {
        if (e == 0) {
            s += d;
        } else if (n > -e) {
            s += d.substr(0, static_cast<std::size_t>(n + e));
            s += '.';
            s += d.substr(static_cast<std::size_t>(n + e));
        } else {
            s += "0.";
            s.append(static_cast<std::size_t>(-e - n), '0');
            s += d;
        }
        return s;
    }
    s += d[0];
    if (n > 1) {
        s += '.';
        s += d.substr(1);
    }
    s += adjusted < 0 ? "E-" : "E+";
    s += std::to_string(adjusted < 0 ? -adjusted : adjusted);
    return s;
}

// A result: its to-scientific-string text, the conditions raised, and the
// value itself (`special` for infinities and NaN).
struct outcome {
    std::string text;
    std::uint32_t conds = 0;
    bool special = false;
    operand value;
};

inline outcome finite_outcome(bool neg, const mpz_class& c, i64 e, std::uint32_t conds) {
    return {sci_text(neg, c, e), conds, false, operand{neg, c, e}};
}

inline outcome special_outcome(const char* text, bool neg, std::uint32_t conds) {
    return {text, conds, true, operand{neg, 0, 0}};
}

// Drops the k ≥ 1 lowest digits of c by `mode`; `sticky` says that the exact
// value lies strictly above c (in magnitude). Returns whether anything
// nonzero was dropped.
inline bool round_off(mpz_class& c, i64 k, bool sticky, bool neg, rounding mode) {
    mpz_class q, r;
    int half;  // the dropped part against one half: -1, 0, 1
    if (k > digits(c)) {
        // Everything is dropped and it is less than half a unit.
        r = c;
        q = 0;
        half = -1;
    } else {
        const mpz_class unit = pow10(k);
        mpz_tdiv_qr(q.get_mpz_t(), r.get_mpz_t(), c.get_mpz_t(), unit.get_mpz_t());
        half = cmp(mpz_class(r * 2), unit);
        if (half == 0 && sticky) half = 1;
        if (half > 0) half = 1;
        if (half < 0) half = -1;
    }
    const bool inexact = r != 0 || sticky;
    bool up = false;
    if (inexact) {
        switch (mode) {
            case rounding::ceiling:
                up = !neg;
                break;
            case rounding::floor:
                up = neg;
                break;
            case rounding::up:
                up = true;
                break;
            case rounding::down:
                up = false;
                break;
            case rounding::half_up:
                up = half >= 0;
                break;
            case rounding::half_down:
                up = half > 0;
                break;
            case rounding::half_even:
                up = half > 0 || (half == 0 && mpz_odd_p(q.get_mpz_t()));
                break;
            case rounding::zero_five_up: {
                const unsigned long last = mpz_fdiv_ui(q.get_mpz_t(), 10);
                up = last == 0 || last == 5;
                break;
            }
        }
    }
    if (up) q += 1;
    c = q;
    return inexact;
}

// Rounds the exact value ±(c + δ)·10^e, 0 ≤ δ < 1 (δ > 0 iff `sticky`), into
// the context. When `sticky` is false, e is the exponent the operation
// prefers (its ideal exponent) and c the coefficient at that exponent.
inline outcome finalize(bool neg, mpz_class c, i64 e, bool sticky, const context& ctx) {
    const i64 p = ctx.digits;
    const i64 emax = ctx.emax;
    const i64 emin = ctx.emin;
    const i64 etiny = emin - p + 1;
    const i64 etop = emax - p + 1;
    std::uint32_t conds = 0;

    if (c == 0 && !sticky) {
        const i64 high = ctx.clamp ? etop : emax;
        if (e > high) e = high, conds |= cond::clamped;
        if (e < etiny) e = etiny, conds |= cond::clamped;
        return finite_outcome(neg, c, e, conds);
    }
    const i64 n = digits(c);
    if (e + n - 1 < emin) {
        // Subnormal (judged on the exact value): rounded at Etiny.
        conds |= cond::subnormal;
        if (e < etiny) {
            const bool inexact = round_off(c, etiny - e, sticky, neg, ctx.round);
            e = etiny;
            conds |= cond::rounded;
            if (inexact) conds |= cond::inexact | cond::underflow;
            if (c == 0) conds |= cond::clamped;
        } else if (sticky) {
            throw std::logic_error("exact: too few digits for a subnormal result");
        }
        return finite_outcome(neg, c, e, conds);
    }
    if (n > p) {
        if (round_off(c, n - p, sticky, neg, ctx.round)) conds |= cond::inexact;
        conds |= cond::rounded;
        e += n - p;
        if (c == pow10(p)) {
            c = pow10(p - 1);
            e += 1;
        }
    } else if (sticky) {
        throw std::logic_error("exact: too few digits for a normal result");
    }
    if (e + digits(c) - 1 > emax) {
        conds |= cond::overflow | cond::inexact | cond::rounded;
        const rounding m = ctx.round;
        const bool largest = m == rounding::down || m == rounding::zero_five_up || (m == rounding::ceiling && neg) ||
                             (m == rounding::floor && !neg);
        if (largest) return finite_outcome(neg, mpz_class(pow10(p) - 1), etop, conds);
        return special_outcome(neg ? "-Infinity" : "Infinity", neg, conds);
    }
    if (ctx.clamp && e > etop) {
        c *= pow10(e - etop);
        e = etop;
        conds |= cond::clamped;
    }
    return finite_outcome(neg, c, e, conds);
}

inline outcome exact_add(operand a, operand b, bool subtract, const context& ctx) {
    if (subtract) b.neg = !b.neg;
    const i64 p = ctx.digits;
    operand& hi = a.exp >= b.exp ? a : b;  // the operand with the larger exponent
    operand& lo = a.exp >= b.exp ? b : a;
    if (hi.coef != 0 && lo.coef != 0 && lo.exp + digits(lo.coef) <= hi.exp - p - 2) {
        // lo lies wholly below the rounding digit of any result: only its
        // sign and that it is nonzero matter, so any such value serves.
        lo.coef = 1;
        lo.exp = hi.exp - p - 3;
    } else if (hi.coef != 0 && lo.coef == 0) {
        // A zero far below only lowers the ideal exponent; once the sum has
        // more than p digits at it, lowering it further changes nothing.
        const i64 enough = std::max<i64>(0, p + 1 - digits(hi.coef));
        if (hi.exp - lo.exp > enough) lo.exp = hi.exp - enough;
    }
    const i64 e = lo.exp;
    mpz_class sum = hi.coef == 0 ? mpz_class(0) : mpz_class(hi.coef * pow10(hi.exp - e));
    if (hi.neg) sum = -sum;
    sum += lo.neg ? mpz_class(-lo.coef) : lo.coef;
    bool neg = sum < 0;
    if (sum == 0) neg = a.neg == b.neg ? a.neg : ctx.round == rounding::floor;
    return finalize(neg, abs(sum), e, false, ctx);
}

inline outcome exact_multiply(const operand& a, const operand& b, const context& ctx) {
    return finalize(a.neg != b.neg, a.coef * b.coef, a.exp + b.exp, false, ctx);
}

// The standard's power with the exponent 2: 0 (exponent 0, sign +) for a
// zero, the product a × a for anything else.
inline outcome exact_square(const operand& a, const context& ctx) {
    if (a.coef == 0) return finalize(false, 0, 0, false, ctx);
    return exact_multiply(a, a, ctx);
}

inline outcome exact_divide(const operand& a, const operand& b, const context& ctx) {
    const bool neg = a.neg != b.neg;
    if (b.coef == 0) {
        if (a.coef == 0) return special_outcome("NaN", false, cond::division_undefined);
        return special_outcome(neg ? "-Infinity" : "Infinity", neg, cond::division_by_zero);
    }
    const i64 ideal = a.exp - b.exp;
    if (a.coef == 0) return finalize(neg, 0, ideal, false, ctx);
    const i64 p = ctx.digits;
    mpz_class g = gcd(a.coef, b.coef);
    const mpz_class n = a.coef / g;
    const mpz_class d = b.coef / g;

    // A quotient that terminates: c0·10^e0 without trailing zeros in c0.
    mpz_class rest = d;
    const i64 twos = static_cast<i64>(mpz_scan1(rest.get_mpz_t(), 0));
    rest >>= static_cast<mp_bitcnt_t>(twos);
    const i64 fives = static_cast<i64>(mpz_remove(rest.get_mpz_t(), rest.get_mpz_t(), mpz_class(5).get_mpz_t()));
    if (rest == 1) {
        const i64 m = std::max(twos, fives);
        mpz_class c0 = n * (pow10(m) / d);
        i64 e0 = ideal - m;
        while (mpz_divisible_ui_p(c0.get_mpz_t(), 10)) c0 /= 10, ++e0;
        const i64 d0 = digits(c0);
        if (d0 <= p) {
            // Exact: the exponent nearest the ideal one that p digits allow.
            // Below e0 the coefficient gains zeros; when the ideal exponent
            // needs more than p digits, finalize drops the surplus zeros
            // (Rounded) — p + 1 digits show it as well as any more.
            if (ideal >= e0) return finalize(neg, c0, e0, false, ctx);
            const i64 e = std::max(ideal, e0 - (p + 1 - d0));
            return finalize(neg, mpz_class(c0 * pow10(e0 - e)), e, false, ctx);
        }
    }
    // Inexact: at least p + 3 digits of the quotient, or all digits down
    // below Etiny for a subnormal one, and the rest as a sticky bit.
    const i64 work = ideal + digits(n) - digits(d) - p - 4;
    const i64 shift = ideal - work;  // quotient = n·10^shift / d at exponent `work`
    mpz_class num = n, den = d;
    if (shift >= 0)
        num *= pow10(shift);
    else
        den *= pow10(-shift);
    mpz_class q, r;
    mpz_tdiv_qr(q.get_mpz_t(), r.get_mpz_t(), num.get_mpz_t(), den.get_mpz_t());
    return finalize(neg, q, work, r != 0, ctx);
}

// The double nearest to n/d (d > 0), ties to even, through subnormals;
// `overflow` set when it rounds beyond the largest double.
inline double exact_double(const mpz_class& n, const mpz_class& d, bool& overflow) {
    overflow = false;
    if (n == 0) return 0.0;
    const mpz_class a = abs(n);
    // 2^k ≤ a/d < 2^(k+1)
    i64 k = static_cast<i64>(mpz_sizeinbase(a.get_mpz_t(), 2)) - static_cast<i64>(mpz_sizeinbase(d.get_mpz_t(), 2));
    {
        mpz_class lhs = a, rhs = d;
        if (k >= 0)
            rhs <<= static_cast<mp_bitcnt_t>(k);
        else
            lhs <<= static_cast<mp_bitcnt_t>(-k);
        if (lhs < rhs) --k;
    }
    if (k > 1100) {
        overflow = true;
        return 0.0;
    }
    // The significand's last bit weighs 2^-s.
    const i64 s = k >= -1022 ? 52 - k : 1074;
    mpz_class num = a, den = d;
    if (s >= 0)
        num <<= static_cast<mp_bitcnt_t>(s);
    else
        den <<= static_cast<mp_bitcnt_t>(-s);
    mpz_class m, r;
    mpz_tdiv_qr(m.get_mpz_t(), r.get_mpz_t(), num.get_mpz_t(), den.get_mpz_t());
    const int half = cmp(mpz_class(r * 2), den);
    if (half > 0 || (half == 0 && mpz_odd_p(m.get_mpz_t()))) m += 1;
    const double v = std::ldexp(m.get_d(), static_cast<int>(-s));
    if (std::isinf(v)) overflow = true;
    return n < 0 ? -v : v;
}

// The standard's minus: 0 − x with the zero at x's exponent.
inline outcome exact_minus(const operand& x, const context& ctx) {
    return exact_add(operand{false, 0, x.exp}, x, true, ctx);
}

// ---------------------------------------------------------------------------
// Readers of the two numeral syntaxes
// ---------------------------------------------------------------------------

// A numeral of the decimal syntax: [sign] (digits [. [digits]] | . digits)
// [(e|E) [sign] digits], or [sign] Inf, Infinity, NaN [digits], sNaN [digits]
// with the letters in any case.
struct decimal_numeral {
    enum class form { finite, infinity, nan, snan } what = form::finite;
    bool neg = false;
    mpz_class coef;  // the coefficient; for NaN the payload
    i64 exp = 0;     // saturates near ±2^60 for absurd exponents (so that a product's still fits)
};

inline bool ascii_digit(char c) { return c >= '0' && c <= '9'; }

inline std::optional<decimal_numeral> read_decimal_numeral(std::string_view s) {
    decimal_numeral r;
    std::size_t i = 0;
    const std::size_t n = s.size();
    if (i < n && (s[i] == '+' || s[i] == '-')) r.neg = s[i++] == '-';
    const auto word_is = [&](std::string_view w) {
        if (n - i != w.size()) return false;
        for (std::size_t k = 0; k < w.size(); ++k)
            if (std::tolower(static_cast<unsigned char>(s[i + k])) != w[k]) return false;
        return true;
    };
    if (word_is("inf") || word_is("infinity")) {
        r.what = decimal_numeral::form::infinity;
        return r;
    }
    for (const auto& [word, what] : {std::pair{std::string_view("snan"), decimal_numeral::form::snan},
                                     std::pair{std::string_view("nan"), decimal_numeral::form::nan}}) {
        if (n - i < word.size()) continue;
        bool match = true;
        for (std::size_t k = 0; k < word.size(); ++k)
            match = match && std::tolower(static_cast<unsigned char>(s[i + k])) == word[k];
        if (!match) continue;
        const std::string_view payload = s.substr(i + word.size());
        for (char c : payload)
            if (!ascii_digit(c)) return std::nullopt;
        r.what = what;
        r.coef = payload.empty() ? mpz_class(0) : mpz_class(std::string(payload), 10);
        return r;
    }
    std::string digits;
    i64 fraction = 0;
    while (i < n && ascii_digit(s[i])) digits += s[i++];
    if (i < n && s[i] == '.') {
        ++i;
        while (i < n && ascii_digit(s[i])) digits += s[i++], ++fraction;
    }
    if (digits.empty()) return std::nullopt;
    i64 exponent = 0;
    if (i < n && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        bool negative = false;
        if (i < n && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
        if (i == n) return std::nullopt;
        constexpr i64 saturated = i64(1) << 60;
        for (; i < n; ++i) {
            if (!ascii_digit(s[i])) return std::nullopt;
            exponent = exponent > saturated / 10 ? saturated : exponent * 10 + (s[i] - '0');
        }
        if (negative) exponent = -exponent;
    }
    if (i != n) return std::nullopt;
    r.coef = mpz_class(digits, 10);
    r.exp = exponent - fraction;
    return r;
}

// The to-scientific-string text of a numeral read exactly.
inline std::string text_of(const decimal_numeral& x) {
    using form = decimal_numeral::form;
    const std::string sign = x.neg ? "-" : "";
    switch (x.what) {
        case form::infinity:
            return sign + "Infinity";
        case form::nan:
            return sign + "NaN" + (x.coef == 0 ? "" : x.coef.get_str());
        case form::snan:
            return sign + "sNaN" + (x.coef == 0 ? "" : x.coef.get_str());
        default:
            return sci_text(x.neg, x.coef, x.exp);
    }
}

// The numeral as the program's decimal reader holds it: as written while
// its adjusted exponent lies within ±999999999 (the decimal library's
// range); beyond that, the same digits with the adjusted exponent held at
// ±1000000000, which no operation under the program's context tells from
// the exact value (the fuzz targets and the differential tests compare the
// arithmetic on the held value with that on the exact one).
inline decimal_numeral decimal_reader_value(decimal_numeral x) {
    if (x.what != decimal_numeral::form::finite) return x;
    constexpr i64 limit = 999999999;
    const i64 n = digits(x.coef);
    const i64 adjusted = x.exp + n - 1;
    if (adjusted > limit) x.exp = limit + 1 - (n - 1);
    if (adjusted < -limit) x.exp = -limit - 1 - (n - 1);
    return x;
}

// A numeral of the rational syntax: [sign] digits / digits, or [sign] a
// decimal numeral (digits with an optional point, at least one digit) with
// an optional exponent. A zero is zero whatever its exponent; the program
// refuses a nonzero value whose integer (its significant digits and the
// zeros of its scale) or the power of ten under it would take more digits
// than a field of the console holds.
struct rational_numeral {
    enum class status { ok, syntax, zero_denominator, too_large } what = status::ok;
    mpq_class value;
};

inline constexpr i64 rational_digit_limit = 4194304;

inline rational_numeral read_rational_numeral(std::string_view s) {
    rational_numeral r;
    std::size_t i = 0;
    const std::size_t n = s.size();
    bool neg = false;
    if (i < n && (s[i] == '+' || s[i] == '-')) neg = s[i++] == '-';
    std::string whole;
    while (i < n && ascii_digit(s[i])) whole += s[i++];
    if (i < n && s[i] == '/') {
        ++i;
        std::string den;
        while (i < n && ascii_digit(s[i])) den += s[i++];
        if (whole.empty() || den.empty() || i != n) {
            r.what = rational_numeral::status::syntax;
            return r;
        }
        const mpz_class d(den, 10);
        if (d == 0) {
            r.what = rational_numeral::status::zero_denominator;
            return r;
        }
        r.value = mpq_class(mpz_class(whole, 10), d);
        r.value.canonicalize();
        if (neg) r.value = -r.value;
        return r;
    }
    std::string fraction;
    if (i < n && s[i] == '.') {
        ++i;
        while (i < n && ascii_digit(s[i])) fraction += s[i++];
    }
    if (whole.empty() && fraction.empty()) {
        r.what = rational_numeral::status::syntax;
        return r;
    }
    i64 exponent = 0;
    bool too_large = false;
    if (i < n && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        bool negative = false;
        if (i < n && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
        if (i == n) {
            r.what = rational_numeral::status::syntax;
            return r;
        }
        for (; i < n; ++i) {
            if (!ascii_digit(s[i])) {
                r.what = rational_numeral::status::syntax;
                return r;
            }
            if (!too_large) exponent = exponent * 10 + (s[i] - '0');
            too_large = too_large || exponent > 4 * rational_digit_limit;
        }
        if (negative) exponent = -exponent;
    }
    if (i != n) {
        r.what = rational_numeral::status::syntax;
        return r;
    }
    const std::string digits = whole + fraction;
    const std::size_t first = digits.find_first_not_of('0');
    if (first == std::string::npos) {
        r.value = 0;  // zero at any exponent
        return r;
    }
    const i64 significant = static_cast<i64>(digits.size() - first);
    const i64 scale = exponent - static_cast<i64>(fraction.size());
    if (too_large || (scale > 0 && significant + scale > rational_digit_limit) || -scale > rational_digit_limit) {
        r.what = rational_numeral::status::too_large;
        return r;
    }
    const mpz_class coef(digits, 10);
    if (scale >= 0)
        r.value = mpq_class(coef * pow10(scale));
    else
        r.value = mpq_class(coef, pow10(-scale));
    r.value.canonicalize();
    if (neg) r.value = -r.value;
    return r;
}

// "8", "-3/2".
inline std::string text_of(const mpq_class& q) {
    std::string s = q.get_num().get_str();
    if (q.get_den() != 1) s += "/" + q.get_den().get_str();
    return s;
}

// ---------------------------------------------------------------------------
// Doubles
// ---------------------------------------------------------------------------

// The double nearest to the decimal ±c·10^e, ties to even, ±infinity beyond
// the largest double.
inline double exact_double(const operand& x) {
    double v;
    const i64 adjusted = x.exp + digits(x.coef) - 1;
    if (x.coef == 0 || adjusted < -400) {
        v = 0.0;
    } else if (adjusted > 400) {
        v = HUGE_VAL;
    } else {
        bool overflow = false;
        v = x.exp >= 0 ? exact_double(mpz_class(x.coef * pow10(x.exp)), 1, overflow)
                       : exact_double(x.coef, pow10(-x.exp), overflow);
        if (overflow) v = HUGE_VAL;
    }
    return x.neg ? -v : v;
}

// The shortest decimal digits that read back as v (finite, v > 0): v's
// shortest round-trip text is `digits`·10^`exponent`, and among the
// candidates of that length the one nearest to v (ties: even digits).
struct shortest {
    mpz_class digits;
    i64 exponent = 0;
};

inline shortest shortest_digits(double v) {
    mpq_class q;
    mpq_set_d(q.get_mpq_t(), v);
    // 10^e10 ≤ q < 10^(e10+1)
    i64 e10 = static_cast<i64>(mpz_sizeinbase(q.get_num_mpz_t(), 10)) -
              static_cast<i64>(mpz_sizeinbase(q.get_den_mpz_t(), 10));
    const auto power = [](i64 k) { return k >= 0 ? mpq_class(pow10(k)) : mpq_class(1, pow10(-k)); };
    while (power(e10) > q) --e10;
    while (power(e10 + 1) <= q) ++e10;
    for (i64 k = 1; k <= 17; ++k) {
        const i64 scale = e10 - k + 1;
        const mpq_class unit = power(scale);
        const mpz_class lo = mpz_class(q / unit);  // truncates
        std::optional<mpz_class> best;
        mpq_class best_distance;
        for (const mpz_class& c : {lo, mpz_class(lo + 1)}) {
            const std::string text = c.get_str() + "e" + std::to_string(scale);
            if (std::strtod(text.c_str(), nullptr) != v) continue;
            const mpq_class distance = abs(mpq_class(c) * unit - q);
            if (!best || distance < best_distance || (distance == best_distance && mpz_even_p(c.get_mpz_t()))) {
                best = c;
                best_distance = distance;
            }
        }
        if (best) {
            shortest r{*best, scale};
            while (r.digits != 0 && mpz_divisible_ui_p(r.digits.get_mpz_t(), 10)) r.digits /= 10, ++r.exponent;
            return r;
        }
    }
    throw std::logic_error("exact: no round-trip text of 17 digits");
}

// The square root's text: positional with at least one digit after the
// point for 0.0001 ≤ v < 10^16, otherwise d.ddde±XX; inf for infinity.
inline std::string sqrt_text(double v) {
    if (std::isinf(v)) return "inf";
    if (v == 0) return "0e+00";
    const shortest sd = shortest_digits(v);
    const std::string d = sd.digits.get_str();
    const i64 k = static_cast<i64>(d.size());
    const i64 e = sd.exponent + k - 1;  // the first digit's power of ten
    std::string s;
    if (v >= 1e-4 && v < 1e16) {
        if (e < 0) {
            s = "0." + std::string(static_cast<std::size_t>(-e - 1), '0') + d;
        } else if (k <= e + 1) {
            s = d + std::string(static_cast<std::size_t>(e + 1 - k), '0') + ".0";
        } else {
            s = d.substr(0, static_cast<std::size_t>(e + 1)) + "." + d.substr(static_cast<std::size_t>(e + 1));
        }
        return s;
    }
    s = d.substr(0, 1);
    if (k > 1) s += "." + d.substr(1);
    const i64 m = e < 0 ? -e : e;
    s += e < 0 ? "e-" : "e+";
    if (m < 10) s += '0';
    s += std::to_string(m);
    return s;
}

}  // namespace quadratic::exact

#endif  // QUADRATIC_TESTS_EXACT_HPP
