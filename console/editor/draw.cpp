// Drawing the prompt and the line.
#include "draw.hpp"

#include "text.hpp"

namespace quadratic::console {

namespace {

// The prompt and the line laid out on rows `width` columns wide, as the
// terminal places what is written: a tab as blanks to the next multiple of
// eight in its row, a control character as ^X, a wide character that does
// not fit in what is left of a row after blanks to the margin, on the next
// row. A line that fills its last row to the margin has an empty row after
// it, where the cursor goes at its end.
struct layout {
    std::vector<std::string> rows{std::string()};
    std::vector<std::size_t> cells{0};
    // Where each cell that starts a character begins in its row's bytes:
    // (row, column, byte), in order.
    struct place {
        std::size_t row, col, byte;
    };
    std::vector<place> starts;
    std::size_t cursor_row = 0, cursor_col = 0;
};

// The first of l.starts at or after (row, col).
std::size_t start_at(const layout& l, std::size_t row, std::size_t col) {
    std::size_t lo = 0, hi = l.starts.size();
    while (lo < hi) {
        const std::size_t mid = (lo + hi) / 2;
        const auto& p = l.starts[mid];
        if (p.row < row || (p.row == row && p.col < col))
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}

// The byte of row `row` where column `col` begins (a column where a
// character starts, or the row's end).
std::size_t byte_of(const layout& l, std::size_t row, std::size_t col) {
    const std::size_t i = start_at(l, row, col);
    if (i < l.starts.size() && l.starts[i].row == row && l.starts[i].col == col) return l.starts[i].byte;
    return l.rows[row].size();
}

layout lay_out(std::size_t width, std::u32string_view prompt, std::u32string_view text, std::size_t cursor) {
    layout l;
    std::size_t col = 0;
    char32_t before = 0;
    const auto next_row = [&] {
        l.rows.emplace_back();
        l.cells.push_back(0);
        col = 0;
    };
    const std::size_t total = prompt.size() + text.size();
    for (std::size_t i = 0; i <= total; ++i) {
        const bool at_cursor = i == prompt.size() + cursor;
        if (i == total) {
            if (col >= width) next_row();
            if (at_cursor) {
                l.cursor_row = l.rows.size() - 1;
                l.cursor_col = col;
            }
            break;
        }
        const char32_t c = i < prompt.size() ? prompt[i] : text[i - prompt.size()];
        const std::size_t cells = c == U'\t' ? 1 : static_cast<std::size_t>(cells_after(before, c));
        before = c;
        if (cells > 0) {
            if (col >= width) {
                next_row();
            } else if (col + cells > width && cells <= width) {
                l.rows.back().append(width - col, ' ');
                l.cells.back() = width;
                next_row();
            }
            l.starts.push_back({l.rows.size() - 1, col, l.rows.back().size()});
        }
        if (at_cursor) {
            l.cursor_row = l.rows.size() - 1;
            l.cursor_col = col;
        }
        std::string& row = l.rows.back();
        if (c == U'\t') {
            const std::size_t to = (col / 8 + 1) * 8;
            while (col < to && col < width) {
                row += ' ';
                ++col;
            }
        } else {
            char32_t buffer[2];
            append_utf8(row, shown_as(c, buffer));
            col += cells;
        }
        l.cells.back() = col;
    }
    return l;
}

// The end of the character that starts row `row`: the next character's
// start in the row, or the row's end.
layout::place first_character_end(const layout& l, std::size_t row) {
    const std::size_t i = start_at(l, row, 0) + 1;
    if (i < l.starts.size() && l.starts[i].row == row) return l.starts[i];
    return {row, l.cells[row], l.rows[row].size()};
}

// Writing and the cursor's moves, rows counted from the prompt's.
struct pen {
    std::string& out;
    const terminal_strings& terminal;
    std::size_t width, height;
    drawn& state;

    void at_row(std::size_t row) {
        state.cursor_row = row;
        if (row > state.deepest) state.deepest = row;
        if (row >= state.top + height) state.top = row + 1 - height;
    }
    bool filled() const { return state.cursor_col >= width; }
    // To the start of column `col` of `row` of `l` (on the screen as `l` has it up to there).
    void move(const layout& l, std::size_t row, std::size_t col) {
        if (filled() && terminal.auto_margins && row == state.cursor_row + 1) {
            // On from a filled row: the terminal goes to the next row with
            // the next character written, the rows staying one line.
            if (l.rows[row].empty()) {
                out += " \r";
                state.cursor_col = 0;
            } else {
                const layout::place end = first_character_end(l, row);
                out.append(l.rows[row], 0, end.byte);
                state.cursor_col = end.col;
            }
            at_row(row);
        }
        if (row < state.cursor_row) {
            for (std::size_t r = state.cursor_row; r > row; --r) out += terminal.up;
            at_row(row);
            if (filled()) state.cursor_col = width - 1;
        } else if (row > state.cursor_row) {
            for (std::size_t r = state.cursor_row; r < row; ++r) out += "\r\n";
            at_row(row);
            state.cursor_col = 0;
        }
        if (state.cursor_col == col) return;
        if (col < state.cursor_col && state.cursor_col - col <= 4 && !filled()) {
            out.append(state.cursor_col - col, '\b');
        } else {
            out += '\r';
            out.append(l.rows[row], 0, byte_of(l, row, col));
        }
        state.cursor_col = col;
    }
    // The rest of `row` from its column `col`; `old_cells`: the cells the
    // row filled before.
    void write_from(const layout& l, std::size_t row, std::size_t col, std::size_t old_cells) {
        if (col == 0 && filled() && terminal.auto_margins && row == state.cursor_row + 1 && !l.rows[row].empty())
            at_row(row);  // written on from the row before
        else
            move(l, row, col);
        out.append(l.rows[row], byte_of(l, row, col));
        state.cursor_col = l.cells[row];
        if (old_cells > l.cells[row] && l.cells[row] < width) {
            if (!terminal.clear_right.empty()) {
                out += terminal.clear_right;
            } else {
                out.append(old_cells - l.cells[row], ' ');
                state.cursor_col = old_cells;
            }
        }
        if (!terminal.auto_margins && filled()) state.cursor_col = width - 1;
    }
};

// The first column of `row` where `now` differs from what was drawn: the
// start of the character that holds the first differing byte.
std::size_t first_change(const layout& now, std::size_t row, const std::string& before) {
    const std::string& after = now.rows[row];
    std::size_t same = 0;
    while (same < after.size() && same < before.size() && after[same] == before[same]) ++same;
    if (same >= after.size()) return now.cells[row];
    std::size_t col = 0;
    for (std::size_t i = start_at(now, row, 0); i < now.starts.size(); ++i) {
        const auto& p = now.starts[i];
        if (p.row != row || p.byte > same) break;
        col = p.col;
    }
    return col;
}

// One row, scrolled sideways, with "<" where the line goes on before it and
// ">" where it goes on after it.
std::string draw_one_row(const terminal_strings& terminal, std::size_t width, std::u32string_view prompt,
                         std::u32string_view text, std::size_t cursor, drawn& state) {
    const std::size_t usable = width > 1 ? width - 1 : 1;  // the last column never written: no wrap
    // The cells of each code point on one endless row.
    std::u32string all(prompt);
    all += text;
    std::vector<std::size_t> at(all.size() + 1);
    std::size_t col = 0;
    char32_t before = 0;
    for (std::size_t i = 0; i < all.size(); ++i) {
        at[i] = col;
        col += all[i] == U'\t' ? 8 - col % 8 : static_cast<std::size_t>(cells_after(before, all[i]));
        before = all[i];
    }
    at[all.size()] = col;
    const std::size_t total = col;
    const std::size_t cursor_col = at[prompt.size() + cursor];
    std::size_t scroll = state.one_row && state.valid ? state.scroll : 0;
    if (total < usable) scroll = 0;
    // The cursor stays off the cells of the marks.
    const auto in_view = [&](std::size_t s) {
        const bool left_mark = s > 0, right_mark = total > s + usable;
        return cursor_col >= s + (left_mark ? 1 : 0) && cursor_col < s + usable - (right_mark ? 1 : 0);
    };
    if (!in_view(scroll) || (usable < 3 && cursor_col != scroll))
        scroll = cursor_col > usable / 2 ? cursor_col - usable / 2 : 0;
    const bool left_mark = scroll > 0 && usable >= 3, right_mark = total > scroll + usable && usable >= 3;

    std::string out = left_mark ? "\r<" : "\r";
    std::size_t cursor_byte = 0, shown = left_mark ? 1 : 0;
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
        const std::size_t first = scroll + (left_mark ? 1 : 0), last = scroll + usable - (right_mark ? 1 : 0);
        if (end <= first || begin >= last) continue;
        if (begin < first || end > last || all[i] == U'\t') {
            out.append((end > last ? last : end) - (begin < first ? first : begin), ' ');
        } else {
            char32_t buffer[2];
            append_utf8(out, shown_as(all[i], buffer));
            base_shown = true;
        }
        shown = (end > last ? last : end) - scroll;
    }
    if (right_mark) {
        out.append(usable - 1 - shown, ' ');
        out += '>';
        shown = usable;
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

std::string draw(const terminal_strings& terminal, std::size_t width, std::size_t height, bool one_row,
                 std::u32string_view prompt, std::u32string_view text, std::size_t cursor, drawn& state) {
    if (width == 0) width = 80;
    if (height == 0) height = 24;
    if (one_row || terminal.up.empty() || terminal.clear_down.empty())
        return draw_one_row(terminal, width, prompt, text, cursor, state);

    const layout now = lay_out(width, prompt, text, cursor);
    std::string out;
    pen p{out, terminal, width, height, state};
    if (!state.valid || state.one_row || state.stale || state.width != width) {
        // From the prompt's row, or the row where the cursor stands.
        if (state.valid && !state.one_row)
            for (std::size_t r = state.cursor_row; r > 0; --r) out += terminal.up;
        out += '\r';
        out += terminal.clear_down;
        state = drawn{};
        state.valid = true;
        state.width = width;
    }
    // Above the rows the screen shows, or below them on a row shown before
    // (or more than a window below): the window's rows are written over
    // with the line's rows from the cursor's (up to it), rather than
    // scrolling the rows between by into the scrollback once more. The
    // screen is not cleared from its top, which some terminals (tmux) keep
    // in the scrollback.
    const bool above = now.cursor_row < state.top;
    const bool far_below = now.cursor_row >= state.top + height &&
                           (now.cursor_row <= state.deepest || now.cursor_row >= state.top + 2 * height);
    if (above || far_below) {
        for (std::size_t r = state.cursor_row; r > state.top; --r) out += terminal.up;
        out += '\r';
        state.rows.clear();
        state.row_cells.clear();
        state.top = state.cursor_row = above ? now.cursor_row : now.cursor_row + 1 - height;
        if (state.cursor_row > state.deepest) state.deepest = state.cursor_row;
        state.cursor_col = 0;
    }
    const bool repaint = above || far_below;
    // The rows from the first the screen shows to the cursor's, and on to
    // the line's end as far as the window reaches.
    std::size_t last = state.top + height - 1;
    if (last > now.rows.size() - 1) last = now.rows.size() - 1;
    if (last < now.cursor_row) last = now.cursor_row;
    const std::size_t drawn_rows = state.rows.size();
    for (std::size_t r = state.top; r <= last; ++r) {
        const bool known = r < drawn_rows;
        if (known && state.rows[r] == now.rows[r]) continue;
        if (!known && !repaint && now.rows[r].empty() && r != now.cursor_row) continue;
        const std::size_t old_cells = known ? state.row_cells[r] : repaint ? width : 0;
        p.write_from(now, r, known ? first_change(now, r, state.rows[r]) : 0, old_cells);
    }
    if (repaint && last + 1 < state.top + height) {
        p.move(now, last, now.cells[last]);
        out += terminal.clear_down;
    }
    // Rows of the line before that the line no longer reaches.
    if (drawn_rows > now.rows.size()) {
        p.move(now, now.rows.size() - 1, now.cells.back());
        out += terminal.clear_down;
    }
    p.move(now, now.cursor_row, now.cursor_col);
    state.rows.assign(now.rows.begin(), now.rows.begin() + static_cast<std::ptrdiff_t>(last + 1));
    state.row_cells.assign(now.cells.begin(), now.cells.begin() + static_cast<std::ptrdiff_t>(last + 1));
    state.cursor_cell = state.cursor_row * width + state.cursor_col;
    state.end_row = now.rows.size() - 1;
    state.end_col = now.cells.back();
    return out;
}

void window_resized(drawn& state, std::size_t width) {
    if (!state.valid || state.one_row || width == 0) {
        state.cursor_row = 0;
        state.valid = state.valid && !state.one_row;
        state.stale = state.valid;
        return;
    }
    state.cursor_row = state.cursor_cell / width;
    state.stale = true;  // everything is drawn again
}

}  // namespace quadratic::console
