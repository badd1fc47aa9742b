// The line editor's parts: characters as the user sees them, the edits of
// the keys on them, the kill ring, undo and the history's searches (the
// drawing is checked through the editor, console_editor_test.cpp).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "edit.hpp"
#include "history.hpp"
#include "kills.hpp"
#include "text.hpp"

namespace {

using namespace quadratic::console;

std::string utf8(std::u32string_view s) {
    std::string out;
    append_utf8(out, s);
    return out;
}

// Every character boundary of `text`, walked forwards and backwards (a walk
// that does not move on stops after as many steps as code points).
std::vector<std::size_t> forwards(std::u32string_view text) {
    std::vector<std::size_t> at{0};
    for (std::size_t i = 0; i < text.size() && at.size() <= text.size();) at.push_back(i = next_character(text, i));
    return at;
}
std::vector<std::size_t> backwards(std::u32string_view text) {
    std::vector<std::size_t> at{text.size()};
    for (std::size_t i = text.size(); i > 0 && at.size() <= text.size();)
        at.insert(at.begin(), i = previous_character(text, i));
    return at;
}

TEST(Characters, ClustersOfSeveralCodePoints) {
    struct {
        std::u32string text;
        std::vector<std::size_t> boundaries;
    } const cases[] = {
        {U"ab", {0, 1, 2}},
        {U"e\u0301x", {0, 2, 3}},                                         // a combining accent
        {U"a\U0001F468\u200D\U0001F469\u200D\U0001F467b", {0, 1, 6, 7}},  // a family joined by U+200D
        {U"\U0001F1FA\U0001F1E6\U0001F1FA\U0001F1E6", {0, 2, 4}},         // two flags
        {U"\U0001F1FA\U0001F1E6\U0001F1FA", {0, 2, 3}},                   // a flag and a lone indicator
        {U"\u2764\uFE0Fx", {0, 2, 3}},                                    // a variation selector
        {U"\r\n", {0, 2}},
        {U"\u0301a", {0, 1, 2}},  // a mark with no base stands alone
        {U"", {0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(utf8(c.text));
        EXPECT_EQ(forwards(c.text), c.boundaries);
        EXPECT_EQ(backwards(c.text), c.boundaries);
        for (std::size_t i = 0; i <= c.text.size(); ++i) {
            const bool boundary = std::find(c.boundaries.begin(), c.boundaries.end(), i) != c.boundaries.end();
            EXPECT_EQ(is_character_boundary(c.text, i), boundary) << i;
        }
    }
}

TEST(Characters, CellsOfCodePoints) {
    struct {
        char32_t c;
        int cells;
    } const cases[] = {
        {U'a', 1},   {U'ж', 1},   {U'√', 1},   {U'中', 2},   {0x1F468, 2}, {0xFF21, 2}, {0x0301, 0}, {0x200D, 0},
        {0xFE0F, 0}, {0xFEFF, 0}, {0x1160, 0}, {0x1F1FA, 1}, {0x01, 2},    {0x7F, 2},   {0x85, 1},   {U' ', 1},
    };
    for (const auto& c : cases) EXPECT_EQ(cells_of(c.c), c.cells) << std::hex << static_cast<unsigned>(c.c);
    char32_t buffer[2];
    EXPECT_EQ(shown_as(0x01, buffer), U"^A");
    EXPECT_EQ(shown_as(0x7F, buffer), U"^?");
    EXPECT_EQ(shown_as(0x00, buffer), U"^@");
    EXPECT_EQ(shown_as(0x85, buffer), U"\uFFFD");
    EXPECT_EQ(shown_as(U'ж', buffer), U"ж");
}

line at(std::u32string text, std::size_t cursor) { return line{std::move(text), cursor}; }

TEST(Edits, WholeCharacters) {
    const std::u32string accent = U"1 e\u0301";  // "1 é" with a combining accent
    line l = at(accent, accent.size());
    move_left(l);
    EXPECT_EQ(l.cursor, 2u);
    move_right(l);
    EXPECT_EQ(l.cursor, 4u);
    EXPECT_EQ(delete_before(l), U"e\u0301");
    EXPECT_EQ(l.text, U"1 ");

    const std::u32string family = U"x\U0001F468\u200D\U0001F469\u200D\U0001F467";
    l = at(family, 1);
    EXPECT_EQ(delete_under(l), family.substr(1));
    EXPECT_EQ(l.text, U"x");
}

TEST(Edits, Transposes) {
    struct {
        std::u32string text;
        std::size_t cursor;
        bool words;
        std::u32string want;
        std::size_t want_cursor;
        bool changed;
    } const cases[] = {
        {U"abc", 0, false, U"abc", 0, false},  // at the start: nothing
        {U"abc", 1, false, U"bac", 2, true},
        {U"abc", 3, false, U"acb", 3, true},  // at the end: the two before
        {U"a", 1, false, U"a", 1, false},
        {U"ae\u0301", 3, false, U"e\u0301a", 3, true},
        {U"e\u0301\U0001F1FA\U0001F1E6", 2, false, U"\U0001F1FA\U0001F1E6e\u0301", 4, true},
        {U"1 6 -5 y", 3, true, U"1 -5 6 y", 6, true},
        {U"1 -5 6", 6, true, U"1 6 -5", 6, true},   // at the end: the last two
        {U"1 -5 6", 0, true, U"1 -5 6", 0, false},  // no word before the cursor
        {U"one", 1, true, U"one", 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(utf8(c.text) + " at " + std::to_string(c.cursor));
        line l = at(c.text, c.cursor);
        EXPECT_EQ(c.words ? transpose_words(l) : transpose_characters(l), c.changed);
        EXPECT_EQ(utf8(l.text), utf8(c.want));
        EXPECT_EQ(l.cursor, c.want_cursor);
    }
}

TEST(Edits, KillsAndBlanks) {
    line l = at(U"1 -5.5 6 abc", 12);
    EXPECT_EQ(kill_field_before(l), U"abc");
    EXPECT_EQ(kill_field_before(l), U"6 ");
    EXPECT_EQ(kill_word_before(l), U"-5.5 ");
    l = at(U"1 -5 6", 0);
    EXPECT_EQ(kill_word_after(l), U"1");
    EXPECT_EQ(kill_word_after(l), U" -5");
    l = at(U"1   -5", 2);
    delete_blanks_around(l);
    EXPECT_EQ(l.text, U"1-5");
    EXPECT_EQ(l.cursor, 1u);
    l = at(U"ab cd", 3);
    EXPECT_EQ(kill_to_start(l), U"ab ");
    EXPECT_EQ(l.cursor, 0u);
    EXPECT_EQ(kill_to_end(l), U"cd");
}

TEST(Edits, CharacterSearchAndMark) {
    line l = at(U"1 -5 6 -7", 0);
    EXPECT_TRUE(search_character(l, U'-', true));
    EXPECT_EQ(l.cursor, 2u);
    EXPECT_TRUE(search_character(l, U'-', true));  // the next one, not the one under the cursor
    EXPECT_EQ(l.cursor, 7u);
    EXPECT_FALSE(search_character(l, U'-', true));
    EXPECT_EQ(l.cursor, 7u);
    EXPECT_TRUE(search_character(l, U'-', false));
    EXPECT_EQ(l.cursor, 2u);
    EXPECT_FALSE(search_character(l, U'z', false));
    // an accent is not a character of its own to land on
    l = at(U"xe\u0301y", 0);
    EXPECT_FALSE(search_character(l, U'\u0301', true));

    l = at(U"abcdef", 1);
    EXPECT_FALSE(exchange_point_and_mark(l));
    set_mark(l);
    l.cursor = 5;
    EXPECT_TRUE(exchange_point_and_mark(l));
    EXPECT_EQ(l.cursor, 1u);
    EXPECT_EQ(l.mark, 5u);
    erase(l, 0, 4);  // the mark moves with the text after it
    EXPECT_EQ(l.mark, 1u);
}

TEST(KillRing, JoinsAndCycles) {
    kill_ring ring;
    EXPECT_EQ(yank(ring), nullptr);
    keep_kill(ring, U"a", false, false);
    keep_kill(ring, U"b", false, false);
    keep_kill(ring, U"c", true, false);  // after b: one kill "bc"
    keep_kill(ring, U"<", true, true);   // backwards: before it
    keep_kill(ring, U"", false, false);  // nothing killed: nothing kept
    ASSERT_NE(yank(ring), nullptr);
    EXPECT_EQ(*yank(ring), U"<bc");
    EXPECT_EQ(*yank_earlier(ring), U"a");
    EXPECT_EQ(*yank_earlier(ring), U"<bc");  // around again
    EXPECT_EQ(*yank(ring), U"<bc");
}

TEST(Undo, StepsKeepOnlyWhatChanged) {
    undo_list undo;
    line l;
    note_typing(undo, 0, U"1");
    note_typing(undo, 1, U"2");  // the same run
    l.text = U"12";
    l.cursor = 2;
    note_edit(undo, l.text, 2, U"1");
    l.text = U"1";
    l.cursor = 1;
    note_typing(undo, 1, U"34");
    l.text = U"134";
    l.cursor = 3;
    ASSERT_EQ(undo.steps.size(), 3u);
    EXPECT_EQ(undo.steps[1].removed, U"2");  // not the line
    EXPECT_EQ(undo.steps[1].inserted, U"");
    ASSERT_TRUE(undo_edit(undo, l));
    EXPECT_EQ(l.text, U"1");  // the run "34" at once
    ASSERT_TRUE(undo_edit(undo, l));
    EXPECT_EQ(l.text, U"12");
    EXPECT_EQ(l.cursor, 2u);
    ASSERT_TRUE(undo_edit(undo, l));
    EXPECT_EQ(l.text, U"");
    EXPECT_FALSE(undo_edit(undo, l));

    undo = undo_list{};
    l = at(U"start", 5);
    note_edit(undo, l.text, 5, U"stAArt");
    note_edit(undo, U"stAArt", 2, U"again");
    l.text = U"again";
    EXPECT_TRUE(revert(undo, l));
    EXPECT_EQ(l.text, U"start");
    EXPECT_EQ(l.cursor, 5u);
    EXPECT_FALSE(undo_edit(undo, l));
}

TEST(History, ChangesKeptAndSearches) {
    history h;
    for (const char32_t* t : {U"1 -5 6 ra", U"1 2 1 rb", U"", U"1 2 1 rb", U"1 0 -1 rc"}) enter_line(h, t);
    ASSERT_EQ(h.lines.size(), 3u);  // empty and repeated lines not kept
    EXPECT_EQ(h.at, 3u);
    line l = at(U"new", 3);
    go_to_line(h, l, 1);
    EXPECT_EQ(l.text, U"1 2 1 rb");
    l.text = U"1 2 1 rB";
    go_to_line(h, l, 3);
    EXPECT_EQ(l.text, U"new");
    go_to_line(h, l, 1);
    EXPECT_EQ(l.text, U"1 2 1 rB");
    EXPECT_EQ(original_text(h), U"1 2 1 rb");

    found where{3, 0};
    h.at = 3;
    EXPECT_TRUE(search(h, U"", U"r", false, false, where));
    EXPECT_EQ(where.index, 2u);
    EXPECT_EQ(where.at, 7u);
    EXPECT_TRUE(search(h, U"", U"r", false, true, where));  // again: an older one
    EXPECT_EQ(where.index, 1u);                             // the changed text is searched
    EXPECT_TRUE(search(h, U"", U"r", true, true, where));   // then forwards
    EXPECT_EQ(where.index, 2u);
    where = {3, 0};
    EXPECT_FALSE(search(h, U"", U"zz", false, false, where));
    where = {2, 0};
    EXPECT_TRUE(search(h, U"1 -5 6 -5", U"-5", true, true, where));
    EXPECT_EQ(where.index, 3u);  // the line being edited, as it stands
    EXPECT_EQ(where.at, 2u);

    EXPECT_EQ(last_field(U"1 -5 6 y  "), U"y");
    EXPECT_EQ(last_field(U"   "), U"");
}

}  // namespace
