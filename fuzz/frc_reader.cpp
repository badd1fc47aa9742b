// Fuzz target: the Frc reader and text form.
//
// For any bytes: the reader accepts exactly the rational numerals (an
// exact reader of the syntax decides, with the exponent limit of ±1000000)
// and gives the exact value in lowest terms; the text form reads back to
// the same value; the double is the correctly rounded one, or a failure
// beyond the range of doubles.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "check.hpp"
#include "exact.hpp"
#include "frc/rational.hpp"

namespace {

using namespace quadratic::detail;
namespace exact = quadratic::exact;
using quadratic::fuzz::violated;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const exact::rational_numeral want = exact::read_rational_numeral(input);
    const bool ok = want.what == exact::rational_numeral::status::ok;

    quadratic::rational x;
    try {
        x = read_rational(input);
    } catch (const quadratic::error& e) {
        if (e.what_failed != quadratic::failure::unreadable) violated("a reading failure is 'unreadable'", input);
        if (std::strchr(e.what(), '\n') != nullptr) violated("a failure is described on one line", input, e.what());
        if (ok) violated("a rational numeral is read", input, e.what());
        return 0;
    }
    if (!ok) violated("only rational numerals are read", input, to_text(x));
    if (x.value != want.value) {
        violated("the value is exact", input, "layer " + to_text(x) + ", exact " + exact::text_of(want.value));
    }
    if (sgn(x.value.get_den()) <= 0 || gcd(x.value.get_num(), x.value.get_den()) != 1)
        violated("the value is in lowest terms", input, to_text(x));

    const std::string text = to_text(x);
    if (text != exact::text_of(want.value)) violated("the text form is numerator/denominator", input, text);
    if (read_rational(text).value != x.value) violated("the text form reads back to the same value", input, text);

    bool overflow = false;
    const double nearest = exact::exact_double(x.value.get_num(), x.value.get_den(), overflow);
    try {
        const double d = to_double(x);
        if (overflow || std::memcmp(&d, &nearest, sizeof d) != 0)
            violated("the double is the correctly rounded one", input, text);
    } catch (const quadratic::error& e) {
        if (!overflow || e.what_failed != quadratic::failure::beyond_double)
            violated("only values beyond the doubles fail to convert", input, text);
    }
    return 0;
}
