#include "binary64.hpp"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <system_error>

namespace quadratic::detail {

std::string shortest_text(double v) {
    if (std::isinf(v)) return "inf";
    // The scientific form of to_chars gives the shortest round-trip digits
    // ("1.4142135623730951e+00"); the overload without a format may spell an
    // integral double with all its exact digits instead.
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
    const std::string_view sci(buf, static_cast<std::size_t>(res.ptr - buf));
    const std::size_t e = sci.find('e');
    std::string digits;  // significant digits without the point
    for (char c : sci.substr(0, e))
        if (c != '.') digits += c;
    const int exponent = std::atoi(std::string(sci.substr(e + 1)).c_str());

    if (v >= 1e-4 && v < 1e16) {
        std::string out;
        if (exponent < 0) {
            out = "0.";
            out.append(static_cast<std::size_t>(-exponent - 1), '0');
            out += digits;
        } else {
            const auto int_len = static_cast<std::size_t>(exponent) + 1;
            if (digits.size() <= int_len) {
                out = digits;
                out.append(int_len - digits.size(), '0');
                out += ".0";
            } else {
                out = digits.substr(0, int_len);
                out += '.';
                out += digits.substr(int_len);
            }
        }
        return out;
    }
    std::string out(1, digits[0]);
    if (digits.size() > 1) {
        out += '.';
        out += digits.substr(1);
    }
    out += 'e';
    out += exponent < 0 ? '-' : '+';
    const int mag = std::abs(exponent);
    if (mag < 10) out += '0';
    out += std::to_string(mag);
    return out;
}

}  // namespace quadratic::detail
