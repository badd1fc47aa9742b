// Drawing the prompt and the line at a terminal: what to write so that the
// screen shows them and the cursor stands at its place in the line.
//
// A line wider than the window goes on over as many rows as it needs, as
// the terminal wraps it; a redraw writes only the rows that changed, each
// from its first changed cell. A terminal that cannot move the cursor up
// (TERM=dumb, or no TERM) and a window one row high show one row, scrolled
// sideways so that the cursor stays in view, with "<" and ">" where the
// line goes on beyond the row.
#ifndef QUADRATIC_CONSOLE_DRAW_HPP
#define QUADRATIC_CONSOLE_DRAW_HPP

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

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
    bool valid = false;     // the prompt and the line are on the screen
    bool stale = false;     // they are, but laid out anew by the terminal (a resize): drawn again whole
    bool one_row = false;   // drawn on one row, scrolled sideways
    std::size_t width = 0;  // the window's width they were drawn for
    // Rows counted from the prompt's: the bytes written for each and the
    // cells they fill, the first row the screen still shows (those above
    // it have scrolled off), where the cursor stands (a column equal to the
    // width: after the row's last cell, the row filled) and where the line
    // ends.
    std::vector<std::string> rows;
    std::vector<std::size_t> row_cells;
    std::size_t top = 0;
    std::size_t deepest = 0;  // the last row ever drawn
    std::size_t cursor_row = 0, cursor_col = 0;
    std::size_t cursor_cell = 0;  // the cursor's cell from the prompt's start (row × width + column)
    std::size_t end_row = 0, end_col = 0;
    // One row: the first cell shown, and the cells written.
    std::size_t scroll = 0, shown = 0;
};

// What to write to show `prompt` and `text` with the cursor before
// text[cursor], in a window `width` columns wide and `height` rows high;
// `state` is updated. Only what differs from what `state` says the screen
// shows is written: the rest of each row from its first changed cell, and
// the moves of the cursor. A line taller than the window shows the rows
// around the cursor, scrolled as the cursor moves.
std::string draw(const terminal_strings& terminal, std::size_t width, std::size_t height, bool one_row,
                 std::u32string_view prompt, std::u32string_view text, std::size_t cursor, drawn& state);

// After the window's width changed to `width`: a terminal that rewraps its
// lines (tmux, VTE, kitty and most others) has laid the old prompt and line
// out at the new width, the cursor moving with the text. The next drawing
// starts from there.
void window_resized(drawn& state, std::size_t width);

}  // namespace quadratic::console

#endif  // QUADRATIC_CONSOLE_DRAW_HPP
