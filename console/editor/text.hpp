// The line's text as the user sees it: characters (extended grapheme
// clusters, Unicode's rules through ICU), the cells each code point takes
// on the screen, and words.
#ifndef QUADRATIC_CONSOLE_TEXT_HPP
#define QUADRATIC_CONSOLE_TEXT_HPP

#include <cstddef>
#include <string>
#include <string_view>

namespace quadratic::console {

// The end of the character that starts at `at` (at < text.size()); a
// position inside a character gives the end of that character.
std::size_t next_character(std::u32string_view text, std::size_t at);
// The start of the character that ends at `at` (at > 0) or holds it.
std::size_t previous_character(std::u32string_view text, std::size_t at);
// Whether `at` is between two characters (0 and text.size() are).
bool is_character_boundary(std::u32string_view text, std::size_t at);

// The cells a code point takes: 0 for marks, joiners and format
// characters, 2 for East Asian wide and full-width ones and emoji shown as
// emoji (a regional indicator, half a flag, 1), 1 otherwise. Control characters are shown as ^X: 2. (A tab's
// cells depend on its column: the drawing counts them.)
int cells_of(char32_t c);
// The cells of `c` after `before`: an emoji joined to the one before by
// U+200D takes none, as tmux, kitty and WezTerm draw such a sequence (a
// family 👨‍👩‍👧: two cells in all); otherwise cells_of(c).
int cells_after(char32_t before, char32_t c);
// What the screen shows for a code point: itself, "^X" for a control
// character, U+FFFD for one that cannot be shown (a lone surrogate, C1).
std::u32string_view shown_as(char32_t c, char32_t (&buffer)[2]);

// Word characters: letters, digits and the characters of a number or a
// field such as "-1.5e-3" or "x_1" (* ? _ - . [ ] ~ =).
bool is_word_character(char32_t c);
// The letter as a capital, a small letter, a title-case letter (one code
// point for one, Unicode's simple mappings); others unchanged.
char32_t to_upper(char32_t c);
char32_t to_lower(char32_t c);
char32_t to_title(char32_t c);

// Blanks between fields: the space, the tab and other Unicode white space.
bool is_blank(char32_t c);

// UTF-8 of the code points.
void append_utf8(std::string& out, std::u32string_view text);

}  // namespace quadratic::console

#endif  // QUADRATIC_CONSOLE_TEXT_HPP
