// The line being edited and the edits of its keys, on whole characters
// (text.hpp): moves, deletions, transposes, searches for a character.
// Deletions return what they took, for the kill ring (kills.hpp).
#ifndef QUADRATIC_CONSOLE_EDIT_HPP
#define QUADRATIC_CONSOLE_EDIT_HPP

#include <cstddef>
#include <string>
#include <string_view>

namespace quadratic::console {

struct line {
    std::u32string text;
    std::size_t cursor = 0;  // a code point index, between two characters
    std::size_t mark = 0;    // Ctrl-Space's place; Ctrl-X Ctrl-X goes there
    bool has_mark = false;
};

void move_left(line& l);
void move_right(line& l);
void move_word_left(line& l);   // to the start of the word before the cursor
void move_word_right(line& l);  // to the end of the next word
// Where the word moves go from `at`.
std::size_t word_start_before(std::u32string_view text, std::size_t at);
std::size_t word_end_after(std::u32string_view text, std::size_t at);

void insert(line& l, std::u32string_view text);
// Takes [from, to) out of the line, the cursor at `from`.
std::u32string erase(line& l, std::size_t from, std::size_t to);

std::u32string delete_before(line& l);  // Backspace: one character
std::u32string delete_under(line& l);   // Delete: one character
std::u32string kill_to_end(line& l);
std::u32string kill_to_start(line& l);
std::u32string kill_word_after(line& l);    // to the end of the next word
std::u32string kill_word_before(line& l);   // to the start of the word before
std::u32string kill_field_before(line& l);  // back to a blank (Ctrl-W)
void delete_blanks_around(line& l);

// Ctrl-T: the character before the cursor with the one under it, the
// cursor after both; at the end of the line the two before it. False (the
// line unchanged) when there are no two characters to swap.
bool transpose_characters(line& l);
// Alt-T: the word before the cursor with the word after it (at the end of
// the line, the last two), the cursor after both.
bool transpose_words(line& l);

// Alt-U, Alt-L, Alt-C: the letters from the cursor to the end of the next
// word as capitals, as small letters, or the word's first letter a capital
// and the rest small; the cursor after the word.
enum class case_change { upper, lower, capitalize };
void change_case(line& l, case_change how);

// Ctrl-] c, Alt-Ctrl-] c: the cursor to the next (previous) c. False when
// there is none.
bool search_character(line& l, char32_t c, bool forward);

void set_mark(line& l);
bool exchange_point_and_mark(line& l);

}  // namespace quadratic::console

#endif  // QUADRATIC_CONSOLE_EDIT_HPP
