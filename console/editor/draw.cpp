// Drawing the prompt and the line.
#include "draw.hpp"

#include <vector>

#include "text.hpp"

namespace quadratic::console {

namespace {

// Writes code points at (row, col) of a window `width` columns wide, as the
// terminal places them: a tab as blanks to the next multiple of eight in
// its row, a control character as ^X, a wide character that does not fit
// in what is left of a row after blanks to the margin, on the next row.
// A row filled to the margin moves on to the next only with the next
// character written, as the terminal does.
struct writer {
    std::string& out;
    const terminal_strings& terminal;
    std::size_t width;
    std::size_t row = 0, col = 0;
    std::vector<std::size_t> row_starts{0};  // where in `out` each row begins

    void next_row() {
        if (!terminal.auto_margins) out += "\r\n";
        ++row;
        col = 0;
        row_starts.push_back(out.size());
    }
    // Makes room for `cells` at the present place.
    void make_room(std::size_t cells) {
        if (col >= width) {
            next_row();
        } else if (col + cells > width && cells <= width) {
            out.append(width - col, ' ');
            col = width;
            next_row();
        }
    }
    void put(char32_t c) {
        if (c == U'\t') {
            make_room(1);
            const std::size_t to = (col / 8 + 1) * 8;
            while (col < to && col < width) {
                out += ' ';
                ++col;
            }
            return;
        }
        const auto cells = static_cast<std::size_t>(cells_of(c));
        if (cells > 0) make_room(cells);
        char32_t buffer[2];
        append_utf8(out, shown_as(c, buffer));
        col += cells;
    }
    // After the last character: a row filled to the margin moves the cursor
    // to the next row, whichever way the terminal treats the margin (a
    // blank written there and a carriage return).
    void finish() {
        if (col < width) return;
        out += terminal.auto_margins ? " \r" : "\r\n";
        ++row;
        col = 0;
        row_starts.push_back(out.size());
    }
};

void up(std::string& out, const terminal_strings& terminal, std::size_t rows) {
    for (; rows > 0; --rows) out += terminal.up;
}

// One row, scrolled sideways.
std::string draw_one_row(const terminal_strings& terminal, std::size_t width, std::u32string_view prompt,
                         std::u32string_view text, std::size_t cursor, drawn& state) {
    const std::size_t usable = width > 1 ? width - 1 : 1;  // the last column never written: no wrap
    // The cells of each code point on one endless row.
    std::u32string all(prompt);
    all += text;
    std::vector<std::size_t> at(all.size() + 1);
    std::size_t col = 0;
    for (std::size_t i = 0; i < all.size(); ++i) {
        at[i] = col;
        col += all[i] == U'\t' ? 8 - col % 8 : static_cast<std::size_t>(cells_of(all[i]));
    }
    at[all.size()] = col;
    const std::size_t cursor_col = at[prompt.size() + cursor];
    std::size_t scroll = state.one_row && state.valid ? state.scroll : 0;
    if (col < usable) scroll = 0;
    if (cursor_col < scroll || cursor_col >= scroll + usable)
        scroll = cursor_col > usable / 2 ? cursor_col - usable / 2 : 0;

    std::string out = "\r";
    std::size_t cursor_byte = 0, shown = 0;
    bool base_shown = false;
    for (std::size_t i = 0; i <= all.size(); ++i) {
        if (i == prompt.size() + cursor) cursor_byte = out.size();
        if (i == all.size()) break;
        const std::size_t begin = at[i], end = at[i + 1];
        if (begin == end) {  // a mark or joiner: with its base
            if (base_shown) append_utf8(out, std::u32string_view(&all[i], 1));
            continue;
        }
        base_shown = false;
        if (end <= scroll || begin >= scroll + usable) continue;
        if (begin < scroll || end > scroll + usable || all[i] == U'\t') {
            const std::size_t from = begin < scroll ? scroll : begin,
                              to = end > scroll + usable ? scroll + usable : end;
            out.append(to - from, ' ');
        } else {
            char32_t buffer[2];
            append_utf8(out, shown_as(all[i], buffer));
            base_shown = true;
        }
        shown = (end > scroll + usable ? scroll + usable : end) - scroll;
    }
    const std::string visible = out.substr(1, cursor_byte - 1);
    if (!terminal.clear_right.empty()) {
        out += terminal.clear_right;
    } else if (state.valid && state.one_row && state.shown > shown) {
        out.append(state.shown - shown, ' ');
    }
    out += '\r';
    out += visible;
    state = drawn{};
    state.valid = true;
    state.one_row = true;
    state.width = width;
    state.scroll = scroll;
    state.shown = shown;
    return out;
}

}  // namespace

std::string draw(const terminal_strings& terminal, std::size_t width, bool one_row, std::u32string_view prompt,
                 std::u32string_view text, std::size_t cursor, drawn& state) {
    if (width == 0) width = 80;
    if (one_row || terminal.up.empty() || terminal.clear_down.empty())
        return draw_one_row(terminal, width, prompt, text, cursor, state);

    std::string out;
    // Typing at the end of the line: only the new characters.
    if (state.valid && !state.one_row && state.width == width && state.cursor_at_end && cursor == text.size() &&
        state.prompt == prompt && text.size() >= state.text.size() && text.substr(0, state.text.size()) == state.text) {
        writer w{out, terminal, width, state.end_row, state.end_col};
        for (const char32_t c : text.substr(state.text.size())) w.put(c);
        w.finish();
        state.text = text;
        state.end_row = state.cursor_row = w.row;
        state.end_col = w.col;
        state.cursor_cell = w.row * width + w.col;
        return out;
    }

    if (state.valid && !state.one_row) up(out, terminal, state.cursor_row);
    out += '\r';
    out += terminal.clear_down;
    const std::size_t start = out.size();
    writer w{out, terminal, width};
    w.row_starts[0] = start;
    std::size_t cursor_row = 0, cursor_col = 0, cursor_byte = start;
    for (const char32_t c : prompt) w.put(c);
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (i == cursor) {
            // The cursor goes where the character will be drawn.
            const char32_t c = text[i];
            const auto cells = c == U'\t' ? std::size_t{1} : static_cast<std::size_t>(cells_of(c));
            w.make_room(cells > 0 ? cells : 1);
            cursor_row = w.row;
            cursor_col = w.col;
            cursor_byte = out.size();
        }
        w.put(text[i]);
    }
    w.finish();
    if (cursor >= text.size()) {
        cursor_row = w.row;
        cursor_col = w.col;
    } else {
        up(out, terminal, w.row - cursor_row);
        out += '\r';
        out.append(out, w.row_starts[cursor_row], cursor_byte - w.row_starts[cursor_row]);
    }
    state.valid = true;
    state.one_row = false;
    state.width = width;
    state.cursor_row = cursor_row;
    state.cursor_cell = cursor_row * width + cursor_col;
    state.end_row = w.row;
    state.end_col = w.col;
    state.prompt = prompt;
    state.text = text;
    state.cursor_at_end = cursor >= text.size();
    return out;
}

void window_resized(drawn& state, std::size_t width) {
    if (!state.valid || state.one_row || width == 0) {
        state.cursor_row = 0;
        state.valid = state.valid && !state.one_row;
        return;
    }
    state.cursor_row = state.cursor_cell / width;
    state.width = 0;  // no typing shortcut: everything is drawn again
}

std::size_t rows_below_cursor(const drawn& state) {
    return state.valid && !state.one_row && state.end_row > state.cursor_row ? state.end_row - state.cursor_row : 0;
}

}  // namespace quadratic::console
