// `Dec` fast path: a line's whole working on small coefficients, each value kept in 128-bit integers.
//
// The working of common/working.hpp with every value a `small` from
// reading to the roots: each operation is the one the step-by-step working
// would take on these operands (small_decimal.hpp), so the values are the
// same, without a decNumber between the steps. The results are
// stored as decimals only when a caller asks for them so (the console
// writes its answer from the small values themselves).
#include "dec/small_working.hpp"

#include <cmath>

#include "common/binary64.hpp"
#include "common/numeral.hpp"
#include "common/reuse.hpp"
#include "common/working.hpp"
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

// The steps' operations under the program's context, for work_through.
// Any condition that fails a step hands the line to the step-by-step
// working, which reports it; so does an operation that declines.
bool passed(bool done, std::uint32_t status) { return done && (status & cond::failing) == 0; }

struct small_ops {
    using value = small;

    static bool read(step_name, small& r, std::string_view text) { return read_value(r, text); }
    static bool multiply(step_name, small& r, const small& x, const small& y) {
        std::uint32_t status = 0;
        return passed(small_multiply(r, x, y, dec_context, status), status);
    }
    static bool times(step_name step, small& r, int k, const small& x) {
        return multiply(step, r, small{static_cast<u128>(k), 0, 1, false}, x);
    }
    static bool subtract(step_name, small& r, const small& x, const small& y) {
        std::uint32_t status = 0;
        return passed(small_subtract(r, x, y, dec_context, status), status);
    }
    static bool add(step_name, small& r, const small& x, const small& y) {
        std::uint32_t status = 0;
        return passed(small_add(r, x, y, dec_context, status), status);
    }
    static bool minus(step_name, small& r, const small& x) {
        std::uint32_t status = 0;
        return passed(small_minus(r, x, dec_context, status), status);
    }
    // The standard's square: a zero of any exponent and sign gives 0
    // (exponent 0), fitted to the context as decimal.cpp's square does.
    static bool square(step_name step, small& r, const small& x) {
        if (x.c == 0) {
            std::uint32_t status = 0;
            return passed(small_plus(r, small{0, 0, 1, false}, dec_context, status), status);
        }
        return multiply(step, r, x, x);
    }
    static bool compare(const small& d, int& sign) {
        sign = d.c == 0 ? 0 : d.neg ? -1 : 1;
        return true;
    }
    static bool to_double(const small& d, double& v) { return d.digits <= 16 && small_to_double(d, v); }
    // √D as its shortest text reads, without the text.
    static bool read_root(small& r, double root) {
        const shortest_decimal s = shortest_value(root);
        r = small{s.c, s.e, s.digits, false};
        return true;
    }
    static bool zero_root(small& r) {
        r = small{0, 0, 1, false};
        return true;
    }
    // A zero divisor is the step-by-step working's to report.
    static bool divide(step_name, small& r, const small& x, const small& y) {
        if (y.c == 0) return false;
        std::uint32_t status = 0;
        return passed(small_divide(r, x, y, dec_context, status), status);
    }
};

}  // namespace

bool small_working(std::string_view a_text, std::string_view b_text, std::string_view c_text, small_solution& out) {
    small_ops ops;
    return work_through(ops, a_text, b_text, c_text, out);
}

void store(const small_solution& s, solution& res) {
    store_results<decimal>(s, res, [](decimal& into, const small& from) { layout::store(into, from); });
}

}  // namespace detail
}  // namespace quadratic
