// Escape sequences of keys, read whole and named by the action they stand for.
//
// CSI and SS3 sequences are read to their final
// character; their parameters give the modifiers in xterm's way (1 + Shift
// 1, Alt 2, Ctrl 4, Meta 8), as the second parameter (Esc [ 1 ; 5 D) or,
// in older terminals, the only one (Esc [ 5 D, Esc O 5 D).
#include "keys.hpp"

namespace quadratic::console {

namespace {

constexpr wchar_t esc = L'\x1b';
// The modifier bits that change a key's action; Shift (1) changes none:
// Shift-arrows move as the arrows do.
constexpr unsigned alt_bit = 2, ctrl_bit = 4, meta_bit = 8;

bool is_parameter(wchar_t c) { return c >= 0x30 && c <= 0x3F; }
bool is_intermediate(wchar_t c) { return c >= 0x20 && c <= 0x2F; }
bool is_final(wchar_t c) { return c >= 0x40 && c <= 0x7E; }

// The first two numbers of a parameter string ("1;5", "3:1;2" and the
// like); `private_use` when it starts with < = > or ?, as no key's does.
struct parameters {
    unsigned first = 0, second = 0;
    std::size_t count = 0;
    bool private_use = false;
};

parameters parse(std::wstring_view text) {
    parameters p;
    if (text.empty()) return p;
    p.private_use = text[0] >= L'<' && text[0] <= L'?';
    p.count = 1;
    bool sub = false;
    for (const wchar_t c : text) {
        if (c == L';') {
            ++p.count;
            sub = false;
        } else if (c == L':') {
            sub = true;
        } else if (c >= L'0' && c <= L'9' && !sub && p.count <= 2) {
            unsigned& v = p.count == 1 ? p.first : p.second;
            if (v < 1000) v = v * 10 + static_cast<unsigned>(c - L'0');
        }
    }
    return p;
}

unsigned modifiers(unsigned parameter) { return parameter >= 2 ? parameter - 1 : 0; }

key_action arrow(wchar_t final, unsigned mods) {
    const bool by_word = (mods & (alt_bit | ctrl_bit | meta_bit)) != 0;
    switch (final) {
        case L'A':
            return key_action::up;
        case L'B':
            return key_action::down;
        case L'C':
            return by_word ? key_action::word_right : key_action::right;
        case L'D':
            return by_word ? key_action::word_left : key_action::left;
        case L'H':
            return key_action::home;
        case L'F':
            return key_action::end;
        default:
            return key_action::none;
    }
}

// Esc [ ... final
key_action csi(std::wstring_view params, wchar_t final, bool alt) {
    const parameters p = parse(params);
    if (p.private_use) return key_action::none;
    unsigned mods = alt ? alt_bit : 0;
    switch (final) {
        case L'A':
        case L'B':
        case L'C':
        case L'D':
        case L'H':
        case L'F':
            mods |= modifiers(p.count >= 2 ? p.second : p.first);
            return arrow(final, mods);
        case L'a':  // rxvt: Shift and an arrow
            return key_action::up;
        case L'b':
            return key_action::down;
        case L'c':
            return key_action::right;
        case L'd':
            return key_action::left;
        case L'~':
        case L'^':  // rxvt: with Ctrl
        case L'@':  // rxvt: with Ctrl and Shift
            if (final != L'~') mods |= ctrl_bit;
            if (p.count >= 2) mods |= modifiers(p.second);
            switch (p.first) {
                case 1:
                case 7:
                    return key_action::home;
                case 4:
                case 8:
                    return key_action::end;
                case 3:
                    return (mods & (alt_bit | ctrl_bit | meta_bit)) != 0 ? key_action::delete_word
                                                                         : key_action::delete_char;
                default:
                    return key_action::none;
            }
        default:
            return key_action::none;
    }
}

// Esc O ... final
key_action ss3(std::wstring_view params, wchar_t final, bool alt) {
    const parameters p = parse(params);
    if (p.private_use) return key_action::none;
    unsigned mods = (alt ? alt_bit : 0) | modifiers(p.count >= 2 ? p.second : p.first);
    switch (final) {
        case L'a':  // rxvt: Ctrl and an arrow
        case L'b':
        case L'c':
        case L'd':
            return arrow(static_cast<wchar_t>(final - L'a' + L'A'), mods | ctrl_bit);
        default:
            return arrow(final, mods);
    }
}

}  // namespace

escape read_escape(std::wstring_view in) noexcept {
    std::size_t i = 1;
    while (i < in.size() && in[i] == esc) ++i;
    if (i == in.size()) return {0, key_action::none};
    const wchar_t intro = in[i];
    const bool alt = i > 1;
    if (intro != L'[' && intro != L'O') {
        // Esc and a character; of several Escs before it, only the last counts.
        return alt ? escape{i - 1, key_action::none} : escape{2, key_action::meta};
    }
    std::size_t j = i + 1;
    const std::size_t params_begin = j;
    while (j < in.size() && is_parameter(in[j])) ++j;
    const std::size_t params_end = j;
    if (intro == L'[')
        while (j < in.size() && is_intermediate(in[j])) ++j;
    if (j == in.size()) return {0, key_action::none};
    const wchar_t final = in[j];
    if (!is_final(final)) return {j, key_action::none};  // `final` is read afresh
    const bool intermediates = j != params_end;
    const std::wstring_view params = in.substr(params_begin, params_end - params_begin);
    if (intro == L'O') return {j + 1, ss3(params, final, alt)};
    if (final == L'[' && j == params_begin) {
        // The Linux console's F1-F5: Esc [ [ A to Esc [ [ E.
        if (j + 1 == in.size()) return {0, key_action::none};
        return {is_final(in[j + 1]) ? j + 2 : j + 1, key_action::none};
    }
    if (intermediates) return {j + 1, key_action::none};
    return {j + 1, csi(params, final, alt)};
}

}  // namespace quadratic::console
