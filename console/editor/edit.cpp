// Edits of the line on whole characters.
#include "edit.hpp"

#include <utility>

#include "text.hpp"

namespace quadratic::console {

namespace {

// The mark stays within the line and on a character's boundary after an edit.
void keep_mark(line& l) {
    if (l.mark > l.text.size()) l.mark = l.text.size();
}

}  // namespace

void move_left(line& l) { l.cursor = previous_character(l.text, l.cursor); }
void move_right(line& l) { l.cursor = next_character(l.text, l.cursor); }

// Two scans leftward: first over what lies between words, then over the word itself. In "ab, cd"
// from 4 the first stops at 2 and the second at 0. With no word before `at` the result is 0.
std::size_t word_start_before(std::u32string_view text, std::size_t at) {
    while (at > 0 && !is_word_character(text[at - 1])) --at;
    while (at > 0 && is_word_character(text[at - 1])) --at;
    return at;
}

std::size_t word_end_after(std::u32string_view text, std::size_t at) {
    while (at < text.size() && !is_word_character(text[at])) ++at;
    while (at < text.size() && is_word_character(text[at])) ++at;
    // The scan goes by code points and may stop inside a character made of several, so the end
    // moves on to that character's end and the cursor never lands within it.
    if (!is_character_boundary(text, at)) at = next_character(text, at);
    return at;
}

void move_word_left(line& l) { l.cursor = word_start_before(l.text, l.cursor); }
void move_word_right(line& l) { l.cursor = word_end_after(l.text, l.cursor); }

void insert(line& l, std::u32string_view text) {
    l.text.insert(l.cursor, text);
    // This compares with the cursor as it was before the insertion, so it must run before the
    // cursor moves. A mark exactly at the cursor stays in front of the new text.
    if (l.has_mark && l.mark > l.cursor) l.mark += text.size();
    l.cursor += text.size();
}

// Needs from <= to <= text.size(): `to - from` is unsigned, and substr throws when `from` is past
// the end.
std::u32string erase(line& l, std::size_t from, std::size_t to) {
    std::u32string taken = l.text.substr(from, to - from);
    l.text.erase(from, to - from);
    l.cursor = from;
    // A mark behind the range moves back by its length, and one inside it falls to `from`. With
    // from 2 and to 5, a mark at 7 becomes 4 and a mark at 3 becomes 2.
    if (l.has_mark && l.mark > from) l.mark = l.mark >= to ? l.mark - (to - from) : from;
    keep_mark(l);
    return taken;
}

std::u32string delete_before(line& l) {
    if (l.cursor == 0) return {};
    return erase(l, previous_character(l.text, l.cursor), l.cursor);
}

std::u32string delete_under(line& l) {
    if (l.cursor >= l.text.size()) return {};
    return erase(l, l.cursor, next_character(l.text, l.cursor));
}

std::u32string kill_to_end(line& l) { return erase(l, l.cursor, l.text.size()); }
std::u32string kill_to_start(line& l) { return erase(l, 0, l.cursor); }
std::u32string kill_word_after(line& l) { return erase(l, l.cursor, word_end_after(l.text, l.cursor)); }
std::u32string kill_word_before(line& l) { return erase(l, word_start_before(l.text, l.cursor), l.cursor); }

// Fields end only at blanks, so punctuation goes with them: in "ls a/b " with the cursor at 7 this
// takes "a/b ", where kill_word_before may stop at the slash.
std::u32string kill_field_before(line& l) {
    std::size_t at = l.cursor;
    while (at > 0 && is_blank(l.text[at - 1])) --at;
    while (at > 0 && !is_blank(l.text[at - 1])) --at;
    return erase(l, at, l.cursor);
}

void delete_blanks_around(line& l) {
    std::size_t from = l.cursor, to = l.cursor;
    while (from > 0 && is_blank(l.text[from - 1])) --from;
    while (to < l.text.size() && is_blank(l.text[to])) ++to;
    erase(l, from, to);
}

bool transpose_characters(line& l) {
    if (l.cursor == 0 || l.text.empty()) return false;
    std::size_t middle = l.cursor;
    // At the end nothing is under the cursor, so the pair is the last two characters: "abc" at 3
    // becomes "acb". Elsewhere the cursor splits the pair: "abc" at 1 becomes "bac", with the
    // cursor at 2.
    if (middle == l.text.size()) middle = previous_character(l.text, middle);
    if (middle == 0) return false;
    const std::size_t first = previous_character(l.text, middle);
    const std::size_t last = next_character(l.text, middle);
    const std::u32string a = l.text.substr(first, middle - first), b = l.text.substr(middle, last - middle);
    l.text.replace(first, last - first, b + a);
    l.cursor = last;
    return true;
}

bool transpose_words(line& l) {
    const std::u32string_view t = l.text;
    const std::size_t second_end = word_end_after(t, l.cursor);
    const std::size_t second_begin = word_start_before(t, second_end);
    const std::size_t first_begin = word_start_before(t, second_begin);
    const std::size_t first_end = word_end_after(t, first_begin);
    // Rejects a line without two separate words. For " one" with the cursor at 4, the second word
    // begins at 1, while the scan for a first word gives 0 to 4, which overlaps it.
    if (first_begin == second_begin || second_begin < first_end) return false;
    std::u32string swapped(t.substr(second_begin, second_end - second_begin));
    swapped += t.substr(first_end, second_begin - first_end);
    swapped += t.substr(first_begin, first_end - first_begin);
    // `t` views l.text, so `swapped` has to be complete before this replaces the text. The length
    // stays the same, which keeps `second_end` valid for the cursor.
    l.text.replace(first_begin, second_end - first_begin, swapped);
    l.cursor = second_end;
    return true;
}

void change_case(line& l, case_change how) {
    // Each code point is replaced by one code point, so `end` holds for the whole loop.
    const std::size_t end = word_end_after(l.text, l.cursor);
    bool first = true;
    for (std::size_t at = l.cursor; at < end; ++at) {
        char32_t& c = l.text[at];
        switch (how) {
            case case_change::upper:
                c = to_upper(c);
                break;
            case case_change::lower:
                c = to_lower(c);
                break;
            case case_change::capitalize:
                // Blanks and punctuation leave `first` set, so " hELLO" from 0 becomes " Hello". A
                // digit clears it, so "3RD" becomes "3rd".
                c = first ? to_title(c) : to_lower(c);
                break;
        }
        // The first letter or digit of the word starts it.
        if ((c >= U'0' && c <= U'9') || to_lower(c) != to_upper(c)) first = false;
    }
    l.cursor = end;
}

bool search_character(line& l, char32_t c, bool forward) {
    if (forward) {
        if (l.cursor >= l.text.size()) return false;
        // Starts past the character under the cursor, so a repeated search moves on instead of
        // finding the same place.
        for (std::size_t at = next_character(l.text, l.cursor); at < l.text.size(); ++at)
            if (l.text[at] == c && is_character_boundary(l.text, at)) {
                l.cursor = at;
                return true;
            }
        return false;
    }
    // The test comes before the decrement, so index 0 is still looked at and the unsigned index is
    // not used after wrapping.
    for (std::size_t at = l.cursor; at-- > 0;)
        if (l.text[at] == c && is_character_boundary(l.text, at)) {
            l.cursor = at;
            return true;
        }
    return false;
}

void set_mark(line& l) {
    l.mark = l.cursor;
    l.has_mark = true;
}

bool exchange_point_and_mark(line& l) {
    if (!l.has_mark) return false;
    // The text may have been replaced by a shorter one without moving the mark, as revert_line
    // does, so the mark is limited before it becomes the cursor.
    keep_mark(l);
    std::swap(l.mark, l.cursor);
    return true;
}

}  // namespace quadratic::console
