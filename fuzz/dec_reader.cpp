// Fuzz target: the Dec reader and text form.
//
// For any bytes: the reader accepts exactly the numeric strings (an exact
// reader of the syntax decides); an accepted numeral's text form is the
// exact one, or for an exponent beyond the decimal library's range that of
// the value held in its place; the text form reads back to the same
// number; its double is the nearest one to the exact value; and the
// arithmetic on it (x·x, 1/x, x − 1 in the program's context) agrees with
// exact arithmetic on the exact value in result and conditions.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "check.hpp"
#include "dec/decimal.hpp"
#include "exact.hpp"

namespace {

using namespace quadratic::detail;
namespace exact = quadratic::exact;
using quadratic::fuzz::violated;

void check_arithmetic(std::string_view input, const quadratic::decimal& x, const exact::operand& v) {
    const exact::operand one{false, 1, 0};
    struct {
        const char* what;
        exact::outcome want;
        std::uint32_t (*run)(quadratic::decimal&, const quadratic::decimal&, const context&);
    } cases[] = {
        {"x*x", exact::exact_multiply(v, v, dec_context),
         [](quadratic::decimal& r, const quadratic::decimal& a, const context& c) { return multiply(r, a, a, c); }},
        {"1/x", exact::exact_divide(one, v, dec_context),
         [](quadratic::decimal& r, const quadratic::decimal& a, const context& c) {
             return divide(r, decimal_from_int(1), a, c);
         }},
        {"x-1", exact::exact_add(v, one, true, dec_context),
         [](quadratic::decimal& r, const quadratic::decimal& a, const context& c) {
             return subtract(r, a, decimal_from_int(1), c);
         }},
    };
    for (const auto& c : cases) {
        quadratic::decimal r;
        const std::uint32_t status = c.run(r, x, dec_context);
        const std::string got = to_text(r);
        if (got != c.want.text || status != c.want.conds)
            violated(std::string(c.what) + " agrees with exact arithmetic", input,
                     "layer " + got + " conditions " + std::to_string(status) + ", exact " + c.want.text +
                         " conditions " + std::to_string(c.want.conds));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const auto numeral = exact::read_decimal_numeral(input);
    const bool holds = numeral.has_value();

    quadratic::decimal x;
    try {
        x = read_decimal(input);
    } catch (const quadratic::error& e) {
        if (e.what_failed != quadratic::failure::unreadable) violated("a reading failure is 'unreadable'", input);
        if (std::strchr(e.what(), '\n') != nullptr) violated("a failure is described on one line", input, e.what());
        if (holds) violated("a numeral is read", input, e.what());
        return 0;
    }
    if (!numeral) violated("only numeric strings are read", input, to_text(x));

    const std::string text = to_text(x);
    const std::string want = exact::text_of(exact::decimal_reader_value(*numeral));
    if (text != want) violated("the text form is the exact value's", input, "layer " + text + ", exact " + want);
    if (to_text(read_decimal(text)) != text) violated("the text form reads back to the same number", input, text);

    using form = exact::decimal_numeral::form;
    const double d = to_double(x);
    if (numeral->what == form::finite) {
        const exact::operand v{numeral->neg, numeral->coef, numeral->exp};
        const double nearest = exact::exact_double(v);
        if (std::memcmp(&d, &nearest, sizeof d) != 0) violated("the double is the nearest one", input, text);
        check_arithmetic(input, x, v);
    } else if (numeral->what == form::infinity ? !(std::isinf(d) && std::signbit(d) == numeral->neg) : !std::isnan(d)) {
        violated("special values convert to their doubles", input, text);
    }
    return 0;
}
