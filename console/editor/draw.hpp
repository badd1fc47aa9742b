// Drawing the prompt and the line at a terminal: what to write so that the
// screen shows them and the cursor stands at its place in the line.
//
// A line wider than the window goes on over as many rows as it needs, as
// the terminal wraps it; each redraw goes up to the prompt's row, clears to
// the end of the screen and writes the prompt and the line again (typing
// at the end of the line writes only the new characters). A terminal that
// cannot move the cursor up (TERM=dumb, or no TERM) and a window one row
// high show one row, scrolled sideways so that the cursor stays in view.
#ifndef QUADRATIC_CONSOLE_DRAW_HPP
#define QUADRATIC_CONSOLE_DRAW_HPP

#include <cstddef>
#include <string>
#include <string_view>

namespace quadratic::console {

// The terminal's own strings (terminfo), without padding.
struct terminal_strings {
    std::string up;            // one row up; empty: the terminal cannot
    std::string clear_down;    // to the end of the screen; empty: cannot
    std::string clear_right;   // to the end of the row; may be empty
    std::string clear_all;     // the whole screen, the cursor to its top; may be empty
    bool auto_margins = true;  // writing the last column moves on to the next row
};

// What is on the screen from the last drawing.
struct drawn {
    bool valid = false;           // the prompt and the line are on the screen
    std::size_t width = 0;        // the window's width they were drawn for
    std::size_t cursor_row = 0;   // the cursor's row, counted from the prompt's
    std::size_t cursor_cell = 0;  // the cursor's cell from the prompt's start (row × width + column)
    // The end of what is drawn (the row and column after it), and what.
    std::size_t end_row = 0, end_col = 0;
    std::u32string prompt, text;
    bool cursor_at_end = false;
    // One row: the first cell shown, and the cells written.
    bool one_row = false;
    std::size_t scroll = 0, shown = 0;
};

// What to write to show `prompt` and `text` with the cursor before
// text[cursor], in a window `width` columns wide; `state` is updated.
std::string draw(const terminal_strings& terminal, std::size_t width, bool one_row, std::u32string_view prompt,
                 std::u32string_view text, std::size_t cursor, drawn& state);

// After the window's width changed to `width`: a terminal that rewraps its
// lines (tmux, VTE, kitty and most others) has laid the old prompt and line
// out at the new width, the cursor moving with the text. The next drawing
// starts from there.
void window_resized(drawn& state, std::size_t width);

// Rows of the line below the cursor's, to go down before leaving the line.
std::size_t rows_below_cursor(const drawn& state);

}  // namespace quadratic::console

#endif  // QUADRATIC_CONSOLE_DRAW_HPP
