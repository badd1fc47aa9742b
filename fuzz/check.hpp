// What the fuzz targets share: reporting a broken property. A report names
// the property and shows the input with every byte outside printable ASCII
// escaped, then aborts, so that libFuzzer keeps the input as a crash and a
// replay run fails.
#ifndef QUADRATIC_FUZZ_CHECK_HPP
#define QUADRATIC_FUZZ_CHECK_HPP

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace quadratic::fuzz {

inline std::string escaped(std::string_view s, std::size_t limit = 400) {
    std::string out;
    for (std::size_t i = 0; i < s.size() && i < limit; ++i) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c >= 0x20 && c < 0x7F && c != '\\') {
            out += static_cast<char>(c);
        } else {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02X", c);
            out += buf;
        }
    }
    if (s.size() > limit) out += "…(" + std::to_string(s.size()) + " bytes)";
    return out;
}

[[noreturn]] inline void violated(std::string_view property, std::string_view input, std::string_view detail = {}) {
    std::fprintf(stderr, "\nproperty broken: %.*s\n  input: %s\n", static_cast<int>(property.size()), property.data(),
                 escaped(input).c_str());
    if (!detail.empty()) std::fprintf(stderr, "  %s\n", escaped(detail, 4000).c_str());
    std::abort();
}

}  // namespace quadratic::fuzz

#endif  // QUADRATIC_FUZZ_CHECK_HPP
