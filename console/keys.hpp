// The escape sequences that terminals send for keys, recognised whole. At a
// terminal the reader hands libedit plain characters and, for a sequence,
// the keys of the action it stands for (or nothing at all), so that no part
// of a sequence ever lands in the line.
#ifndef QUADRATIC_CONSOLE_KEYS_HPP
#define QUADRATIC_CONSOLE_KEYS_HPP

#include <cstddef>
#include <string_view>

namespace quadratic::console {

enum class key_action {
    none,         // a complete sequence that does nothing here: dropped
    meta,         // Esc (or Alt) and one character: handed on as they are
    left,         // a character back
    right,        // a character forward
    up,           // an earlier line of the history
    down,         // a later line of the history
    home,         // to the start of the line
    end,          // to the end of the line
    word_left,    // a word back
    word_right,   // to the end of the next word
    delete_char,  // delete the character under the cursor
    delete_word,  // delete to the end of the next word
};

struct escape {
    std::size_t length;  // characters of `in` taken; 0: a sequence still incomplete
    key_action action;
};

// Reads the escape sequence at the start of `in` (in[0] is Esc):
//   CSI  Esc [ parameters intermediates final   (Esc [ [ X: the Linux console's F1-F5)
//   SS3  Esc O parameters final
//   Esc and one other character: `meta`
// Esc Esc before a CSI or SS3 sequence is Alt (Meta) with that key. A
// character that cannot continue a sequence ends it, unread: the sequence
// is dropped (`none`) and that character is read afresh.
escape read_escape(std::wstring_view in) noexcept;

}  // namespace quadratic::console

#endif  // QUADRATIC_CONSOLE_KEYS_HPP
