// Keys at a terminal: standard input read in raw mode, decoded from UTF-8,
// escape sequences read whole (keys.hpp), and the signals that come while
// the program waits for a key (a change of the window's size, Ctrl-Z,
// continuing after a stop) reported in their place.
#ifndef QUADRATIC_CONSOLE_INPUT_HPP
#define QUADRATIC_CONSOLE_INPUT_HPP

#include <termios.h>

#include <array>
#include <csignal>
#include <cstddef>
#include <cwchar>
#include <string>

#include "keys.hpp"

namespace quadratic::console {

// A key: a character typed (`character`), Alt or Esc with a character
// (`meta`), or an action of a sequence.
struct key {
    key_action action = key_action::character;
    char32_t c = 0;
};

enum class input_event {
    key,           // a key came
    end_of_input,  // standard input ended
    failed,        // reading failed (errno set)
    resized,       // the window changed its size
    continued,     // the program was continued after a stop
    suspend,       // Ctrl-Z: stop (stop_program) before reading on
};

struct reader {
    std::array<char, 4096> bytes;
    std::size_t begin = 0, end = 0;
    std::mbstate_t state{};
    bool at_start = true;                                 // the first character of the input is still to come
    std::u32string again;                                 // characters read afresh before any byte
    std::u32string sequence;                              // an escape sequence so far
    bool skipping = false;                                // in the rest of an over-long CSI or SS3 sequence
    bool skipping_string = false, string_escape = false;  // in an over-long control string
    sigset_t redraw_signals;                              // SIGWINCH, SIGTSTP, SIGCONT
    sigset_t wait_mask;                                   // the mask while waiting: the run's mask without them
};

// Installs the handlers of the redraw signals and blocks SIGWINCH; the
// terminal's modes before the program started are given back while it is
// stopped.
void start_reading(reader& r, const termios& original);
// The next key, or another event in its place.
input_event read_key(reader& r, key& k);
// The next character as it is, no sequence read (Ctrl-V): false at the end
// of input or on an error.
bool read_literal(reader& r, char32_t& c);
// Whether characters already read are still waiting.
bool input_pending(const reader& r);
// A line end that came right after the line entered, the second half of a
// CR LF pair (a paste of lines from Windows): skipped. Only what has come
// already counts.
void skip_paired_line_end(reader& r);
// Stops the program (Ctrl-Z) with the terminal's modes from before it
// started; the present modes back once it continues. The caller then draws
// the line afresh on the row the cursor stands on.
void stop_program();

}  // namespace quadratic::console

#endif  // QUADRATIC_CONSOLE_INPUT_HPP
