// Escape sequences of keys, read whole and named by the action they stand for.
//
// CSI and SS3 sequences are read to their final
// character; their parameters give the modifiers in xterm's way (1 + Shift
// 1, Alt 2, Ctrl 4, Meta 8), as the second parameter (Esc [ 1 ; 5 D) or,
// in older terminals, the only one (Esc [ 5 D, Esc O 5 D).
#include "keys.hpp"

#include <unicode/uchar.h>

namespace quadratic::console {

namespace {

constexpr char32_t esc = U'\x1b';
// The modifier bits. Shift changes no action (Shift-arrows move as the
// arrows do); it only makes the letter of a key sent with its modifiers a
// capital.
constexpr unsigned shift_bit = 1, alt_bit = 2, ctrl_bit = 4, meta_bit = 8;

bool is_parameter(char32_t c) { return c >= 0x30 && c <= 0x3F; }
bool is_intermediate(char32_t c) { return c >= 0x20 && c <= 0x2F; }
bool is_final(char32_t c) { return c >= 0x40 && c <= 0x7E; }
// OSC, DCS, APC, PM and SOS: Esc ] P _ ^ X.
bool is_string_intro(char32_t c) { return c == U']' || c == U'P' || c == U'_' || c == U'^' || c == U'X'; }
bool is_private(std::u32string_view params) { return params[0] >= U'<' && params[0] <= U'?'; }

// The third number of a parameter string (modifyOtherKeys' key code).
unsigned third_parameter(std::u32string_view params) {
    unsigned v = 0;
    std::size_t field = 0;
    for (const char32_t c : params) {
        if (c == U';')
            ++field;
        else if (field == 2 && c >= U'0' && c <= U'9' && v < 0x110000)
            v = v * 10 + static_cast<unsigned>(c - U'0');
    }
    return v;
}

// The first two numbers of a parameter string ("1;5", "3:1;2" and the
// like); `private_use` when it starts with < = > or ?, as no key's does.
struct parameters {
    unsigned first = 0, second = 0;
    std::size_t count = 0;
    bool private_use = false;
};

parameters parse(std::u32string_view text) {
    parameters p;
    if (text.empty()) return p;
    p.private_use = text[0] >= U'<' && text[0] <= U'?';
    p.count = 1;
    bool sub = false;
    for (const char32_t c : text) {
        if (c == U';') {
            ++p.count;
            sub = false;
        } else if (c == U':') {
            sub = true;
        } else if (c >= U'0' && c <= U'9' && !sub && p.count <= 2) {
            unsigned& v = p.count == 1 ? p.first : p.second;
            if (v < 1000) v = v * 10 + static_cast<unsigned>(c - U'0');
        }
    }
    return p;
}

unsigned modifiers(unsigned parameter) { return parameter >= 2 ? parameter - 1 : 0; }

key_action arrow(char32_t final, unsigned mods) {
    const bool by_word = (mods & (alt_bit | ctrl_bit | meta_bit)) != 0;
    switch (final) {
        case U'A':
            return key_action::up;
        case U'B':
            return key_action::down;
        case U'C':
            return by_word ? key_action::word_right : key_action::right;
        case U'D':
            return by_word ? key_action::word_left : key_action::left;
        case U'H':
            return key_action::home;
        case U'F':
            return key_action::end;
        default:
            return key_action::none;
    }
}

// A key named by its code point and xterm's modifier parameter, as the
// kitty keyboard protocol (Esc [ code ; modifiers u) and modifyOtherKeys
// (Esc [ 27 ; modifiers ; code ~) send it: the character the key types
// with those modifiers, Ctrl turning a letter and @ [ \ ] ^ _ and the
// space into their control characters.
escape modified_key(std::size_t length, unsigned code, unsigned parameter) {
    const unsigned mods = modifiers(parameter);
    const bool ctrl = (mods & ctrl_bit) != 0, alt = (mods & (alt_bit | meta_bit)) != 0;
    if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return {length, key_action::none};
    // The keypad's keys in the kitty protocol's private area.
    if (code >= 57399 && code <= 57408)
        code = U'0' + (code - 57399);
    else if (code >= 57409 && code <= 57415)
        code = U"./*-+\r="[code - 57409];
    else if (code >= 0xE000 && code <= 0xF8FF)
        return {length, key_action::none};  // other function keys
    char32_t c = static_cast<char32_t>(code);
    if (code == 127 || code == 8) {
        if (ctrl || alt) return {length, key_action::delete_word_back};
        c = 127;
    } else if (ctrl) {
        if (c >= U'a' && c <= U'z') c -= U'a' - U'A';
        if (c == U' ')
            c = 0;
        else if (c == U'?')
            c = 127;
        else if (c >= U'@' && c <= U'_')
            c -= U'@';
        else if (c >= 0x20)
            return {length, key_action::none};  // no control character for it
    } else if ((mods & shift_bit) != 0) {
        c = static_cast<char32_t>(u_toupper(static_cast<UChar32>(c)));
    }
    return {length, alt ? key_action::meta_character : key_action::character, c};
}

// Esc [ ... u (kitty): code[:alternates] ; modifiers[:event] ; text. A key's
// release (event 3) is dropped.
escape kitty_key(std::size_t length, std::u32string_view params) {
    unsigned code = 0, mods = 0, event = 0;
    std::size_t field = 0, sub = 0;
    for (const char32_t c : params) {
        if (c == U';') {
            ++field;
            sub = 0;
        } else if (c == U':') {
            ++sub;
        } else if (c >= U'0' && c <= U'9') {
            const unsigned d = static_cast<unsigned>(c - U'0');
            unsigned* v = field == 0 && sub == 0   ? &code
                          : field == 1 && sub == 0 ? &mods
                          : field == 1 && sub == 1 ? &event
                                                   : nullptr;
            if (v != nullptr && *v < 0x110000) *v = *v * 10 + d;
        }
    }
    if (event == 3) return {length, key_action::none};
    return modified_key(length, code, mods);
}

// Esc [ ... final
key_action csi(std::u32string_view params, char32_t final, bool alt) {
    const parameters p = parse(params);
    if (p.private_use) return key_action::none;
    unsigned mods = alt ? alt_bit : 0;
    switch (final) {
        case U'A':
        case U'B':
        case U'C':
        case U'D':
        case U'H':
        case U'F':
            mods |= modifiers(p.count >= 2 ? p.second : p.first);
            return arrow(final, mods);
        case U'a':  // rxvt: Shift and an arrow
            return key_action::up;
        case U'b':
            return key_action::down;
        case U'c':
            return key_action::right;
        case U'd':
            return key_action::left;
        case U'~':
        case U'^':  // rxvt: with Ctrl
        case U'@':  // rxvt: with Ctrl and Shift
            if (final != U'~') mods |= ctrl_bit;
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
key_action ss3(std::u32string_view params, char32_t final, bool alt) {
    const parameters p = parse(params);
    if (p.private_use) return key_action::none;
    unsigned mods = (alt ? alt_bit : 0) | modifiers(p.count >= 2 ? p.second : p.first);
    switch (final) {
        case U'a':  // rxvt: Ctrl and an arrow
        case U'b':
        case U'c':
        case U'd':
            return arrow(static_cast<char32_t>(final - U'a' + U'A'), mods | ctrl_bit);
        default:
            return arrow(final, mods);
    }
}

// The parameters of an rxvt key with Shift: one number, no more.
bool rxvt_shifted(std::u32string_view params) {
    if (params.empty() || params.size() > 2) return false;
    for (const char32_t c : params)
        if (c < U'0' || c > U'9') return false;
    return true;
}

}  // namespace

bool is_control_string(std::u32string_view in) noexcept {
    return in.size() >= 2 && in[0] == esc && is_string_intro(in[1]) &&
           (in[1] != U'_' || (in.size() > 2 && in[2] == U'G'));
}

escape read_escape(std::u32string_view in) noexcept {
    std::size_t i = 1;
    while (i < in.size() && in[i] == esc) ++i;
    if (i == in.size()) return {0, key_action::none};
    const char32_t intro = in[i];
    const bool alt = i > 1;
    // Esc _ is Alt-_ unless a kitty graphics reply follows (Esc _ G).
    const bool apc = intro == U'_';
    if (apc && i == 1 && in.size() == 2) return {0, key_action::none};
    if (i == 1 && is_string_intro(intro) && (!apc || in[2] == U'G')) {
        // Up to BEL (OSC) or ST; Esc and another character ends it too, unread.
        for (std::size_t k = 2; k < in.size(); ++k) {
            if (in[k] == 0x07 || in[k] == 0x9C) return {k + 1, key_action::none};
            if (in[k] == esc) {
                if (k + 1 == in.size()) return {0, key_action::none};
                return {in[k + 1] == U'\\' ? k + 2 : k, key_action::none};
            }
        }
        return {0, key_action::none};
    }
    if (intro != U'[' && intro != U'O') {
        // Esc and a character; of several Escs before it, only the last counts.
        return alt ? escape{i - 1, key_action::none} : escape{2, key_action::meta};
    }
    std::size_t j = i + 1;
    const std::size_t params_begin = j;
    while (j < in.size() && is_parameter(in[j])) ++j;
    const std::size_t params_end = j;
    // rxvt's keys with Shift: Esc [ number $ (Esc [ 3 $ Shift-Delete, 7 $
    // Shift-Home, 8 $ Shift-End, 2 $ Shift-Insert), ended by the $.
    if (intro == U'[' && j < in.size() && in[j] == U'$' && rxvt_shifted(in.substr(params_begin, j - params_begin)))
        return {j + 1, csi(in.substr(params_begin, j - params_begin), U'~', alt)};
    if (intro == U'[')
        while (j < in.size() && is_intermediate(in[j])) ++j;
    if (j == in.size()) return {0, key_action::none};
    const char32_t final = in[j];
    if (!is_final(final)) return {j, key_action::none};  // `final` is read afresh
    const bool intermediates = j != params_end;
    const std::u32string_view params = in.substr(params_begin, params_end - params_begin);
    if (intro == U'O') {
        if (params.empty() && !alt) {
            // The keypad in application mode: the characters on its keys.
            constexpr std::u32string_view keypad_finals = U"pqrstuvwxynkmjolXMI";
            constexpr std::u32string_view keypad_keys = U"0123456789.+-*/,=\r\t";
            if (const std::size_t k = keypad_finals.find(final); k != std::u32string_view::npos)
                return {j + 1, key_action::character, keypad_keys[k]};
        }
        return {j + 1, ss3(params, final, alt)};
    }
    if (final == U'M' && j == params_begin) {
        // An X10 mouse report: Esc [ M and three characters, dropped.
        if (in.size() < j + 4) return {0, key_action::none};
        return {j + 4, key_action::none};
    }
    if (final == U'[' && j == params_begin) {
        // The Linux console's F1-F5: Esc [ [ A to Esc [ [ E. Another
        // character ends it, unread.
        if (j + 1 == in.size()) return {0, key_action::none};
        return {in[j + 1] >= U'A' && in[j + 1] <= U'E' ? j + 2 : j + 1, key_action::none};
    }
    if (intermediates) return {j + 1, key_action::none};
    if (final == U'u' && !params.empty() && !is_private(params)) {
        escape e = kitty_key(j + 1, params);
        if (alt && e.action == key_action::character) e.action = key_action::meta_character;
        return e;
    }
    if (final == U'~') {
        const parameters p = parse(params);
        if (p.first == 27 && p.count >= 3 && !p.private_use) {
            escape e = modified_key(j + 1, third_parameter(params), p.second);
            if (alt && e.action == key_action::character) e.action = key_action::meta_character;
            return e;
        }
    }
    return {j + 1, csi(params, final, alt)};
}

}  // namespace quadratic::console
