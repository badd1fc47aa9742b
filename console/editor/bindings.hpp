// The editor's keys: one table of which key does what (a command), and one
// of each command's undo rule and description. The dispatch (editor.cpp),
// the undo steps and the help text all read these two tables.
#ifndef QUADRATIC_CONSOLE_BINDINGS_HPP
#define QUADRATIC_CONSOLE_BINDINGS_HPP

#include <span>
#include <string>
#include <string_view>

#include "decode.hpp"

namespace quadratic::console {

inline constexpr char32_t ctrl(char c) { return static_cast<char32_t>(c & 0x1F); }
inline constexpr char32_t del = 0x7F;

enum class command : unsigned char {
    nothing,
    self_insert,
    backward_char,
    forward_char,
    beginning_of_line,
    end_of_line,
    backward_word,
    forward_word,
    backward_delete_char,
    delete_char,
    delete_char_or_end,  // Ctrl-D: the end of input on an empty line
    kill_word,
    backward_kill_word,
    unix_word_rubout,
    unix_line_discard,
    kill_line,
    delete_horizontal_space,
    yank,
    yank_pop,
    transpose_chars,
    transpose_words,
    upcase_word,
    downcase_word,
    capitalize_word,
    yank_last_arg,
    undo,
    revert_line,
    reverse_search,
    forward_search,
    abort,
    character_search,
    character_search_backward,
    set_mark,
    exchange_point_and_mark,
    previous_history,
    next_history,
    beginning_of_history,
    end_of_history,
    quoted_insert,
    clear_screen,
    digit_argument,
    accept_line,
    accept_and_next,  // Ctrl-O
    interrupt,        // Ctrl-C sent as a key (kitty, modifyOtherKeys)
    prefix_ctrl_x,
};

// The key maps: the keys on their own, and the keys after Ctrl-X.
enum class keymap : unsigned char { main, ctrl_x };

// A key (or a range of characters, first to last) and its command.
struct binding {
    keymap map;
    key_action action;
    char32_t first, last;
    command what;
};

// How a command's edit is undone.
enum class undo_rule : unsigned char {
    step,    // a step when the line changed
    typing,  // typed characters: a run of them one step
    none,    // keeps no step (the undo keys themselves, and keys that change nothing)
    fresh,   // another line of the history: its steps begin afresh
};

struct command_info {
    command what;
    undo_rule undo;
    std::string_view help;
};

std::span<const binding> bindings();
// The command of `k` in `map`: `nothing` when no binding names it.
command command_of(keymap map, const key& k);
const command_info& info(command c);
// The keys and what they do, one command a line, in the tables' order.
std::string help_text();

}  // namespace quadratic::console

#endif  // QUADRATIC_CONSOLE_BINDINGS_HPP
