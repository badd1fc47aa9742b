// The line editor driven in-process: keys given as the bytes a terminal
// sends, the line, the cursor, the kill ring and the history read back, and
// what it writes shown by a small model of a terminal.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "editor.hpp"
#include "text.hpp"

namespace {

using namespace quadratic::console;

std::string utf8(std::u32string_view s) {
    std::string out;
    append_utf8(out, s);
    return out;
}

std::u32string utf32(std::string_view s) {
    decoder d;
    d.at_start = false;
    give(d, s);
    std::u32string out;
    key k;
    d.literal = true;
    while (next_key(d, k)) {
        out += k.c;
        d.literal = true;
    }
    return out;
}

// Keys written as text: <C-a> is Ctrl-A, <M-d> Alt-D (Esc d), <Left> and the
// like the sequences xterm sends; anything else is typed as it is.
std::string keys(std::string_view text) {
    struct named {
        std::string_view name, bytes;
    };
    static const named names[] = {
        {"Left", "\x1b[D"},
        {"Right", "\x1b[C"},
        {"Up", "\x1b[A"},
        {"Down", "\x1b[B"},
        {"Home", "\x1b[H"},
        {"End", "\x1b[F"},
        {"Del", "\x1b[3~"},
        {"S-Del", "\x1b[3;2~"},
        {"C-Del", "\x1b[3;5~"},
        {"M-Del", "\x1b[3;3~"},
        {"BS", "\x7f"},
        {"C-BS", "\x1b[127;5u"},
        {"M-BS", "\x1b\x7f"},
        {"C-Left", "\x1b[1;5D"},
        {"C-Right", "\x1b[1;5C"},
        {"M-Left", "\x1b[1;3D"},
        {"M-Right", "\x1b[1;3C"},
        {"Esc-Left", "\x1b\x1b[D"},
        {"Esc-Right", "\x1b\x1b[C"},
        {"Enter", "\r"},
        {"Tab", "\t"},
        {"C-Space", std::string_view("\0", 1)},
        {"M-Space", "\x1b "},
        {"Ins", "\x1b[2~"},
        {"PgUp", "\x1b[5~"},
        {"PgDn", "\x1b[6~"},
        {"F1", "\x1bOP"},
        {"F5", "\x1b[15~"},
        {"kitty-C-c", "\x1b[99;5u"},
        {"mok-C-c", "\x1b[27;5;99~"},
    };
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] == '<') {
            const std::size_t close = text.find('>', i + 2);
            const std::string_view name = text.substr(i + 1, close - i - 1);
            bool found = false;
            for (const named& n : names)
                if (n.name == name) {
                    out += n.bytes;
                    found = true;
                }
            if (!found) {
                // <C-x>, <M-x>, <M-C-x>; <M->> and <M-<> too.
                std::string_view rest = name;
                std::size_t end = close;
                if (rest == "M-" && text[close + 1] == '>') {
                    rest = "M->";
                    ++end;
                }
                std::string prefix;
                if (rest.starts_with("M-")) {
                    prefix = "\x1b";
                    rest.remove_prefix(2);
                }
                char c = rest.back();
                if (rest.starts_with("C-")) c = static_cast<char>(c == '?' ? 0x7F : (c & 0x1F));
                out += prefix;
                out += c;
                i = end + 1;
                continue;
            }
            i = close + 1;
            continue;
        }
        out += text[i++];
    }
    return out;
}

// A terminal as the ANSI strings below drive it: a grid of cells, a cursor,
// a row filled to the margin moving on with the next character, rows
// scrolled off the top counted.
terminal_strings ansi() { return {"\x1b[A", "\x1b[J", "\x1b[K", "\x1b[H\x1b[2J", true}; }

struct terminal_model {
    std::size_t width, height;
    std::vector<std::vector<std::u32string>> cells;
    std::size_t row = 0, col = 0;
    bool pending_wrap = false;
    std::size_t scrolled = 0;

    terminal_model(std::size_t w, std::size_t h) : width(w), height(h), cells(h, std::vector<std::u32string>(w)) {}

    static int width_of(char32_t c) {
        if ((c >= 0x300 && c <= 0x36F) || (c >= 0x200B && c <= 0x200F) || (c >= 0xFE00 && c <= 0xFE0F) ||
            (c >= 0x20D0 && c <= 0x20FF))
            return 0;
        if ((c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) || (c >= 0xAC00 && c <= 0xD7A3) ||
            (c >= 0xFF00 && c <= 0xFF60) || (c >= 0x1F300 && c <= 0x1F64F) || (c >= 0x1F900 && c <= 0x1F9FF))
            return 2;
        return 1;
    }
    void down() {
        if (row + 1 < height) {
            ++row;
            return;
        }
        cells.erase(cells.begin());
        cells.emplace_back(width);
        ++scrolled;
    }
    void put(char32_t c, char32_t before) {
        int w = width_of(c);
        if (before == 0x200D && w == 2) w = 0;  // a pictograph joined to the one before
        if (w == 0) {
            std::size_t at = pending_wrap ? width - 1 : col;
            if (at > 0 && !pending_wrap) --at;
            while (at > 0 && cells[row][at].empty()) --at;
            cells[row][at] += c;
            return;
        }
        if (pending_wrap || col + static_cast<std::size_t>(w) > width) {
            if (!pending_wrap)
                for (std::size_t i = col; i < width; ++i) cells[row][i] = U" ";
            down();
            col = 0;
            pending_wrap = false;
        }
        cells[row][col] = std::u32string(1, c);
        if (w == 2) cells[row][col + 1].clear();
        col += static_cast<std::size_t>(w);
        if (col >= width) {
            col = width - 1;
            pending_wrap = true;
        }
    }
    void clear_right() {
        for (std::size_t i = col; i < width; ++i) cells[row][i] = U"";
    }
    void write(std::string_view bytes) {
        const std::u32string text = utf32(bytes);
        char32_t before = 0;
        for (std::size_t i = 0; i < text.size(); ++i) {
            const char32_t c = text[i];
            if (c == U'\x1b') {
                std::size_t j = i + 1;
                if (j < text.size() && text[j] == U'[') ++j;
                std::size_t n = 0;
                bool has_n = false;
                while (j < text.size() && text[j] >= U'0' && text[j] <= U'9') {
                    n = n * 10 + (text[j++] - U'0');
                    has_n = true;
                }
                const char32_t final = text[j];
                i = j;
                if (!has_n) n = 1;
                pending_wrap = false;
                switch (final) {
                    case U'A':
                        row = row >= n ? row - n : 0;
                        break;
                    case U'B':
                        row = std::min(row + n, height - 1);
                        break;
                    case U'C':
                        col = std::min(col + n, width - 1);
                        break;
                    case U'D':
                        col = col >= n ? col - n : 0;
                        break;
                    case U'K':
                        clear_right();
                        break;
                    case U'J':
                        // Cleared from the top left corner: tmux keeps the
                        // screen in its scrollback.
                        if (!(has_n && n == 2) && row == 0 && col == 0) scrolled += height;
                        if (has_n && n == 2) {
                            for (auto& r : cells) std::fill(r.begin(), r.end(), U"");
                        } else {
                            clear_right();
                            for (std::size_t r = row + 1; r < height; ++r)
                                std::fill(cells[r].begin(), cells[r].end(), U"");
                        }
                        break;
                    case U'H':
                        row = col = 0;
                        break;
                    default:
                        ADD_FAILURE() << "a sequence the model does not know";
                }
                before = 0;
                continue;
            }
            if (c == U'\r') {
                col = 0;
                pending_wrap = false;
            } else if (c == U'\b') {
                if (!pending_wrap && col > 0) --col;
                pending_wrap = false;
            } else if (c == U'\n') {
                down();
                col = 0;
                pending_wrap = false;
            } else {
                put(c, before);
            }
            before = c;
        }
    }
    // The rows as text, blanks at their ends and empty rows at the end left
    // out; the cursor as "█" in its place when `with_cursor`.
    std::string text(bool with_cursor = true) const {
        std::vector<std::string> rows;
        for (std::size_t r = 0; r < height; ++r) {
            std::string s;
            for (std::size_t c = 0; c < width; ++c) {
                if (with_cursor && r == row && c == col) {
                    s += "█";
                    continue;
                }
                if (cells[r][c].empty() && c > 0 && !cells[r][c - 1].empty() &&
                    terminal_model::width_of(cells[r][c - 1][0]) == 2)
                    continue;
                s += cells[r][c].empty() ? std::string(" ") : utf8(cells[r][c]);
            }
            while (!s.empty() && s.back() == ' ') s.pop_back();
            rows.push_back(s);
        }
        while (!rows.empty() && rows.back().empty()) rows.pop_back();
        std::string out;
        for (const auto& r : rows) out += r + "\n";
        return out;
    }
};

// What the editor did with some keys.
struct pressed {
    std::vector<std::u32string> entered;
    editor_event last = editor_event::need_input;
    std::string out;
};

pressed press(editor& e, std::string_view bytes) {
    pressed p;
    give(e.keys, bytes);
    for (;;) {
        p.last = run(e, p.out);
        if (p.last != editor_event::entered) break;
        p.entered.push_back(e.l.text);
    }
    return p;
}

editor with_history(std::initializer_list<const char32_t*> lines, window size = {80, 24}) {
    editor e;
    e.terminal = ansi();
    e.size = size;
    for (const char32_t* l : lines) enter_line(e.lines, l);
    return e;
}

// The line with its cursor as "|".
std::string shown(const editor& e) {
    std::u32string s = e.l.text;
    s.insert(std::min(e.l.cursor, s.size()), 1, U'|');
    return utf8(s);
}

struct key_row {
    const char* keys;
    std::initializer_list<const char32_t*> history;
    const char* line;  // the cursor as "|"
};

// Every binding, each row from an empty new line after the history given.
TEST(Editor, EveryBinding) {
    const key_row rows[] = {
        // typing, moves by a character
        {"1 -5 6", {}, "1 -5 6|"},
        {"1 -5 6<Left><Left>", {}, "1 -5| 6"},
        {"1 -5 6<C-b><C-b><C-f>", {}, "1 -5 |6"},
        {"12<Left><Left><Left><Right>", {}, "1|2"},
        {"ab<Home>", {}, "|ab"},
        {"ab<C-a><End>", {}, "ab|"},
        {"ab<C-a>", {}, "|ab"},
        {"ab<Home><C-e>", {}, "ab|"},
        // words
        {"1 -5.5 6<C-Left>", {}, "1 -5.5 |6"},
        {"1 -5.5 6<C-Left><C-Left>", {}, "1 |-5.5 6"},
        {"1 -5.5 6<M-Left><M-b>", {}, "1 |-5.5 6"},
        {"1 -5.5 6<Esc-Left>", {}, "1 -5.5 |6"},
        {"1 -5.5 6<Home><C-Right>", {}, "1| -5.5 6"},
        {"1 -5.5 6<Home><M-f><M-Right>", {}, "1 -5.5| 6"},
        {"1 -5.5 6<Home><Esc-Right>", {}, "1| -5.5 6"},
        // deletions
        {"1 -5 6<BS>", {}, "1 -5 |"},
        {"1 -5 6<C-h>", {}, "1 -5 |"},
        {"1 -5 6<Home><Del>", {}, "| -5 6"},
        {"1 -5 6<Home><S-Del>", {}, "| -5 6"},
        {"1 -5 6<Home><C-d>", {}, "| -5 6"},
        {"1 -5 6<Home><C-Del>", {}, "| -5 6"},
        {"1 -5 6<Home><M-Del><M-Del>", {}, "| 6"},
        {"1 -5 6<Home><M-d><M-d>", {}, "| 6"},
        {"1 -5 abc<C-w>", {}, "1 -5 |"},
        {"1 -5 x-y<M-BS>", {}, "1 -5 |"},
        {"1 -5 6<C-BS><C-BS>", {}, "1 |"},
        {"1 -5 6<Left><C-u>", {}, "|6"},
        {"1 -5 6<C-a><C-f><C-k>", {}, "1|"},
        {"1   -5<Left><Left><Left><M-\\>", {}, "1|-5"},
        // kills put back
        {"1 -5 6<C-w><C-w><C-y>", {}, "1 -5 6|"},
        {"a b<C-w><C-w>c<C-w><C-y><M-y>", {}, "a b|"},
        {"a b<C-w>c<C-w><C-y><M-y><M-y>", {}, "a c|"},
        {"ab<M-y>", {}, "ab|"},  // Alt-Y not after Ctrl-Y: nothing
        {"ab<C-w>x<M-y>", {}, "x|"},
        // transposes
        {"12<C-t>", {}, "21|"},
        {"123<Left><C-t>", {}, "132|"},
        {"1 6 -5<M-t>", {}, "1 -5 6|"},
        // case of a word
        {"abc def<Home><M-u>", {}, "ABC| def"},
        {"ABC DEF<Home><M-f><M-l>", {}, "ABC def|"},
        {"hELLO wORLD<Home><M-c><M-c>", {}, "Hello World|"},
        {"жук<Home><M-u>", {}, "ЖУК|"},
        // the last field of earlier lines
        {"<M-.>", {U"1 -5 6 y", U"1 2 1 z"}, "z|"},
        {"<M-.><M-.>", {U"1 -5 6 y", U"1 2 1 z"}, "y|"},
        {"<M-_><M-_><M-_>", {U"1 -5 6 y", U"1 2 1 z"}, "y|"},  // none older: stays
        {"<M-.><M-.>", {U"1 -5 6 y", U"  "}, "y|"},
        {"a <M-.>b<M-.>", {U"1 -5 6 y", U"1 2 1 z"}, "a zbz|"},
        // undo and revert
        {"12 34<C-w><C-_>", {}, "12 34|"},
        {"12 34<C-w><C-_><C-_>", {}, "|"},
        {"12<BS>3<C-x><C-u>", {}, "1|"},
        {"12<Left><C-_>", {}, "|"},
        {"ab<C-u>cd<M-r>", {}, "|"},
        {"<Up>x<M-r>", {U"1 2 1"}, "1 2 1|"},
        {"<Up><BS><BS><M-r><C-_>", {U"1 2 1"}, "1 2 1|"},
        // searches
        {"<C-r>-5", {U"1 -5 6", U"1 2 1"}, "1 |-5 6"},
        {"<C-r>1", {U"1 -5 6", U"1 2 1"}, "1 2 |1"},
        {"<C-r>1<C-r>", {U"1 -5 6", U"1 2 1"}, "|1 2 1"},
        {"<C-r>1<C-r><C-r>", {U"1 -5 6", U"1 2 1"}, "|1 -5 6"},
        {"<C-r>1<C-r><C-r><C-r>", {U"1 -5 6", U"1 2 1"}, "|1 -5 6"},  // no more: stays
        {"<C-r>1<C-r><C-r><C-s>", {U"1 -5 6", U"1 2 1"}, "|1 2 1"},
        {"ab<C-r>zz<C-g>", {U"1 -5 6"}, "ab|"},
        {"ab<C-r>-5<C-g>", {U"1 -5 6"}, "ab|"},
        {"<C-r>-5<BS><BS>", {U"1 -5 6"}, "|"},
        {"<C-r>-5<Right>", {U"1 -5 6", U"1 2 1"}, "1 -|5 6"},  // Right leaves the search, then moves
        {"<C-r>-5<C-e>x", {U"1 -5 6", U"1 2 1"}, "1 -5 6x|"},
        {"<C-r>6<Up>", {U"1 -5 6 a", U"1 -5 6 b", U"1 2 1"}, "1 -5 6 a|"},
        {"<Up><Up><C-s>2", {U"1 -5 6", U"1 2 1"}, "1 |2 1"},
        {"<C-r>-5<Enter>", {U"1 -5 6"}, "|"},
        // a character
        {"1 -5 6 -7<Home><C-]>-", {}, "1 |-5 6 -7"},
        {"1 -5 6 -7<M-C-]>-", {}, "1 -5 6 |-7"},
        // the mark
        {"abcdef<Left><Left><C-Space><Home><C-x><C-x>", {}, "abcd|ef"},
        {"abcdef<Left><M-Space><Home><C-x><C-x><C-x><C-x>", {}, "|abcdef"},
        // the history
        {"<Up>", {U"1 -5 6", U"1 2 1"}, "1 2 1|"},
        {"<C-p><C-p>", {U"1 -5 6", U"1 2 1"}, "1 -5 6|"},
        {"<C-p><C-p><C-n>", {U"1 -5 6", U"1 2 1"}, "1 2 1|"},
        {"<Up><Up><Down>", {U"1 -5 6", U"1 2 1"}, "1 2 1|"},
        {"abc<Down>", {U"1 -5 6"}, "abc|"},  // the newest line: nothing
        {"abc<Up><Down>", {U"1 -5 6"}, "abc|"},
        {"abc<Up>x<Down><Up>", {U"1 -5 6"}, "1 -5 6x|"},  // changes kept
        {"<M-<>", {U"1 -5 6", U"1 2 1"}, "1 -5 6|"},
        {"ab<M-<><M->>", {U"1 -5 6", U"1 2 1"}, "ab|"},
        // put in as it is
        {"<C-v><C-a>", {}, "\x01|"},
        {"<C-q><Tab>x", {}, "\tx|"},
        {"<C-v>\x1b[D", {}, "\x1b[D|"},
        // clear the screen: the line stays
        {"ab<C-l>", {}, "ab|"},
        // Tab is a character
        {"2<Tab>-4", {}, "2\t-4|"},
        // rxvt's Shift-Delete, Shift-Home and Shift-End, and Esc [ [ with a
        // letter the Linux console does not send: no key after them is lost
        {"ab<Home>\x1b[3$x", {}, "x|b"},
        {"ab\x1b[7$x\x1b[8$y", {}, "xaby|"},
        {"ab\x1b[2$x", {}, "abx|"},
        {"ab\x1b[[xy\x1b[[Az", {}, "abxyz|"},
        // keys that do nothing
        {"ab<Ins><PgUp><PgDn><F1><F5><C-g><C-x>z", {}, "ab|"},
        // counts
        {"abcdef<M-3><C-b>", {}, "abc|def"},
        {"abcdef<M-1>2<C-b>", {}, "|abcdef"},
        {"<M-3>x", {}, "xxx|"},
        {"<M-1><M-0>-", {}, "----------|"},
        {"1 -5 6<M--><M-d>", {}, "1 -5 |"},
        {"1 -5 6<Home><M-2><M-d>", {}, "| 6"},
        {"1 -5 6<M--><C-b>", {}, "1 -5 6|"},
        {"1 -5 6<Home><M--><M-3><C-f>", {}, "|1 -5 6"},
        {"1 -5 6<M-2><C-w><C-y>", {}, "1 -5 6|"},
        {"1 -5 6<M-3><BS><C-_>", {}, "1 -5 6|"},
        // characters of several code points
        {"1\xef\xb8\x8f\xe2\x83\xa3 x<Home><M-d>", {}, "| x"},  // a keycap 1️⃣
        {"1\xef\xb8\x8f\xe2\x83\xa3 x<Home><Del>", {}, "| x"},
        {"\xf0\x9f\x91\xa8\xe2\x80\x8d\xf0\x9f\x91\xa9<BS>", {}, "|"},  // a family, joined
        {"\xf0\x9f\x87\xba\xf0\x9f\x87\xa6\xf0\x9f\x87\xba\xf0\x9f\x87\xa6<Left><BS>", {}, "|\U0001F1FA\U0001F1E6"},
        {"ae\xcc\x81<C-t>", {}, "e\u0301a|"},
        {"e\xcc\x81<Left><Right>x", {}, "e\u0301x|"},
    };
    for (const key_row& r : rows) {
        SCOPED_TRACE(std::string("keys ") + r.keys);
        editor e = with_history(r.history);
        const pressed p = press(e, keys(r.keys));
        EXPECT_EQ(shown(e), r.line);
    }
}

TEST(Editor, EnterCtrlOCtrlDAndCtrlC) {
    editor e = with_history({U"1 -5 6", U"1 2 1", U"1 0 -1"});
    pressed p = press(e, keys("<Up><Up><Up><C-o>"));
    ASSERT_EQ(p.entered.size(), 1u);
    EXPECT_EQ(p.entered[0], U"1 -5 6");
    EXPECT_EQ(shown(e), "1 2 1|");  // the next line of the history
    p = press(e, keys("<C-o>"));
    EXPECT_EQ(shown(e), "1 0 -1|");
    e = with_history({U"1 -5 6", U"1 2 1"});
    p = press(e, keys("<Up><C-o>"));  // the newest: a new line after it
    ASSERT_EQ(p.entered.size(), 1u);
    EXPECT_EQ(shown(e), "|");
    p = press(e, keys("ab<C-o>"));  // a new line: as Enter
    EXPECT_EQ(shown(e), "|");
    EXPECT_EQ(e.lines.lines.back(), U"ab");

    e = with_history({});
    p = press(e, keys("1 -5 6<Enter>1 2 1\r\n\r\nab"));  // CR LF once each; an empty line between
    ASSERT_EQ(p.entered.size(), 3u);
    EXPECT_EQ(p.entered[2], U"");
    EXPECT_EQ(shown(e), "ab|");
    EXPECT_EQ(e.lines.lines.size(), 2u);
    p = press(e, keys("<C-d>"));  // a character under the cursor: nothing
    EXPECT_EQ(p.last, editor_event::need_input);
    p = press(e, keys("<C-u><C-d>"));
    EXPECT_EQ(p.last, editor_event::end_of_input);

    for (const char* k : {"<kitty-C-c>", "<mok-C-c>"}) {
        editor f = with_history({});
        EXPECT_EQ(press(f, keys(std::string("ab") + k + "cd")).last, editor_event::interrupt) << k;
    }
}

TEST(Editor, KillRingAndHistoryReadBack) {
    editor e = with_history({});
    press(e, keys("1 -5 6<C-w><C-w>x<C-u>"));
    ASSERT_EQ(e.kills.kills.size(), 2u);
    EXPECT_EQ(e.kills.kills[0], U"-5 6");  // two Ctrl-W one after another: one kill
    EXPECT_EQ(e.kills.kills[1], U"1 x");
    press(e, keys("<C-y><Enter>a b<Enter><Enter>a b<Enter>"));
    EXPECT_EQ(e.lines.lines, (std::vector<std::u32string>{U"1 x", U"a b"}));
}

// A key split over two reads is one key.
TEST(Editor, KeysSplitOverReads) {
    editor e = with_history({U"1 -5 6"});
    const std::string all = keys("ж<Up><C-Left>\xf0\x9f\x91\xa8<M-d>");
    for (std::size_t i = 0; i < all.size(); ++i) press(e, all.substr(i, 1));
    EXPECT_EQ(shown(e), "1 -5 \U0001F468|");
}

struct draw_row {
    const char* keys;
    std::initializer_list<const char32_t*> history;
    window size;
    bool dumb;
    const char* screen;    // the rows as the model shows them
    std::size_t row, col;  // the cursor
};

// What the screen shows after the keys, each row a fresh editor at the top
// of an empty window.
TEST(Editor, Drawing) {
    const std::string long_line(60, 'x');
    const draw_row rows[] = {
        {"abcdefghijkl", {}, {10, 5}, false, ": abcdefgh\nijkl\n", 1, 4},
        {"abcdefghijkl<Home>", {}, {10, 5}, false, ": abcdefgh\nijkl\n", 0, 2},
        {"abcdefghijkl<Home>1", {}, {10, 5}, false, ": 1abcdefg\nhijkl\n", 0, 3},
        {"abcdefghijkl<C-a><C-k>", {}, {10, 5}, false, ":\n", 0, 2},
        {"abcdefghijkl<BS><BS><BS><BS><BS>", {}, {10, 5}, false, ": abcdefg\n", 0, 9},
        {"abcdefgh", {}, {10, 5}, false, ": abcdefgh\n", 1, 0},  // at the margin: the cursor on the next row
        {"abcdefgh<Left>", {}, {10, 5}, false, ": abcdefgh\n", 0, 9},
        {"abcdefgh<Left><Right>", {}, {10, 5}, false, ": abcdefgh\n", 1, 0},
        {"abcdefg\xe4\xb8\xad", {}, {10, 5}, false, ": abcdefg\n\xe4\xb8\xad\n", 1, 2},  // wide: to the next row
        {"a\xf0\x9f\x91\xa8\xe2\x80\x8d\xf0\x9f\x91\xa9\xe2\x80\x8d\xf0\x9f\x91\xa7"
         "b",
         {},
         {20, 5},
         false,
         ": a\xf0\x9f\x91\xa8\xe2\x80\x8d\xf0\x9f\x91\xa9\xe2\x80\x8d\xf0\x9f\x91\xa7"
         "b\n",
         0,
         6},
        {"a\xf0\x9f\x91\xa8\xe2\x80\x8d\xf0\x9f\x91\xa9"
         "b<Left><Left>",
         {},
         {20, 5},
         false,
         ": a\xf0\x9f\x91\xa8\xe2\x80\x8d\xf0\x9f\x91\xa9"
         "b\n",
         0,
         3},
        {"<C-r>-5", {U"1 -5 6"}, {40, 5}, false, "(reverse-i-search)`-5': 1 -5 6\n", 0, 26},
        {"<C-r>-5<C-g>", {U"1 -5 6"}, {40, 5}, false, ":\n", 0, 2},
        {"<M-3>", {}, {40, 5}, false, "(arg: 3)\n", 0, 9},
        // a sequence dropped, a paste's markers: the line is drawn all the same
        {"1 -5 6\x1b[I", {}, {40, 5}, false, ": 1 -5 6\n", 0, 8},
        {"\x1b[200~1 2 1\x1b[201~", {}, {40, 5}, false, ": 1 2 1\n", 0, 7},
        {"1 -5 6<Enter>", {}, {40, 5}, false, ": 1 -5 6\n:\n", 1, 2},
        // one row, scrolled sideways, "<" and ">" where the line goes on
        {"abc", {}, {10, 5}, true, ": abc\n", 0, 5},
        {"abcdefghijklmnop", {}, {10, 5}, true, "<jklmnop\n", 0, 8},
        {"<Up>", {U"abcdefghijklmnop"}, {10, 5}, true, "<nop\n", 0, 4},
        {"abcdefghijklmnop<Home>", {}, {10, 5}, true, ": abcdef>\n", 0, 2},
        {"abcdefg<Home><Right><Right><Right><Right><Right><Right>", {}, {10, 1}, false, ": abcdefg\n", 0, 8},  // at the
                                                                                                               // edge
        {"abcdefghijklmnop<Home><C-f><C-f><C-f><C-f><C-f><C-f>", {}, {10, 1}, false, "<defghij>\n", 0, 4},
        {"<C-v><C-a>bc", {}, {10, 5}, true, ": ^Abc\n", 0, 6},
    };
    for (const draw_row& r : rows) {
        SCOPED_TRACE(std::string("keys ") + r.keys);
        editor e = with_history(r.history, r.size);
        if (r.dumb) e.terminal = terminal_strings{};
        terminal_model screen(r.size.width, r.size.height);
        // Each key given on its own, as typed.
        const std::string all = keys(r.keys);
        for (std::size_t i = 0; i < all.size();) {
            std::size_t n = 1;
            if (all.compare(i, 6, "\x1b[200~") == 0) {
                n = all.find("\x1b[201~") + 6 - i;
            } else if (all[i] == '\x1b' && i + 1 < all.size()) {
                n = all[i + 1] == '[' || all[i + 1] == 'O' ? all.find_first_of("~ABCDFHIu", i + 2) - i + 1 : 2;
            }
            screen.write(press(e, all.substr(i, n)).out);
            i += n;
        }
        EXPECT_EQ(screen.text(false), r.screen);
        EXPECT_EQ(screen.row, r.row);
        EXPECT_EQ(screen.col, r.col);
    }
}

// A line taller than the window: the rows around the cursor are shown, and
// moving over it neither piles copies of it into the scrollback nor draws
// the prompt over another row.
TEST(Editor, LineTallerThanTheWindow) {
    editor e = with_history({}, {10, 4});
    terminal_model screen(10, 4);
    std::string letters;
    for (int i = 0; i < 60; ++i) letters += static_cast<char>('a' + i % 26);
    screen.write(press(e, letters).out);  // ": " and 60 letters: 7 rows, the last 4 shown
    const std::string end_rows = "cdefghijkl\nmnopqrstuv\nwxyzabcdef\ngh\n";
    EXPECT_EQ(screen.text(false), end_rows);
    const std::size_t scrolled = screen.scrolled;
    for (int i = 0; i < 10; ++i) screen.write(press(e, keys("<Left>")).out);
    EXPECT_EQ(screen.scrolled, scrolled);
    EXPECT_EQ(screen.text(false), end_rows);
    EXPECT_EQ(screen.row, 2u);
    EXPECT_EQ(screen.col, 2u);
    screen.write(press(e, keys("<Home>")).out);
    EXPECT_EQ(screen.scrolled, scrolled);
    EXPECT_EQ(screen.text(false), ": abcdefgh\nijklmnopqr\nstuvwxyzab\ncdefghijkl\n");
    EXPECT_EQ(screen.row, 0u);
    EXPECT_EQ(screen.col, 2u);
    screen.write(press(e, keys("<C-f><C-f>")).out);
    EXPECT_EQ(screen.text(false), ": abcdefgh\nijklmnopqr\nstuvwxyzab\ncdefghijkl\n");
    EXPECT_EQ(screen.col, 4u);
    screen.write(press(e, keys("<End>")).out);
    EXPECT_EQ(screen.text(false), end_rows);
    EXPECT_EQ(screen.row, 3u);
    EXPECT_EQ(screen.col, 2u);
    EXPECT_EQ(screen.scrolled, scrolled);  // rows shown before: not scrolled by again
    // Far away and back, on a line of 20 windows: the screen written over.
    screen.write(press(e, keys("<C-u>") + std::string(800, 'q')).out);
    const std::size_t long_scrolled = screen.scrolled;
    screen.write(press(e, keys("<Home>")).out);
    EXPECT_EQ(screen.text(false), ": qqqqqqqq\nqqqqqqqqqq\nqqqqqqqqqq\nqqqqqqqqqq\n");
    screen.write(press(e, keys("<End>")).out);
    EXPECT_EQ(screen.text(false), "qqqqqqqqqq\nqqqqqqqqqq\nqqqqqqqqqq\nqq\n");
    EXPECT_EQ(screen.row, 3u);
    EXPECT_EQ(screen.col, 2u);
    EXPECT_EQ(screen.scrolled, long_scrolled);
    screen.write(press(e, keys("<Enter>")).out);
    EXPECT_EQ(e.lines.lines.back().size(), 800u);
}

// What a key writes on a long line: its change, not the line.
TEST(Editor, RedrawsOnlyWhatChanged) {
    editor e = with_history({}, {80, 24});
    terminal_model screen(80, 24);
    const std::string line(10000, '7');
    screen.write(press(e, line).out);
    std::size_t most = 0;
    std::string k_most;
    for (const char* k : {"<Left>", "<Left>", "<C-b>", "<Right>", "8", "<BS>", "<End>", "9"}) {
        const pressed p = press(e, keys(k));
        if (p.out.size() > most) k_most = k + (" wrote " + p.out.substr(0, 200));
        most = std::max(most, p.out.size());
        screen.write(p.out);
    }
    EXPECT_LE(most, 100u) << k_most;
    EXPECT_EQ(screen.text(false).substr(screen.text(false).size() - 8), "777\n779\n");
}

// Every row of the table of bindings is reached (no earlier row takes its
// key), and the help text has a line for each command bound, with its keys.
TEST(Bindings, EveryRowReachedAndDescribed) {
    const std::string help = help_text();
    for (const binding& b : bindings()) {
        for (const char32_t c : {b.first, b.last}) {
            EXPECT_EQ(command_of(b.map, key{b.action, c}), b.what)
                << "a row for " << static_cast<unsigned>(c) << " of action " << static_cast<int>(b.action);
        }
        const std::string description(info(b.what).help);
        EXPECT_NE(help.find(": " + description + "\n"), std::string::npos) << description;
        EXPECT_EQ(help.find(": " + description + "\n"), help.rfind(": " + description + "\n")) << description;
    }
    EXPECT_NE(help.find("Ctrl-_, Ctrl-X Ctrl-U: undo the last edit\n"), std::string::npos) << help;
    EXPECT_NE(help.find("Alt-0-9, Alt--: a count"), std::string::npos) << help;
    // Keys bound to nothing at all.
    EXPECT_EQ(command_of(keymap::main, key{key_action::meta, U'z'}), command::nothing);
    EXPECT_EQ(command_of(keymap::ctrl_x, key{key_action::character, U'z'}), command::nothing);
}

// Undo keeps what changed, not the line: 250 deletions on a long line.
TEST(Editor, UndoKeepsEdits) {
    editor e = with_history({});
    press(e, std::string(20000, 'a'));
    for (int i = 0; i < 250; ++i) press(e, "\x7f");
    std::size_t kept = 0;
    for (const undo_step& s : e.undo.steps) kept += s.removed.size() + s.inserted.size();
    EXPECT_EQ(e.undo.steps.size(), 251u);
    EXPECT_LE(kept, 20000u + 250u);
    press(e, keys("<M-r>"));
    EXPECT_EQ(e.l.text, U"");
}

}  // namespace
