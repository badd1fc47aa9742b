// The escape sequences that terminals send for keys, recognised whole. At a
// terminal the reader turns each sequence into the key it stands for, or
// into nothing, so that no part of a sequence ever lands in the line.
#ifndef QUADRATIC_CONSOLE_KEYS_HPP
#define QUADRATIC_CONSOLE_KEYS_HPP

#include <cstddef>
#include <string_view>

namespace quadratic::console {

enum class key_action {
    none,              // a complete sequence that does nothing here: dropped
    meta,              // Esc (or Alt) and one character, the character in `in[1]`
    character,         // a character typed (`escape::character`), as if sent alone
    meta_character,    // Alt and `escape::character`
    left,              // a character back
    right,             // a character forward
    up,                // an earlier line of the history
    down,              // a later line of the history
    home,              // to the start of the line
    end,               // to the end of the line
    word_left,         // a word back
    word_right,        // to the end of the next word
    delete_char,       // delete the character under the cursor
    delete_word,       // delete to the end of the next word
    delete_word_back,  // delete the word before the cursor (Ctrl-Backspace)
};

struct escape {
    std::size_t length;  // characters of `in` taken; 0: a sequence still incomplete
    key_action action;
    char32_t character = 0;  // for `character` and `meta_character`
};

// Reads the escape sequence at the start of `in` (in[0] is Esc):
//   CSI  Esc [ parameters intermediates final   (Esc [ [ X: the Linux console's F1-F5)
//        Esc [ code ; modifiers u and Esc [ 27 ; modifiers ; code ~: a key
//        with its modifiers, as the kitty keyboard protocol and xterm's
//        modifyOtherKeys send it; Esc [ M and three characters: a mouse report
//   SS3  Esc O parameters final (the keypad's keys in application mode too)
//   OSC, DCS, APC, PM, SOS  Esc ] P _ ^ X, up to BEL or ST (Esc \): dropped
//   Esc and one other character: `meta`
// Esc Esc before a CSI or SS3 sequence is Alt (Meta) with that key. A
// character that cannot continue a sequence ends it, unread: the sequence
// is dropped (`none`) and that character is read afresh.
escape read_escape(std::u32string_view in) noexcept;

// Whether `in` (a sequence read in part) is a control string (OSC, DCS and
// the like), which may be long and ends only at its terminator.
bool is_control_string(std::u32string_view in) noexcept;

}  // namespace quadratic::console

#endif  // QUADRATIC_CONSOLE_KEYS_HPP
