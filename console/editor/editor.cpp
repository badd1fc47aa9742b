// The line editor: each key's command with its undo step, the incremental
// search, the history moves, kills and yanks, counts, and drawing when no
// key waits.
#include "editor.hpp"

#include <utility>

#include "text.hpp"

namespace quadratic::console {

namespace {

// Counts larger than this are taken as this.
constexpr long max_count = 100000;

// What a key means for `run`: `editing` goes on to the next key, and the others make it return to
// its caller.
enum class outcome { editing, entered, end_of_input, interrupt };

void draw_line(editor& e, std::string& out, std::size_t cursor) {
    out += draw(e.terminal, e.size.width, e.size.height, e.size.height <= 1, prompt_of(e), e.l.text, cursor, e.screen);
}

// Resets what belongs to one line. The kill ring, the history and the last search pattern carry
// over.
void start_line(editor& e) {
    e.l = line{};
    e.undo = undo_list{};
    e.last = last_key::other;
    e.screen = drawn{};
    e.map = keymap::main;
    e.waiting = command::nothing;
    e.count = argument{};
    // Must come before go_to_line, which files the text of `e.l` under the index in `lines.at`:
    // here the empty new line, after the last one in the history.
    e.lines.at = e.lines.lines.size();
    if (e.next_line != 0 && e.next_line < e.lines.lines.size()) go_to_line(e.lines, e.l, e.next_line);
    e.next_line = 0;
    e.started = true;
}

// Puts `text` in at the cursor, its place kept for Alt-Y and Alt-.
void put_in(editor& e, std::u32string_view text) {
    e.yank_begin = e.l.cursor;
    insert(e.l, text);
    e.yank_end = e.l.cursor;
}

// `before` is a parameter because command_with_undo has already reset e.last. It tells keep_kill
// whether this kill directly follows another, and `backwards` that the text stood before the
// cursor.
void kill(editor& e, std::u32string text, bool backwards, last_key before) {
    keep_kill(e.kills, std::move(text), before == last_key::kill, backwards);
    e.last = last_key::kill;
}

void history_move(editor& e, std::size_t index) {
    // A move to the same line must not reach the reset below, which would lose its undo steps.
    if (index == e.lines.at) return;
    go_to_line(e.lines, e.l, index);
    // The steps recorded so far describe the text of the line just left and can't be applied to
    // this one.
    e.undo = undo_list{};
}

// The incremental search: looks for the pattern from `where` (skipping the
// match there for Ctrl-R and Ctrl-S pressed again) and shows the line found.
void search_on(editor& e, bool skip) {
    // A copy, so a failed search leaves the last match, the line and the cursor as they were and
    // only sets `failed`.
    found where = e.search.where;
    if (search(e.lines, e.l.text, e.search.pattern, e.search.forward, skip, where)) {
        e.search.failed = false;
        e.search.where = where;
        if (where.index != e.lines.at) go_to_line(e.lines, e.l, where.index);
        // Set after go_to_line, which puts the cursor at the end of the line it brings.
        e.l.cursor = where.at;
    } else {
        e.search.failed = true;
    }
}

void start_search(editor& e, bool forward) {
    e.search.active = true;
    e.search.forward = forward;
    e.search.failed = false;
    e.search.pattern.clear();
    e.search.start_index = e.lines.at;
    // The whole line is saved, mark and cursor included, because go_to_line would restore only its
    // text.
    e.search.start_line = e.l;
    e.search.where = {e.lines.at, e.l.cursor};
}

void end_search(editor& e) {
    // A search ended without a pattern keeps the older one, which Ctrl-R or Ctrl-S can then still
    // bring back.
    if (!e.search.pattern.empty()) e.search.last_pattern = e.search.pattern;
    e.search.active = false;
    e.undo = undo_list{};
}

// A key while searching. True when the key is taken; false when the search
// has ended and the key does what it does outside it.
bool search_key(editor& e, command what, const key& k) {
    switch (what) {
        case command::reverse_search:
        case command::forward_search:
            e.search.forward = what == command::forward_search;
            // With nothing typed yet, the pattern of the last search is taken and may match at the
            // starting place itself. Otherwise the key asks for the next match, so the present one
            // is skipped.
            if (e.search.pattern.empty()) {
                e.search.pattern = e.search.last_pattern;
                search_on(e, false);
            } else {
                search_on(e, true);
            }
            return true;
        case command::abort:
            if (e.lines.at != e.search.start_index) go_to_line(e.lines, e.l, e.search.start_index);
            // Comes after go_to_line, which has set the history's index back but put the cursor at
            // the end and dropped the mark. The saved line restores both.
            e.l = e.search.start_line;
            end_search(e);
            return true;
        case command::backward_delete_char:
            if (!e.search.pattern.empty()) e.search.pattern.pop_back();
            // The shorter pattern is searched for from where the search began, as it may match
            // nearer. With the lines "ab" and "ac", Ctrl-R from the new line finds "ab" for the
            // pattern ab; after Backspace the pattern a finds "ac" again.
            e.search.where = {e.search.start_index, e.search.start_line.cursor};
            if (e.lines.at != e.search.start_index) go_to_line(e.lines, e.l, e.search.start_index);
            e.l = e.search.start_line;
            e.search.failed = false;
            if (!e.search.pattern.empty()) search_on(e, false);
            return true;
        case command::self_insert:
            e.search.pattern += k.c;
            // After a failure a new character only lengthens the pattern. Backspace or another
            // Ctrl-R or Ctrl-S makes it search again.
            if (!e.search.failed) search_on(e, false);
            return true;
        default:
            // The line found stays in place, and the key then acts on it: a move, for example,
            // starts from the match.
            end_search(e);
            return false;
    }
}

// Alt-. and Alt-_: the last field of the line before; again, of the one
// before that.
// When no earlier line has a field, the line stays as it is.
void last_field_key(editor& e, last_key before) {
    const bool again = before == last_key::last_field;
    // The loop decrements before it looks, so a first press starts with the newest line and a
    // repeated one with the line before `field_index`. With three lines, the presses look at index
    // 2, then 1, then 0.
    std::size_t index = again ? e.field_index : e.lines.lines.size();
    while (index > 0) {
        --index;
        const std::u32string_view field = last_field(text_of(e.lines, index));
        if (!field.empty()) {
            // erase leaves the cursor at `yank_begin`, so the next field takes the place of the
            // last one. `field` views the history's text, not the line's, and stays valid through
            // the erase.
            if (again) erase(e.l, e.yank_begin, e.yank_end);
            e.field_index = index;
            put_in(e, field);
            break;
        }
    }
    e.last = last_key::last_field;
}

// The command that a negative count turns the command into.
command backwards(command what) {
    switch (what) {
        case command::forward_char:
            return command::backward_char;
        case command::backward_char:
            return command::forward_char;
        case command::forward_word:
            return command::backward_word;
        case command::backward_word:
            return command::forward_word;
        case command::kill_word:
            return command::backward_kill_word;
        case command::backward_kill_word:
            return command::kill_word;
        case command::delete_char:
        // Turned this way, the command no longer tests for an empty line, so Ctrl-D with a
        // negative count does not end the input.
        case command::delete_char_or_end:
            return command::backward_delete_char;
        case command::backward_delete_char:
            return command::delete_char;
        default:
            // A command without an opposite runs as it is, with the count made positive by the
            // caller.
            return what;
    }
}

// One command, once. `before` is what the key before did.
outcome perform(editor& e, command what, const key& k, last_key before, std::string& out) {
    line& l = e.l;
    switch (what) {
        case command::nothing:
        case command::abort:
        // Digits of a count are taken by count_key before a command gets here, and abort has work
        // to do only during a search.
        case command::digit_argument:
            break;
        case command::self_insert:
            insert(l, std::u32string_view(&k.c, 1));
            e.last = last_key::typed;
            break;
        case command::backward_char:
            move_left(l);
            break;
        case command::forward_char:
            move_right(l);
            break;
        case command::beginning_of_line:
            l.cursor = 0;
            break;
        case command::end_of_line:
            l.cursor = l.text.size();
            break;
        case command::backward_word:
            move_word_left(l);
            break;
        case command::forward_word:
            move_word_right(l);
            break;
        case command::backward_delete_char:
            delete_before(l);
            break;
        case command::delete_char_or_end:
            // Only an empty line ends the input. At the end of a line with text, delete_under
            // finds nothing and the line stays.
            if (l.text.empty()) return outcome::end_of_input;
            delete_under(l);
            break;
        case command::delete_char:
            delete_under(l);
            break;
        case command::kill_word:
            kill(e, kill_word_after(l), false, before);
            break;
        case command::backward_kill_word:
            kill(e, kill_word_before(l), true, before);
            break;
        case command::unix_word_rubout:
            kill(e, kill_field_before(l), true, before);
            break;
        case command::unix_line_discard:
            kill(e, kill_to_start(l), true, before);
            break;
        case command::kill_line:
            kill(e, kill_to_end(l), false, before);
            break;
        case command::delete_horizontal_space:
            delete_blanks_around(l);
            break;
        case command::yank:
            if (const std::u32string* text = yank(e.kills)) {
                put_in(e, *text);
                // Set only when something was put in, since yank_pop relies on it to know that
                // `yank_begin` and `yank_end` enclose yanked text.
                e.last = last_key::yank;
            }
            break;
        case command::yank_pop:
            // After any other key the two places may no longer enclose the yanked text, so nothing
            // is replaced.
            if (before == last_key::yank) {
                if (const std::u32string* text = yank_earlier(e.kills)) {
                    erase(l, e.yank_begin, e.yank_end);
                    put_in(e, *text);
                }
                e.last = last_key::yank;
            }
            break;
        case command::transpose_chars:
            transpose_characters(l);
            break;
        case command::transpose_words:
            transpose_words(l);
            break;
        case command::upcase_word:
            change_case(l, case_change::upper);
            break;
        case command::downcase_word:
            change_case(l, case_change::lower);
            break;
        case command::capitalize_word:
            change_case(l, case_change::capitalize);
            break;
        case command::yank_last_arg:
            last_field_key(e, before);
            break;
        case command::undo:
            undo_edit(e.undo, l);
            break;
        case command::revert_line:
            revert(e.undo, l);
            // The undo list may not reach back to the original: a line that was changed, left and
            // visited again starts with an empty list. The text is then taken from the history.
            if (l.text != original_text(e.lines)) {
                l.text = original_text(e.lines);
                l.cursor = l.text.size();
            }
            break;
        case command::reverse_search:
        case command::forward_search:
            start_search(e, what == command::forward_search);
            break;
        case command::character_search:
        case command::character_search_backward:
            search_character(l, k.c, what == command::character_search);
            break;
        case command::set_mark:
            set_mark(l);
            break;
        case command::exchange_point_and_mark:
            exchange_point_and_mark(l);
            break;
        case command::previous_history:
            if (e.lines.at > 0) history_move(e, e.lines.at - 1);
            break;
        case command::next_history:
            // lines.size() is a valid index here, that of the new line, so the last step down
            // leads from the newest entry to it.
            if (e.lines.at < e.lines.lines.size()) history_move(e, e.lines.at + 1);
            break;
        case command::beginning_of_history:
            history_move(e, 0);
            break;
        case command::end_of_history:
            history_move(e, e.lines.lines.size());
            break;
        case command::quoted_insert:
            insert(l, std::u32string_view(&k.c, 1));
            break;
        case command::clear_screen:
            out += e.terminal.clear_all;
            // Forgets what was drawn, as the terminal has been cleared and the next draw can't
            // build on it.
            e.screen = drawn{};
            break;
        case command::accept_and_next:
            // From the new line there is nothing to bring next, and `next_line` stays 0. Otherwise
            // start_line reads the index once this line has been entered.
            if (e.lines.at < e.lines.lines.size()) e.next_line = e.lines.at + 1;
            return outcome::entered;
        case command::accept_line:
            return outcome::entered;
        case command::interrupt:
            return outcome::interrupt;
        case command::prefix_ctrl_x:
            // Holds for one key only: `handle` puts the main map back as it reads this one.
            e.map = keymap::ctrl_x;
            break;
    }
    return outcome::editing;
}

// A command `count` times (a negative count: the command backwards), with
// its undo step as its rule says.
outcome command_with_undo(editor& e, command what, const key& k, long count, std::string& out) {
    if (count < 0) {
        what = backwards(what);
        count = -count;
    }
    if (count > max_count) count = max_count;
    const last_key before = e.last;
    // Reset before the command runs, so one that sets nothing breaks a chain of kills, yanks or
    // fields. The old value travels on in `before`.
    e.last = last_key::other;
    const undo_rule rule = info(what).undo;
    if (rule == undo_rule::typing) {
        // Typed characters are put in at once, without a copy of the line.
        const std::u32string typed(static_cast<std::size_t>(count), k.c);
        const std::size_t at = e.l.cursor;
        insert(e.l, typed);
        note_typing(e.undo, at, typed);
        if (what == command::self_insert) e.last = last_key::typed;
        return outcome::editing;
    }
    if (rule != undo_rule::step) {
        const std::size_t at = e.lines.at;
        outcome result = outcome::editing;
        for (long i = 0; i < count && result == outcome::editing; ++i) result = perform(e, what, k, before, out);
        // Only a command that really went to another line empties the undo list. Previous-history
        // on the oldest line, for instance, keeps it.
        if (rule == undo_rule::fresh && at != e.lines.at) e.undo = undo_list{};
        return result;
    }
    // Copied once, before the first repetition, so that the whole count becomes a single undo
    // step.
    const std::u32string text = e.l.text;
    const std::size_t cursor = e.l.cursor;
    outcome result = outcome::editing;
    // Passed from one repetition to the next, so they count as keys pressed in a row: with a count
    // of 3, the second and third kill see a kill before them, as they would without the count.
    last_key last = before;
    for (long i = 0; i < count && result == outcome::editing; ++i) {
        const std::size_t size = e.l.text.size(), at = e.l.cursor;
        result = perform(e, what, k, last, out);
        last = e.last;
        // Ends a large count early, for example 100000 deletions on a short line, once a
        // repetition changes neither the length nor the cursor. The first repetition is exempt.
        if (i > 0 && e.l.text.size() == size && e.l.cursor == at) break;  // nothing more to do
    }
    // Compares the texts from before and after all repetitions. A command that only moved the
    // cursor records no step but clears `undo.typing`.
    if (e.l.text != text)
        note_edit(e.undo, text, cursor, e.l.text);
    else if (e.l.cursor != cursor)
        e.undo.typing = false;
    return result;
}

// Alt-digit and Alt--, and the digits after them.
bool count_key(editor& e, command what, const key& k) {
    // The count builds up over several keys: Alt-1 and then 2 give 1 * 10 + 2 = 12. True means the
    // key was taken as part of it.
    argument& a = e.count;
    if (what == command::digit_argument) {
        if (k.c == U'-') {
            if (a.digits) return true;  // readline takes a minus only first
            a.negative = !a.negative;
        } else {
            a.value = a.value * 10 + (k.c - U'0');
            a.digits = true;
        }
        // Limited after each digit, so the next multiplication starts from at most 100000 and
        // can't overflow a long.
        if (a.value > max_count) a.value = max_count;
        a.active = true;
        return true;
    }
    // A digit without Alt belongs to the count only once one has begun; otherwise it is typed as
    // text.
    if (a.active && what == command::self_insert && k.c >= U'0' && k.c <= U'9') {
        a.value = a.value * 10 + (k.c - U'0');
        if (a.value > max_count) a.value = max_count;
        a.digits = true;
        return true;
    }
    return false;
}

// The order of the checks matters: a waiting command takes the key first, then the search, then
// the count, and only then is it a command of its own.
outcome handle(editor& e, const key& k, std::string& out) {
    if (e.waiting != command::nothing) {
        // The character after Ctrl-V, Ctrl-] or Alt-Ctrl-].
        const command what = e.waiting;
        e.waiting = command::nothing;
        // A key that is not a character cancels the waiting command and is itself dropped.
        if (k.action != key_action::character) return outcome::editing;
        return command_with_undo(e, what, k, e.waiting_count, out);
    }
    const keymap map = std::exchange(e.map, keymap::main);
    const command what = command_of(map, k);
    // Asked before count_key, so a plain digit typed during a search goes into the pattern.
    if (e.search.active && search_key(e, what, k)) return outcome::editing;
    if (count_key(e, what, k)) return outcome::editing;
    long count = 1;
    if (e.count.active) {
        // A minus alone counts as -1, and a minus followed by 3 as -3. An explicit 0 stays 0, and
        // the command then runs no times.
        count = e.count.digits ? e.count.value : 1;
        if (e.count.negative) count = -count;
        e.count = argument{};
    }
    switch (what) {
        case command::quoted_insert:
        case command::character_search:
        case command::character_search_backward:
            e.waiting = what;
            // Kept apart because `e.count` has just been cleared, and the command runs only when
            // the next key arrives.
            e.waiting_count = count;
            e.keys.literal = true;
            return outcome::editing;
        default:
            return command_with_undo(e, what, k, count, out);
    }
}

}  // namespace

std::u32string prompt_of(const editor& e) {
    if (e.count.active) {
        std::u32string p = U"(arg: ";
        if (e.count.negative) p += U'-';
        // A lone minus shows as "(arg: -) ". Two of them cancel out and show the count that would
        // be used, "(arg: 1) ".
        if (e.count.digits || !e.count.negative) {
            for (const char c : std::to_string(e.count.digits ? e.count.value : 1)) p += static_cast<char32_t>(c);
        }
        p += U") ";
        return p;
    }
    if (!e.search.active) return std::u32string(U": ");
    // The pattern ab gives "(reverse-i-search)`ab': ", and with a failed search "(failed
    // reverse-i-search)`ab': ".
    std::u32string p = e.search.failed ? U"(failed " : U"(";
    p += e.search.forward ? U"i-search)`" : U"reverse-i-search)`";
    p += e.search.pattern;
    p += U"': ";
    return p;
}

editor_event run(editor& e, std::string& out) {
    // The new line starts here and not when the last one was entered, so the caller can still read
    // e.l.text between the two calls.
    if (!e.started) start_line(e);
    key k;
    while (next_key(e.keys, k)) {
        switch (handle(e, k, out)) {
            case outcome::editing:
                continue;
            case outcome::end_of_input:
                // This return and the one for an interrupt draw nothing and leave `started` set,
                // so a further `run` goes on with the same line.
                return editor_event::end_of_input;
            case outcome::interrupt:
                return editor_event::interrupt;
            case outcome::entered:
                // Leaves only the switch, to finish the line below; the loop is not run again, and
                // keys still unread wait for the next call.
                break;
        }
        // The cursor to the end of the line, then below it. A line that ends
        // at the margin has the cursor on the row below it already.
        e.search.active = false;
        draw_line(e, out, e.l.text.size());
        if (e.screen.one_row || e.screen.end_col != 0 || e.screen.end_row == 0) out += "\r\n";
        skip_paired_line_end(e.keys);
        enter_line(e.lines, e.l.text);
        e.started = false;
        return editor_event::entered;
    }
    draw_line(e, out, e.l.cursor);
    return editor_event::need_input;
}

void resize(editor& e, window size) {
    e.size = size;
    window_resized(e.screen, size.width);
}

void screen_lost(editor& e) { e.screen = drawn{}; }

// e.l.cursor itself does not move, so a later `run` draws the cursor back in its place.
void leave_line(editor& e, std::string& out) { draw_line(e, out, e.l.text.size()); }

}  // namespace quadratic::console
