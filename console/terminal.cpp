// Lines at a terminal: the line editor's loop and what each key does.
//
// Emacs-style editing keys as readline has them, on whole characters
// (text.hpp), and a history that lives in memory for this run only. No
// start-up file is read. The keys come from input.hpp, the edits are
// edit.hpp's, kills.hpp's and history.hpp's, and draw.hpp writes the line.
// The screen is drawn again only when no key waits: a paste is drawn once.
#include <unistd.h>

#include <cerrno>
#include <string>
#include <string_view>

#include "editor.hpp"
#include "loops.hpp"
#include "output.hpp"
#include "screen.hpp"
#include "session.hpp"
#include "text.hpp"

namespace quadratic::console {

namespace {

void refresh(editor& e, std::size_t cursor) {
    const window_size size = size_of_window();
    output::put(draw(e.terminal, size.width, size.height <= 1, prompt_of(e), e.l.text, cursor, e.screen));
}
void refresh(editor& e) { refresh(e, e.l.cursor); }

enum class outcome { editing, entered, end_of_input };

// A control character.
outcome control_key(editor& e, char32_t c) {
    line& l = e.l;
    const last_key before = e.last;
    e.last = last_key::other;
    switch (c) {
        case ctrl('A'):
            l.cursor = 0;
            break;
        case ctrl('E'):
            l.cursor = l.text.size();
            break;
        case ctrl('B'):
            move_left(l);
            break;
        case ctrl('F'):
            move_right(l);
            break;
        case ctrl('D'):
            if (l.text.empty()) return outcome::end_of_input;
            delete_under(l);
            break;
        case ctrl('H'):
        case del:
            delete_before(l);
            break;
        case ctrl('M'):
        case ctrl('J'):
            return outcome::entered;
        case ctrl('K'):
            e.last = before;
            kill(e, kill_to_end(l), false);
            break;
        case ctrl('U'):
            e.last = before;
            kill(e, kill_to_start(l), true);
            break;
        case ctrl('W'):
            e.last = before;
            kill(e, kill_field_before(l), true);
            break;
        case ctrl('Y'):
            if (const std::u32string* text = yank(e.kills)) {
                put_in(e, *text);
                e.last = last_key::yank;
            }
            break;
        case ctrl('T'):
            transpose_characters(l);
            break;
        case ctrl('L'):
            output::put(e.terminal.clear_all);
            e.screen = drawn{};
            break;
        case ctrl('P'):
            if (e.lines.at > 0) history_move(e, e.lines.at - 1);
            break;
        case ctrl('N'):
            if (e.lines.at < e.lines.lines.size()) history_move(e, e.lines.at + 1);
            break;
        case ctrl('R'):
        case ctrl('S'):
            start_search(e, c == ctrl('S'));
            break;
        case ctrl('_'):
            undo_edit(e.undo, l);
            break;
        case ctrl('@'):
            set_mark(l);
            break;
        case ctrl('V'):
        case ctrl('Q'): {
            char32_t literal;
            if (read_literal(e.input, literal)) insert(l, std::u32string_view(&literal, 1));
            break;
        }
        case ctrl(']'): {
            char32_t target;
            if (read_literal(e.input, target)) search_character(l, target, true);
            break;
        }
        case ctrl('X'): {
            // Ctrl-X Ctrl-U: undo; Ctrl-X Ctrl-X: to the mark and back.
            key next;
            for (;;) {
                const input_event got = read_key(e.input, next);
                if (got == input_event::key) break;
                if (got == input_event::end_of_input || got == input_event::failed) return outcome::editing;
            }
            if (next.action != key_action::character) break;
            if (next.c == ctrl('U')) undo_edit(e.undo, l);
            if (next.c == ctrl('X')) exchange_point_and_mark(l);
            break;
        }
        default:
            break;  // Ctrl-G and the rest: nothing
    }
    return outcome::editing;
}

outcome dispatch(editor& e, const key& k) {
    line& l = e.l;
    switch (k.action) {
        case key_action::character:
            if (k.c == U'\t' || (k.c >= 0x20 && k.c != del)) {
                insert(l, std::u32string_view(&k.c, 1));
                e.last = last_key::typed;
                return outcome::editing;
            }
            return control_key(e, k.c);
        case key_action::meta:
            meta_key(e, k.c);
            return outcome::editing;
        case key_action::left:
            move_left(l);
            break;
        case key_action::right:
            move_right(l);
            break;
        case key_action::up:
            if (e.lines.at > 0) history_move(e, e.lines.at - 1);
            break;
        case key_action::down:
            if (e.lines.at < e.lines.lines.size()) history_move(e, e.lines.at + 1);
            break;
        case key_action::home:
            l.cursor = 0;
            break;
        case key_action::end:
            l.cursor = l.text.size();
            break;
        case key_action::word_left:
            move_word_left(l);
            break;
        case key_action::word_right:
            move_word_right(l);
            break;
        case key_action::delete_char:
            delete_under(l);
            break;
        case key_action::delete_word:
            kill(e, kill_word_after(l), false);
            return outcome::editing;
        case key_action::delete_word_back:
            kill(e, kill_word_before(l), true);
            return outcome::editing;
        default:
            break;
    }
    e.last = last_key::other;
    return outcome::editing;
}

// One key with its undo step: the line before an edit is kept, a run of
// typed characters as one step. Undo keys keep none.
outcome edit_with_undo(editor& e, const key& k) {
    const bool typed = k.action == key_action::character && (k.c == U'\t' || (k.c >= 0x20 && k.c != del));
    if (typed) {
        if (!e.undo.typing) note_edit(e.undo, e.l, true);
        return dispatch(e, k);
    }
    const bool undoing = (k.action == key_action::character && (k.c == ctrl('_') || k.c == ctrl('X'))) ||
                         (k.action == key_action::meta && k.c == U'r');
    const line before = e.l;
    const std::size_t at = e.lines.at;
    const outcome result = dispatch(e, k);
    if (undoing || at != e.lines.at) return result;
    if (e.l.text != before.text)
        note_edit(e.undo, before, false);
    else if (e.l.cursor != before.cursor)
        e.undo.typing = false;
    return result;
}

// Reads one line; false at the end of input.
bool read_line(editor& e) {
    e.l = line{};
    e.undo = undo_list{};
    e.last = last_key::other;
    e.screen = drawn{};
    e.lines.at = e.lines.lines.size();
    for (;;) {
        if (!input_pending(e.input)) {
            refresh(e);
            output::flush();
        }
        key k;
        switch (read_key(e.input, k)) {
            case input_event::end_of_input:
                return false;
            case input_event::failed:
                output::fail_reading(errno != 0 ? errno : EIO);
            case input_event::resized:
                window_resized(e.screen, size_of_window().width);
                continue;
            case input_event::continued:
                e.screen = drawn{};  // the cursor stands at the start of a fresh row
                continue;
            case input_event::suspend:
                // Below the line first, so that the shell's report of the job comes after it.
                refresh(e, e.l.text.size());
                output::flush();
                stop_program();
                e.screen = drawn{};  // continued: at the start of a fresh row
                continue;
            case input_event::key:
                break;
        }
        if (e.search.active && search_key(e, k)) continue;
        switch (edit_with_undo(e, k)) {
            case outcome::editing:
                continue;
            case outcome::end_of_input:
                return false;
            case outcome::entered:
                break;
        }
        // The cursor to the end of the line, then below it. A line that ends
        // at the margin has the cursor on the row below it already.
        refresh(e, e.l.text.size());
        if (e.screen.one_row || e.screen.end_col != 0 || e.screen.end_row == 0) output::put("\r\n");
        return true;
    }
}

}  // namespace

void run_terminal() {
    termios original{};
    if (tcgetattr(STDIN_FILENO, &original) != 0) return;
    output::keep_terminal_modes(original);
    const termios editing = editing_modes(original);
    if (tcsetattr(STDIN_FILENO, TCSADRAIN, &editing) != 0) return;

    editor e;
    e.terminal = find_terminal();
    start_reading(e.input, original);
    std::string utf8, out;
    for (;;) {
        output::flush();
        if (!read_line(e)) {
            // End of input: Ctrl-D on an empty line.
            output::put(farewell);
            output::flush();
            tcsetattr(STDIN_FILENO, TCSADRAIN, &original);
            output::finish();
        }
        skip_paired_line_end(e.input);
        enter_line(e.lines, e.l.text);
        utf8.clear();
        append_utf8(utf8, e.l.text);
        out.clear();
        handle_line(utf8, out);
        output::put(out);
    }
}

}  // namespace quadratic::console
