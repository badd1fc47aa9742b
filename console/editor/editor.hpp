// The line editor: Emacs-style editing keys as readline has them, on whole
// characters (text.hpp), a history that lives in memory, a kill ring and
// undo. It knows nothing of what the lines mean.
//
// The editor takes its keys from the bytes its caller gives it (`keys`,
// decode.hpp) and appends what the terminal is to be sent to a string the
// caller passes; the caller says how large the window is. So the program's
// loop gives it a terminal, and a test a string of keys. The keys' commands
// come from one table (bindings.hpp).
#ifndef QUADRATIC_CONSOLE_EDITOR_HPP
#define QUADRATIC_CONSOLE_EDITOR_HPP

#include <cstddef>
#include <string>
#include <string_view>

#include "bindings.hpp"
#include "decode.hpp"
#include "draw.hpp"
#include "edit.hpp"
#include "history.hpp"
#include "kills.hpp"

namespace quadratic::console {

struct window {
    std::size_t width = 80, height = 24;
};

// What the last key did, for the keys whose meaning depends on it.
enum class last_key { other, typed, kill, yank, last_field };

struct search_state {
    bool active = false, forward = false, failed = false;
    std::u32string pattern, last_pattern;
    found where{0, 0};
    // Where the search began, for Ctrl-G.
    std::size_t start_index = 0;
    line start_line;
};

// A count typed before a key (Alt-3, Alt-- and the like).
struct argument {
    bool active = false, negative = false, digits = false;
    long value = 0;
};

struct editor {
    decoder keys;  // the key source: the bytes the caller gives
    terminal_strings terminal;
    window size;
    drawn screen;
    history lines;
    kill_ring kills;
    undo_list undo;
    line l;
    bool started = false;  // a line is being edited
    last_key last = last_key::other;
    std::size_t yank_begin = 0, yank_end = 0;  // what Ctrl-Y or Alt-. put in
    std::size_t field_index = 0;               // the line Alt-. took its field from
    search_state search;
    keymap map = keymap::main;           // after Ctrl-X: its key map
    command waiting = command::nothing;  // a command that takes the next character as it is
    long waiting_count = 1;
    argument count;
    std::size_t next_line = 0;  // Ctrl-O: the line of the history to bring next (0: none)
};

enum class editor_event {
    need_input,    // every key given is handled and the screen drawn: give more
    entered,       // a line is entered (e.l.text); the cursor is on the row below it
    end_of_input,  // Ctrl-D on an empty line
    interrupt,     // Ctrl-C sent as a key
};

// Handles the keys given until one enters a line or none is left; draws
// when none is left, so that a paste is drawn once. A line is started
// afresh after one was entered.
editor_event run(editor& e, std::string& out);
// The window changed its size: a terminal that rewraps its lines has laid
// the old prompt and line out at the new width. Drawn at the next `run`.
void resize(editor& e, window size);
// The screen no longer shows the line and the cursor stands at the start of
// a row (the program was continued after a stop): drawn afresh.
void screen_lost(editor& e);
// The cursor to the end of the line, before the program stops (Ctrl-Z).
void leave_line(editor& e, std::string& out);

// The prompt as it stands: ": ", the search's, or the count's.
std::u32string prompt_of(const editor& e);

}  // namespace quadratic::console

#endif  // QUADRATIC_CONSOLE_EDITOR_HPP
