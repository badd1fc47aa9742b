// `Dec` fast path: a line's whole working on small coefficients, each value kept in 128-bit integers.
//
// The working of api/solve.cpp, step for step, with every value a `small`
// from reading to the roots: each operation is the one the step-by-step
// working would take on these operands (small_decimal.hpp), so the values
// are the same, without a decNumber between the steps. The results are
// stored as decimals only when a caller asks for them so (the console
// writes its answer from the small values themselves).
#include "dec/small_working.hpp"

#include <cmath>

#include "common/binary64.hpp"
#include "common/numeral.hpp"
#include "common/reuse.hpp"
#include "dec/layout.hpp"

namespace quadratic {

using namespace layout;

namespace detail {

namespace {

// A numeral as try_read_decimal reads it, when its coefficient is small and
// its adjusted exponent within the widest range (otherwise the value would
// be held, or the text is no finite numeral); false also for any text
// longer than 64 bytes.
bool read_value(small& r, std::string_view text) {
    if (read_short(r, text)) return true;
    // A long text is left unscanned: the step-by-step working reads it anyway.
    if (text.size() > 64) return false;
    const numeral s = scan_numeral(text);
    if (s.form != numeral_form::finite || !read_small(r, s)) return false;
    const std::int64_t adjusted = r.e + r.digits - 1;
    return adjusted <= max_exponent && adjusted >= -max_exponent;
}

// The steps' operations under the program's context. Any condition that
// fails a step hands the line to the step-by-step working, which reports
// it; so does an operation that declines.
bool passed(bool done, std::uint32_t status) { return done && (status & cond::failing) == 0; }
bool multiply(small& r, const small& x, const small& y) {
    std::uint32_t status = 0;
    return passed(small_multiply(r, x, y, dec_context, status), status);
}
bool subtract(small& r, const small& x, const small& y) {
    std::uint32_t status = 0;
    return passed(small_subtract(r, x, y, dec_context, status), status);
}
bool add(small& r, const small& x, const small& y) {
    std::uint32_t status = 0;
    return passed(small_add(r, x, y, dec_context, status), status);
}
bool minus(small& r, const small& x) {
    std::uint32_t status = 0;
    return passed(small_minus(r, x, dec_context, status), status);
}
// The standard's square: a zero of any exponent and sign gives 0 (exponent
// 0), fitted to the context as decimal.cpp's square does.
bool square(small& r, const small& x) {
    if (x.c == 0) {
        std::uint32_t status = 0;
        return passed(small_plus(r, small{0, 0, 1, false}, dec_context, status), status);
    }
    return multiply(r, x, x);
}
// A zero divisor is the step-by-step working's to report.
bool divide(small& r, const small& x, const small& y) {
    if (y.c == 0) return false;
    std::uint32_t status = 0;
    return passed(small_divide(r, x, y, dec_context, status), status);
}

constexpr small two{2, 0, 1, false}, four{4, 0, 1, false};

}  // namespace

bool small_working(std::string_view a_text, std::string_view b_text, std::string_view c_text, small_solution& out) {
    small a, b, c;
    if (!read_value(a, a_text) || !read_value(b, b_text) || !read_value(c, c_text)) return false;
    small b_squared, four_a, four_a_c;
    small& d = out.discr;
    if (!square(b_squared, b) || !multiply(four_a, four, a) || !multiply(four_a_c, four_a, c) ||
        !subtract(d, b_squared, four_a_c))
        return false;
    if (d.c != 0 && !d.neg) {
        double v;
        if (d.digits > 16 || !small_to_double(d, v)) return false;
        // √D as its shortest text reads, without the text.
        const shortest_decimal root = shortest_value(std::sqrt(v));
        const small& sqrt_d = out.sqrt = small{root.c, root.e, root.digits, false};
        small minus_b, sum, two_a, difference;
        if (!minus(minus_b, b) || !add(sum, minus_b, sqrt_d) || !multiply(two_a, two, a) ||
            !divide(out.x[0], sum, two_a) || !subtract(difference, minus_b, sqrt_d) ||
            !divide(out.x[1], difference, two_a))
            return false;
        out.roots = 2;
    } else if (d.c == 0) {
        small minus_b, two_a;
        if (!minus(minus_b, b) || !multiply(two_a, two, a) || !divide(out.x[0], minus_b, two_a)) return false;
        out.sqrt = small{0, 0, 1, false};
        out.roots = 1;
    } else {
        out.roots = 0;
    }
    return true;
}

void store(const small_solution& s, solution& res) {
    if (s.roots > 0) {
        layout::store(reuse_sqrt<decimal>(res), s.sqrt);
        for (int i = 0; i < s.roots; ++i) layout::store(reuse_root<decimal>(res, static_cast<std::size_t>(i)), s.x[i]);
    } else {
        res.Dsqrt.reset();
    }
    keep_roots(res, static_cast<std::size_t>(s.roots));
    layout::store(reuse_as<decimal>(res.discr), s.discr);
}

}  // namespace detail
}  // namespace quadratic
