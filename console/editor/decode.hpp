// Keys from the bytes a terminal sends: UTF-8 decoded (bytes that are not
// UTF-8 dropped), escape sequences read whole (keys.hpp). The bytes are
// given by the caller as they come; a key is taken only once all of it has
// come, so a key split over two reads is one key.
#ifndef QUADRATIC_CONSOLE_DECODE_HPP
#define QUADRATIC_CONSOLE_DECODE_HPP

#include <cstddef>
#include <string>
#include <string_view>

#include "keys.hpp"

namespace quadratic::console {

// A key: a character typed (`character`), Alt or Esc with a character
// (`meta`), or an action of a sequence (an arrow, Home, Delete and the like).
struct key {
    key_action action = key_action::character;
    char32_t c = 0;
    friend bool operator==(const key&, const key&) = default;
};

struct decoder {
    std::string bytes;  // given and not yet decoded, from `begin`
    std::size_t begin = 0;
    char32_t partial = 0;                                 // a UTF-8 character so far
    int needed = 0;                                       // its continuation bytes still to come
    int length = 0;                                       // its length
    bool at_start = true;                                 // the first character of the input is still to come
    std::u32string again;                                 // characters to read afresh before any byte
    std::u32string sequence;                              // an escape sequence so far
    bool skipping = false;                                // in the rest of an over-long CSI or SS3 sequence
    bool skipping_string = false, string_escape = false;  // in an over-long control string
    bool literal = false;                                 // the next character as it is, no sequence read (Ctrl-V)
};

// Bytes that came from the terminal.
void give(decoder& d, std::string_view bytes);
// The next key; false when more bytes are needed for it.
bool next_key(decoder& d, key& k);
// Whether characters or bytes given are still waiting.
bool pending(const decoder& d);
// A line end (CR or LF) that came right after the line entered, the second
// half of a CR LF pair (a paste of lines from Windows, which a terminal may
// send as CR CR): skipped. Only what has come already counts.
void skip_paired_line_end(decoder& d);

}  // namespace quadratic::console

#endif  // QUADRATIC_CONSOLE_DECODE_HPP
