// Keys from the terminal's bytes.
#include "decode.hpp"

namespace quadratic::console {

namespace {

constexpr char32_t esc = U'\x1b';
// Longer unfinished sequences are not kept: the rest of one is skipped.
constexpr std::size_t max_sequence = 64, max_control_string = 1024;

// One character of the input; false when more bytes are needed. Bytes that
// are not UTF-8 (a stray continuation byte, an overlong form, a surrogate,
// a code point beyond U+10FFFF, a character cut short) are dropped. A
// byte-order mark as the very first character of the input is skipped;
// anywhere else it is a character of the line like any other.
bool next_character(decoder& d, char32_t& c) {
    if (!d.again.empty()) {
        c = d.again.front();
        d.again.erase(0, 1);
        return true;
    }
    while (d.begin < d.bytes.size()) {
        const auto b = static_cast<unsigned char>(d.bytes[d.begin++]);
        if (d.needed > 0) {
            if ((b & 0xC0) == 0x80) {
                d.partial = (d.partial << 6) | (b & 0x3F);
                if (--d.needed > 0) continue;
                const char32_t v = d.partial;
                const bool overlong =
                    (d.length == 2 && v < 0x80) || (d.length == 3 && v < 0x800) || (d.length == 4 && v < 0x10000);
                if (overlong || (v >= 0xD800 && v <= 0xDFFF) || v > 0x10FFFF) continue;
                c = v;
            } else {
                d.needed = 0;  // cut short: dropped, and this byte read afresh
                --d.begin;
                continue;
            }
        } else if (b < 0x80) {
            c = b;
        } else if (b >= 0xC2 && b <= 0xF4) {
            d.length = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : 2;
            d.needed = d.length - 1;
            d.partial = b & (0x7F >> d.length);
            continue;
        } else {
            continue;
        }
        const bool first = d.at_start;
        d.at_start = false;
        if (first && c == U'\uFEFF') continue;
        return true;
    }
    if (d.begin == d.bytes.size()) {
        d.bytes.clear();
        d.begin = 0;
    }
    return false;
}

}  // namespace

void give(decoder& d, std::string_view bytes) {
    if (d.begin == d.bytes.size()) {
        d.bytes.clear();
        d.begin = 0;
    }
    d.bytes.append(bytes);
}

bool pending(const decoder& d) { return !d.again.empty() || d.begin < d.bytes.size(); }

bool next_key(decoder& d, key& k) {
    for (;;) {
        char32_t c;
        if (!next_character(d, c)) return false;
        if (d.literal) {
            d.literal = false;
            k = key{key_action::character, c};
            return true;
        }
        if (d.skipping_string) {
            // The rest of a long control string, to BEL or ST (Esc \).
            if (d.string_escape) {
                d.string_escape = false;
                d.skipping_string = false;
                if (c != U'\\') d.again.insert(0, 1, c);
            } else if (c == esc) {
                d.string_escape = true;
            } else if (c == 0x07 || c == 0x9C) {
                d.skipping_string = false;
            }
            continue;
        }
        if (d.skipping) {
            if (c >= 0x20 && c <= 0x3F) continue;
            d.skipping = false;
            if (c >= 0x40 && c <= 0x7E) continue;
        }
        if (d.sequence.empty() && c != esc) {
            k = key{key_action::character, c};
            return true;
        }
        d.sequence.push_back(c);
        escape e = read_escape(d.sequence);
        // Esc and ] P X ^ or _ with nothing after it yet: Alt with that key.
        // A terminal's reply comes whole, in one write.
        if (e.length == 0 && d.sequence.size() == 2 && !pending(d) &&
            (is_control_string(d.sequence) || d.sequence[1] == U'_'))
            e = escape{2, key_action::meta};
        if (e.length == 0) {
            const bool string = is_control_string(d.sequence);
            if (d.sequence.size() > (string ? max_control_string : max_sequence)) {
                d.sequence.clear();
                (string ? d.skipping_string : d.skipping) = true;
            }
            continue;
        }
        d.again.insert(0, d.sequence, e.length);
        const char32_t second = d.sequence.size() > 1 ? d.sequence[1] : 0;
        d.sequence.clear();
        switch (e.action) {
            case key_action::none:
                continue;
            case key_action::meta:
                k = key{key_action::meta, second};
                return true;
            case key_action::meta_character:
                k = key{key_action::meta, e.character};
                return true;
            default:
                k = key{e.action, e.character};
                return true;
        }
    }
}

void skip_paired_line_end(decoder& d) {
    if (!d.again.empty() || d.begin == d.bytes.size()) return;
    if (d.bytes[d.begin] == '\n' || d.bytes[d.begin] == '\r') ++d.begin;
}

}  // namespace quadratic::console
