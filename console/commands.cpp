// The incremental search, the history moves, Alt with a key, kills and yanks.
#include <utility>

#include "editor.hpp"

namespace quadratic::console {

namespace {

// The incremental search: looks for the pattern from `where` (skipping the
// match there for Ctrl-R and Ctrl-S pressed again) and shows the line found.
void search_on(editor& e, bool skip) {
    // The search works on a copy of the place, so a search that fails leaves e.search.where and
    // the line shown at the last match.
    found where = e.search.where;
    if (search(e.lines, e.l.text, e.search.pattern, e.search.forward, skip, where)) {
        e.search.failed = false;
        e.search.where = where;
        if (where.index != e.lines.at) go_to_line(e.lines, e.l, where.index);
        e.l.cursor = where.at;
    } else {
        e.search.failed = true;
    }
}

// An empty pattern does not replace last_pattern, so the one used before can still be recalled.
// The undo list is dropped because the line now shown may not be the one its edits were made on.
void end_search(editor& e) {
    if (!e.search.pattern.empty()) e.search.last_pattern = e.search.pattern;
    e.search.active = false;
    e.undo = undo_list{};
}

// Alt-. and Alt-_: the last field of the line before; again, of the one
// before that.
void last_field_key(editor& e) {
    // Counting starts one past the newest line, and the loop steps down before it reads: with 5
    // lines the first press looks at index 4. If the field came from there, the next press starts
    // at 3. Lines whose last field is empty are passed over.
    std::size_t index = e.lines.lines.size();
    if (e.last == last_key::last_field) {
        index = e.field_index;
        erase(e.l, e.yank_begin, e.yank_end);
    }
    while (index > 0) {
        --index;
        const std::u32string_view field = last_field(text_of(e.lines, index));
        if (!field.empty()) {
            e.field_index = index;
            put_in(e, field);
            break;
        }
    }
    e.last = last_key::last_field;
}

}  // namespace

// A backward search for 12 that finds nothing gives "(failed reverse-i-search)`12': ".
std::u32string prompt_of(const editor& e) {
    if (!e.search.active) return std::u32string(U": ");
    std::u32string p = e.search.failed ? U"(failed " : U"(";
    p += e.search.forward ? U"i-search)`" : U"reverse-i-search)`";
    p += e.search.pattern;
    p += U"': ";
    return p;
}

void put_in(editor& e, std::u32string_view text) {
    e.yank_begin = e.l.cursor;
    insert(e.l, text);
    e.yank_end = e.l.cursor;
}

// e.last is read before it is overwritten: keep_kill is told whether the key before was a kill
// too, and which way this one deleted.
void kill(editor& e, std::u32string text, bool backwards) {
    keep_kill(e.kills, std::move(text), e.last == last_key::kill, backwards);
    e.last = last_key::kill;
}

bool search_key(editor& e, const key& k) {
    const bool plain = k.action == key_action::character;
    const char32_t c = k.c;
    // The direction is set first, so Ctrl-S in a backward search goes on forwards from the same
    // match. With nothing typed yet the last pattern is taken up, and a match at the starting
    // place counts.
    if (plain && (c == ctrl('R') || c == ctrl('S'))) {
        e.search.forward = c == ctrl('S');
        if (e.search.pattern.empty()) {
            e.search.pattern = e.search.last_pattern;
            search_on(e, false);
        } else {
            search_on(e, true);
        }
        return true;
    }
    if (plain && c == ctrl('G')) {
        go_to_line(e.lines, e.l, e.search.start_index);
        // The saved line goes in after the move, so that the text and cursor from before the
        // search, unfinished edits included, replace what go_to_line put there.
        e.l = e.search.start_line;
        end_search(e);
        return true;
    }
    if (plain && (c == del || c == ctrl('H'))) {
        if (!e.search.pattern.empty()) e.search.pattern.pop_back();
        // A shorter pattern is looked for from where the search began, not from the current match,
        // since it may match nearer to the start.
        e.search.where = {e.search.start_index, e.search.start_line.cursor};
        if (e.lines.at != e.search.start_index) go_to_line(e.lines, e.l, e.search.start_index);
        e.l = e.search.start_line;
        if (!e.search.pattern.empty()) search_on(e, false);
        // With the pattern empty no search has run to clear the flag, so it is cleared here.
        e.search.failed = e.search.failed && !e.search.pattern.empty();
        return true;
    }
    if (plain && (c >= 0x20 || c == U'\t') && c != del) {
        e.search.pattern += c;
        // After a failure further characters only lengthen the pattern; deleting one searches
        // again.
        if (!e.search.failed) search_on(e, false);
        return true;
    }
    end_search(e);
    return false;
}

void start_search(editor& e, bool forward) {
    e.search.active = true;
    e.search.forward = forward;
    e.search.failed = false;
    e.search.pattern.clear();
    e.search.start_index = e.lines.at;
    // The whole line is copied, edits and cursor included, because Ctrl-G and Backspace both
    // return to it.
    e.search.start_line = e.l;
    e.search.where = {e.lines.at, e.l.cursor};
}

void history_move(editor& e, std::size_t index) {
    go_to_line(e.lines, e.l, index);
    e.undo = undo_list{};
}

// A case that breaks ends with e.last set to other; a case that returns has set e.last itself.
// Breaking after a kill would lose the chain that lets the next kill join it.
void meta_key(editor& e, char32_t c) {
    line& l = e.l;
    switch (c) {
        case U'b':
            move_word_left(l);
            break;
        case U'f':
            move_word_right(l);
            break;
        case U'd':
            kill(e, kill_word_after(l), false);
            return;
        case del:
        case ctrl('H'):
            kill(e, kill_word_before(l), true);
            return;
        case U'y':
            if (e.last == last_key::yank) {
                // With no earlier kill the text stays as it is, and e.last is still yank, so Alt-Y
                // remains usable. Otherwise put_in records the new range for the next Alt-Y to
                // erase.
                if (const std::u32string* text = yank_earlier(e.kills)) {
                    erase(l, e.yank_begin, e.yank_end);
                    put_in(e, *text);
                }
                e.last = last_key::yank;
                return;
            }
            break;
        case U't':
            transpose_words(l);
            break;
        case U'r':
            revert(e.undo, l);
            // Undoing may not lead back to the original, as a search or a history move empties the
            // undo list; the text is then copied from the history.
            if (l.text != original_text(e.lines)) {
                l.text = original_text(e.lines);
                l.cursor = l.text.size();
            }
            break;
        case U'.':
        case U'_':
            last_field_key(e);
            return;
        case U'\\':
            delete_blanks_around(l);
            break;
        case U' ':
            set_mark(l);
            break;
        case U'<':
            if (e.lines.at > 0) history_move(e, 0);
            break;
        case U'>':
            // The index lines.size(), one past the last stored line, stands for the new line.
            if (e.lines.at < e.lines.lines.size()) history_move(e, e.lines.lines.size());
            break;
        case ctrl(']'): {
            char32_t target;
            if (read_literal(e.input, target)) search_character(l, target, false);
            break;
        }
        default:
            break;
    }
    e.last = last_key::other;
}

}  // namespace quadratic::console
