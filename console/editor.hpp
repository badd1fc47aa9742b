// The line editor's state and the keys that need more than one edit:
// the incremental search, the history moves, Alt with a key, kills and
// yanks (commands.cpp); terminal.cpp reads the keys and draws.
#ifndef QUADRATIC_CONSOLE_EDITOR_HPP
#define QUADRATIC_CONSOLE_EDITOR_HPP

#include <cstddef>
#include <string>
#include <string_view>

#include "draw.hpp"
#include "edit.hpp"
#include "history.hpp"
#include "input.hpp"
#include "kills.hpp"

namespace quadratic::console {

inline constexpr char32_t ctrl(char c) { return static_cast<char32_t>(c & 0x1F); }
inline constexpr char32_t del = 0x7F;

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

struct editor {
    reader input;
    terminal_strings terminal;
    drawn screen;
    history lines;
    kill_ring kills;
    undo_list undo;
    line l;
    last_key last = last_key::other;
    std::size_t yank_begin = 0, yank_end = 0;  // what Ctrl-Y or Alt-. put in
    std::size_t field_index = 0;               // the line Alt-. took its field from
    search_state search;
};

std::u32string prompt_of(const editor& e);
// Puts `text` in at the cursor, its place kept for Alt-Y and Alt-.
void put_in(editor& e, std::u32string_view text);
void kill(editor& e, std::u32string text, bool backwards);
void start_search(editor& e, bool forward);
// A key while searching. True when the key is taken; false when the search
// has ended and the key does what it does outside it.
bool search_key(editor& e, const key& k);
void history_move(editor& e, std::size_t index);
// The keys with Alt (or Esc before them).
void meta_key(editor& e, char32_t c);

}  // namespace quadratic::console

#endif  // QUADRATIC_CONSOLE_EDITOR_HPP
