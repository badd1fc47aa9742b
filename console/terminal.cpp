// Lines at a terminal, through libedit: editing keys, history, undo, redraw on resize and after suspend.
//
// Emacs-style editing keys, multibyte (UTF-8) characters, and a history
// that lives in memory for this run only. No start-up file is read.
//
// Characters are read by our own function (EL_GETCFN). It reads every escape
// sequence whole (keys.hpp) and hands libedit, in its place, the keys of the
// action the sequence stands for, or nothing: no part of a sequence ever
// reaches the line. libedit itself then sees only plain characters, Esc and
// one character (Meta), and the few keys bound below.
//
// libedit's own signal handling stays off (it re-sends signals to the whole
// process group, which would end a parent shell script along with us). The
// handlers in output.cpp give the terminal its modes back when the program
// ends on SIGINT, SIGTERM, SIGHUP or SIGQUIT; the ones here note a change of
// the window's size, Ctrl-Z and continuing. The reader waits for input with
// those signals unblocked and, when one came, moves below the line and stops,
// or redraws the prompt and the line, before it reads on. Everywhere else
// SIGWINCH stays blocked, so it never breaks another system call.
#include <histedit.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cwchar>
#include <cwctype>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "keys.hpp"
#include "loops.hpp"
#include "output.hpp"
#include "session.hpp"

namespace quadratic::console {

namespace {

constexpr std::size_t history_size = 1000;
constexpr wchar_t esc = L'\x1b';
// Longer unfinished sequences are not kept: the rest of one is skipped.
constexpr std::size_t max_sequence = 64;

termios original_modes;
volatile std::sig_atomic_t window_changed = 0;
volatile std::sig_atomic_t continued = 0;
volatile std::sig_atomic_t suspend_asked = 0;
volatile std::sig_atomic_t waiting_for_input = 0;

extern "C" void on_window_change(int) { window_changed = 1; }
extern "C" void on_continue(int) { continued = 1; }

// Ctrl-Z. While the reader waits for input it is noted, and the reader
// moves below the line before it stops. At any other time libedit does not
// hold the terminal: stop at once, the terminal's modes given back to the
// shell meanwhile. Async-signal-safe calls only.
extern "C" void on_suspend(int signo) {
    if (waiting_for_input) {
        suspend_asked = 1;
        return;
    }
    const int saved_errno = errno;
    termios now{};
    const bool have_modes = tcgetattr(STDIN_FILENO, &now) == 0;
    if (have_modes) tcsetattr(STDIN_FILENO, TCSADRAIN, &original_modes);
    struct sigaction ours {};
    sigaction(signo, nullptr, &ours);
    output::take_default_action(signo);  // stops here until SIGCONT
    sigaction(signo, &ours, nullptr);
    if (have_modes) tcsetattr(STDIN_FILENO, TCSADRAIN, &now);
    errno = saved_errno;
}

void install(int signo, void (*handler)(int), int flags) {
    struct sigaction act {};
    act.sa_handler = handler;
    sigemptyset(&act.sa_mask);
    act.sa_flags = flags;
    sigaction(signo, &act, nullptr);
}

// The signals after which the line is redrawn. SIGWINCH is blocked for the
// whole run and the others while a character is read; all of them are
// unblocked only while the reader waits for input.
struct redraw_signals {
    sigset_t set;   // SIGWINCH, SIGTSTP, SIGCONT
    sigset_t wait;  // the mask while waiting: the run's mask without them
};

// The line as it was, for undo.
struct snapshot {
    std::wstring text;
    std::size_t cursor = 0;
};

// What the reader keeps between calls: bytes read but not yet decoded, the
// decoding state of a character split across reads, characters taken but
// still to be read, an escape sequence read in part, the keys still to hand
// libedit; the history and the undo steps of the line being edited.
struct reader {
    std::array<char, 4096> bytes;
    std::size_t begin = 0, end = 0;
    std::mbstate_t state{};
    bool at_start = true;  // the first character of the input is still to come
    redraw_signals signals;
    int drawn_width = 0;  // the window's width when the line was last drawn

    std::wstring again;     // read afresh before any byte
    std::wstring sequence;  // an escape sequence so far
    bool skipping = false;  // in the rest of an over-long sequence
    std::wstring keys;      // for libedit, from keys_at on
    std::size_t keys_at = 0;

    // The lines entered, oldest first; while a line is edited, the history
    // lines changed so far (by index; the new line at lines.size()).
    std::vector<std::wstring> lines;
    std::map<std::size_t, std::wstring> changed;
    std::size_t at = 0;

    // The line before each undoable edit, the line as the last key left it,
    // and whether that key typed a character (a run of typed characters is
    // undone at once).
    std::vector<snapshot> undo;
    snapshot last;
    bool typing = false;
};

reader& reader_of(EditLine* el) {
    void* data = nullptr;
    el_get(el, EL_CLIENTDATA, &data);
    return *static_cast<reader*>(data);
}

std::wstring_view text_of(const LineInfoW* line) {
    return {line->buffer, static_cast<std::size_t>(line->lastchar - line->buffer)};
}

// Where libedit draws the prompt and the line: each character in turn at
// `row` and `col` of a window `width` columns wide. Tabs go to the next
// multiple of eight in their row, control characters show as ^X, characters
// that cannot be printed as \U+XXXX; a wide character that does not fit in
// what is left of a row starts the next one, and a row filled to the margin
// moves on to the next at once.
struct layout {
    std::size_t width;
    std::size_t row = 0, col = 0;

    void put(std::size_t w) {
        if (col + w > width && w <= width) {
            ++row;
            col = 0;
        }
        col += w;
        if (col >= width) {
            ++row;
            col = 0;
        }
    }
    void add(wchar_t c) {
        if (c == L'\t') {
            do put(1);
            while (col % 8 != 0);
        } else if (c < 0x100 && std::iswcntrl(static_cast<wint_t>(c))) {
            put(1);
            put(1);
        } else if (std::iswprint(static_cast<wint_t>(c))) {
            if (const int w = wcwidth(c); w > 0) put(static_cast<std::size_t>(w));
        } else {
            for (int i = c > 0xFFFF ? 8 : 7; i > 0; --i) put(1);
        }
    }
    std::size_t offset() const { return row * width + col; }
};

layout lay_out(std::wstring_view text, std::size_t width) {
    layout at{width};
    for (std::size_t i = 0; i < prompt.size(); ++i) at.put(1);  // ": "
    for (const wchar_t c : text) at.add(c);
    return at;
}

int window_width(EditLine* el) {
    int columns = 0;
    if (el_get(el, EL_GETTC, "co", &columns, static_cast<void*>(nullptr)) != 0 || columns <= 0) return 0;
    return columns;
}

// Draws the prompt and the line afresh, for the window's present size.
// After a change of size, a terminal that rewraps its lines (tmux, VTE,
// kitty and most others) has laid the old prompt and line out at the new
// width, the cursor moving with the text, its place within the text as it
// was: go up to the prompt's row, clear to the end of the screen and draw
// again. After continuing from a stop, the cursor is at the start of a
// fresh line already. Capabilities the terminal lacks (TERM=dumb has no
// "up" and no "cd") are skipped; the carriage return then starts the line
// again in place.
void redraw(EditLine* el, reader& r, bool from_line_on_screen) {
    el_resize(el);
    const int columns = window_width(el);
    if (from_line_on_screen && columns > 0 && r.drawn_width > 0) {
        const LineInfoW* line = el_wline(el);
        const std::wstring_view before(line->buffer, static_cast<std::size_t>(line->cursor - line->buffer));
        const std::size_t offset = lay_out(before, static_cast<std::size_t>(r.drawn_width)).offset();
        for (std::size_t rows = offset / static_cast<std::size_t>(columns); rows > 0; --rows)
            el_set(el, EL_ECHOTC, "-s", "up", static_cast<const char*>(nullptr));
    }
    r.drawn_width = columns;
    std::fputc('\r', stdout);
    el_set(el, EL_ECHOTC, "-s", "cd", static_cast<const char*>(nullptr));
    el_set(el, EL_REFRESH);
}

// Writes the line from the cursor to its end again, as libedit drew it, so
// that the cursor stands after the line's last character.
void move_to_end_of_line(EditLine* el, const reader& r) {
    if (r.drawn_width <= 0) return;
    const LineInfoW* line = el_wline(el);
    const std::wstring_view text = text_of(line);
    const std::size_t from = static_cast<std::size_t>(line->cursor - line->buffer);
    layout at = lay_out(text.substr(0, from), static_cast<std::size_t>(r.drawn_width));
    std::string out;
    std::array<char, MB_LEN_MAX> mb;
    for (const wchar_t c : text.substr(from)) {
        const std::size_t row = at.row, col = at.col;
        at.add(c);
        std::size_t cells = at.offset() - (row * at.width + col);
        if (c == L'\t' || (c < 0x100 && std::iswcntrl(static_cast<wint_t>(c))) ||
            !std::iswprint(static_cast<wint_t>(c))) {
            out.append(cells, ' ');  // the same cells, blank: only the place matters
            continue;
        }
        const int w = wcwidth(c);
        if (w <= 0) continue;
        out.append(cells - static_cast<std::size_t>(w), ' ');  // a wide character moved to the next row
        std::mbstate_t st{};
        const std::size_t n = std::wcrtomb(mb.data(), c, &st);
        if (n != static_cast<std::size_t>(-1)) out.append(mb.data(), n);
    }
    std::fputs(out.c_str(), stdout);
}

// Stops the program on Ctrl-Z: below the line first, so that the shell's
// report of the job comes after it, the terminal's modes as they were
// before the program started; the editing modes back when continued.
void suspend(EditLine* el, reader& r) {
    move_to_end_of_line(el, r);
    std::fflush(stdout);
    termios editing{};
    const bool have_modes = tcgetattr(STDIN_FILENO, &editing) == 0;
    if (have_modes) tcsetattr(STDIN_FILENO, TCSADRAIN, &original_modes);
    output::take_default_action(SIGTSTP);  // stops here until SIGCONT
    install(SIGTSTP, on_suspend, SA_RESTART);
    if (have_modes) tcsetattr(STDIN_FILENO, TCSADRAIN, &editing);
    continued = 1;
}

// Lets a redraw signal that is pending (blocked) be handled now.
void take_pending_signals(const redraw_signals& s) {
    sigset_t pending;
    if (sigpending(&pending) != 0) return;
    for (int signo : {SIGWINCH, SIGTSTP, SIGCONT}) {
        if (sigismember(&pending, signo) == 1) {
            sigset_t blocked;
            sigprocmask(SIG_SETMASK, &s.wait, &blocked);
            sigprocmask(SIG_SETMASK, &blocked, nullptr);
            return;
        }
    }
}

// Reads more bytes into the reader's empty buffer: 1 when some came, 0 at
// the end of input, -1 on an error (errno set). While it waits, Ctrl-Z
// stops the program, and a change of the window's size or continuing after
// a stop redraws the line.
int fill(EditLine* el, reader& r) {
    sigset_t saved;
    sigprocmask(SIG_BLOCK, &r.signals.set, &saved);
    waiting_for_input = 1;
    int result = -1;
    for (;;) {
        take_pending_signals(r.signals);
        if (suspend_asked) {
            suspend_asked = 0;
            suspend(el, r);
            continue;
        }
        if (window_changed || continued) {
            const bool from_line_on_screen = continued == 0;
            window_changed = 0;
            continued = 0;
            redraw(el, r, from_line_on_screen);
            continue;
        }
        pollfd p{STDIN_FILENO, POLLIN, 0};
        const int ready = ppoll(&p, 1, nullptr, &r.signals.wait);
        if (ready < 0 && errno == EINTR) continue;
        if (ready < 0) break;
        // A signal that came with the input is handled before the input.
        take_pending_signals(r.signals);
        if (suspend_asked || window_changed || continued) continue;
        const ssize_t n = ::read(STDIN_FILENO, r.bytes.data(), r.bytes.size());
        if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) continue;
        if (n >= 0) {
            r.begin = 0;
            r.end = static_cast<std::size_t>(n);
            result = n > 0 ? 1 : 0;
        }
        break;
    }
    const int saved_errno = errno;
    waiting_for_input = 0;
    sigprocmask(SIG_SETMASK, &saved, nullptr);
    errno = saved_errno;
    return result;
}

// One character of the input: 1 when read, 0 at the end of input, -1 on an
// error. Bytes that are not UTF-8 are dropped, as libedit's own reader does.
// A byte-order mark as the very first character of the input is skipped;
// anywhere else it is a character of the line like any other.
int next_character(EditLine* el, reader& r, wchar_t& c) {
    if (!r.again.empty()) {
        c = r.again.front();
        r.again.erase(0, 1);
        return 1;
    }
    for (;;) {
        if (r.begin == r.end) {
            if (const int got = fill(el, r); got <= 0) return got;
        }
        const std::size_t n = std::mbrtowc(&c, r.bytes.data() + r.begin, r.end - r.begin, &r.state);
        if (n == static_cast<std::size_t>(-2)) {  // the rest of the character is still to come
            r.begin = r.end;
            continue;
        }
        if (n == static_cast<std::size_t>(-1)) {
            r.state = std::mbstate_t{};
            ++r.begin;
            continue;
        }
        r.begin += n == 0 ? 1 : n;
        const bool first = r.at_start;
        r.at_start = false;
        if (first && c == L'\uFEFF') continue;
        return 1;
    }
}

// The keys handed to libedit for an action, each bound to it below (the
// control keys are emacs-mode libedit's own).
std::wstring_view keys_for(key_action action) {
    switch (action) {
        case key_action::left:
            return L"\x02";  // ^B
        case key_action::right:
            return L"\x06";  // ^F
        case key_action::up:
            return L"\x10";  // ^P
        case key_action::down:
            return L"\x0e";  // ^N
        case key_action::home:
            return L"\x01";  // ^A
        case key_action::end:
            return L"\x05";  // ^E
        case key_action::word_left:
            return L"\x1b"
                   L"b";
        case key_action::word_right:
            return L"\x1b"
                   L"f";
        case key_action::delete_char:
            return L"\x1b[3~";
        case key_action::delete_word:
            return L"\x1b"
                   L"d";
        default:
            return {};
    }
}

// Before each key: when the last key changed the line, the line before it
// becomes an undo step (a run of typed characters makes one step).
void note_edit(EditLine* el, reader& r) {
    const LineInfoW* line = el_wline(el);
    const std::wstring_view now = text_of(line);
    const std::size_t cursor = static_cast<std::size_t>(line->cursor - line->buffer);
    if (now.size() == r.last.text.size() + 1 && cursor == r.last.cursor + 1 && cursor <= now.size()) {
        // One character more, just before the cursor: typed.
        if (!r.typing) r.undo.push_back(r.last);
        r.typing = true;
        r.last.text.insert(r.last.cursor, 1, now[cursor - 1]);
        r.last.cursor = cursor;
        return;
    }
    if (now.size() == r.last.text.size() && now == r.last.text) {
        if (cursor != r.last.cursor) r.typing = false;
        r.last.cursor = cursor;
        return;
    }
    r.undo.push_back(std::move(r.last));
    r.typing = false;
    r.last = snapshot{std::wstring(now), cursor};
}

// libedit's character reader (EL_GETCFN): one character for libedit, 1 when
// read, 0 at the end of input, -1 on an error.
extern "C" int read_character(EditLine* el, wchar_t* out) {
    reader& r = reader_of(el);
    *out = L'\0';
    if (r.keys_at < r.keys.size()) {
        *out = r.keys[r.keys_at++];
        return 1;
    }
    r.keys.clear();
    r.keys_at = 0;
    if (r.sequence.empty() && !r.skipping) note_edit(el, r);
    for (;;) {
        wchar_t c;
        if (const int got = next_character(el, r, c); got <= 0) return got;
        if (r.skipping) {
            if (c >= 0x20 && c <= 0x3F) continue;
            r.skipping = false;
            if (c >= 0x40 && c <= 0x7E) continue;
        }
        if (r.sequence.empty() && c != esc) {
            *out = c;
            return 1;
        }
        r.sequence.push_back(c);
        const escape e = read_escape(r.sequence);
        if (e.length == 0) {
            if (r.sequence.size() > max_sequence) {
                r.sequence.clear();
                r.skipping = true;
            }
            continue;
        }
        r.again.insert(0, r.sequence, e.length);
        r.keys = e.action == key_action::meta ? r.sequence.substr(0, e.length) : std::wstring(keys_for(e.action));
        r.sequence.clear();
        if (!r.keys.empty()) {
            *out = r.keys[r.keys_at++];
            return 1;
        }
    }
}

// Puts `text` in place of the line, the cursor at `cursor`.
void replace_line(EditLine* el, const std::wstring& text, std::size_t cursor) {
    const LineInfoW* line = el_wline(el);
    el_cursor(el, static_cast<int>(line->lastchar - line->cursor));
    line = el_wline(el);
    el_wdeletestr(el, static_cast<int>(line->lastchar - line->buffer));
    if (!text.empty()) el_winsertstr(el, text.c_str());
    el_cursor(el, -static_cast<int>(text.size() - cursor));
}

// Ctrl-D: the end of input on an empty line (the loop then writes one
// newline), otherwise the character under the cursor is deleted. At the end
// of a line that is not empty there is nothing to delete.
extern "C" unsigned char end_or_delete(EditLine* el, int) {
    const LineInfoW* line = el_wline(el);
    if (line->buffer == line->lastchar) return CC_EOF;
    if (line->cursor == line->lastchar) return CC_ERROR;
    el_cursor(el, 1);
    el_deletestr(el, 1);
    return CC_REFRESH;
}

// Ctrl-_: the line as it was before the last edit.
extern "C" unsigned char undo_edit(EditLine* el, int) {
    reader& r = reader_of(el);
    if (r.undo.empty()) return CC_ERROR;
    snapshot back = std::move(r.undo.back());
    r.undo.pop_back();
    replace_line(el, back.text, back.cursor);
    r.last = std::move(back);
    r.typing = false;
    return CC_REFRESH;
}

// ↑ and ↓ (Ctrl-P, Ctrl-N): an earlier or a later line. A line changed
// here stays changed while the history is moved through, until a line is
// entered; the cursor goes to the end.
unsigned char move_in_history(EditLine* el, bool back) {
    reader& r = reader_of(el);
    if (back ? r.at == 0 : r.at >= r.lines.size()) return CC_ERROR;
    r.changed[r.at] = std::wstring(text_of(el_wline(el)));
    r.at = back ? r.at - 1 : r.at + 1;
    const auto found = r.changed.find(r.at);
    const std::wstring& text = found != r.changed.end() ? found->second : r.lines[r.at];
    replace_line(el, text, text.size());
    r.undo.clear();
    r.last = snapshot{text, text.size()};
    r.typing = false;
    return CC_REFRESH;
}
extern "C" unsigned char history_back(EditLine* el, int) { return move_in_history(el, true); }
extern "C" unsigned char history_forward(EditLine* el, int) { return move_in_history(el, false); }

// Enter (Ctrl-M, Ctrl-J): the cursor goes to the end of the line first,
// then below it. A line that ends at the margin has the cursor on the row
// below it already: no newline more, so no empty row comes before what the
// program writes.
extern "C" unsigned char accept_line(EditLine* el, int) {
    const LineInfoW* line = el_wline(el);
    if (line->cursor != line->lastchar) {
        el_cursor(el, static_cast<int>(line->lastchar - line->cursor));
        el_wpush(el, L"\r");
        return CC_CURSOR;
    }
    const reader& r = reader_of(el);
    const layout end = lay_out(text_of(line), static_cast<std::size_t>(r.drawn_width > 0 ? r.drawn_width : 80));
    if (end.col != 0 || end.row == 0) std::fputs("\r\n", stdout);
    std::fflush(stdout);
    el_winsertstr(el, L"\n");  // as libedit's own newline ends the line it returns
    return CC_NEWLINE;
}

// Keys bound beside emacs-mode libedit's own.
struct key_binding {
    const char* keys;
    const char* action;
};
constexpr key_binding key_bindings[] = {
    {"^I", "ed-insert"},  // Tab separates fields as typed; there is no completion
    {"^M", "accept-line"},
    {"^J", "accept-line"},
    {"^D", "end-or-delete"},
    {"^U", "vi-kill-line-prev"},  // from the cursor back to the start of the line
    {"^_", "undo"},
    {"^P", "history-back"},
    {"^N", "history-forward"},
    {"\\e[3~", "ed-delete-next-char"},
    {"\\eb", "ed-prev-word"},
    {"\\ef", "em-next-word"},
    {"\\ed", "em-delete-next-word"},
    {"\\ex", "ed-ignore"},  // not libedit's command line, which could rebind keys
    {"\\eX", "ed-ignore"},
};

// A line end read right after a line was entered, before the next one is
// asked for, is the second half of a pair: a paste of lines that end in
// CR LF (which tmux and xterm paste as CR CR) gives one line each. Only
// what has come already counts; a key pressed later is never taken.
void skip_paired_line_end(reader& r) {
    if (!r.again.empty()) return;
    if (r.begin == r.end) {
        pollfd p{STDIN_FILENO, POLLIN, 0};
        if (poll(&p, 1, 0) != 1 || (p.revents & POLLIN) == 0) return;
        const ssize_t n = ::read(STDIN_FILENO, r.bytes.data(), r.bytes.size());
        if (n <= 0) return;
        r.begin = 0;
        r.end = static_cast<std::size_t>(n);
    }
    if (r.bytes[r.begin] == '\n' || r.bytes[r.begin] == '\r') ++r.begin;
}

// `prompt` views a string literal, so its text ends in a NUL as libedit needs.
extern "C" char* prompt_of(EditLine*) { return const_cast<char*>(prompt.data()); }

}  // namespace

void run_terminal() {
    if (tcgetattr(STDIN_FILENO, &original_modes) != 0) return;

    EditLine* el = el_init("quadratic", stdin, stdout, stderr);
    if (el == nullptr) return;
    output::keep_terminal_modes(original_modes);
    // libedit's history serves its searches (Ctrl-R); ↑ and ↓ use the
    // reader's own list, which keeps the changes made to its lines.
    History* hist = history_init();
    HistEvent event;
    if (hist != nullptr) {
        history(hist, &event, H_SETSIZE, static_cast<int>(history_size));
        history(hist, &event, H_SETUNIQUE, 1);
        el_set(el, EL_HIST, history, hist);
    }
    el_set(el, EL_EDITOR, "emacs");
    el_set(el, EL_PROMPT, prompt_of);
    // Whether the terminal moves to the next row as soon as the margin is
    // written (ansi) or only with the next character (xterm, tmux, and most
    // that claim to be ansi or vt100), libedit draws so that both agree.
    int margins = 0;
    if (el_get(el, EL_GETTC, "am", &margins, static_cast<void*>(nullptr)) == 0 && margins != 0)
        el_set(el, EL_SETTC, "xn", "yes", static_cast<const char*>(nullptr));
    // Between lines, while a line is answered, libedit gives the terminal
    // its usual modes, but without echo: the rest of a paste, or keys typed
    // ahead, are drawn by libedit with the next prompt, not echoed among
    // the answer's lines.
    el_set(el, EL_SETTY, "-x", "-echo", static_cast<const char*>(nullptr));
    el_set(el, EL_ADDFN, "end-or-delete", "End of input on an empty line, else delete the next character",
           end_or_delete);
    el_set(el, EL_ADDFN, "accept-line", "Enter the line", accept_line);
    el_set(el, EL_ADDFN, "undo", "Undo the last edit", undo_edit);
    el_set(el, EL_ADDFN, "history-back", "An earlier line", history_back);
    el_set(el, EL_ADDFN, "history-forward", "A later line", history_forward);
    for (const key_binding& b : key_bindings) el_set(el, EL_BIND, b.keys, b.action, static_cast<const char*>(nullptr));

    reader r;
    sigemptyset(&r.signals.set);
    sigaddset(&r.signals.set, SIGWINCH);
    sigaddset(&r.signals.set, SIGTSTP);
    sigaddset(&r.signals.set, SIGCONT);
    sigset_t window;
    sigemptyset(&window);
    sigaddset(&window, SIGWINCH);
    sigprocmask(SIG_BLOCK, &window, &r.signals.wait);
    for (int signo : {SIGWINCH, SIGTSTP, SIGCONT}) sigdelset(&r.signals.wait, signo);
    el_set(el, EL_CLIENTDATA, static_cast<void*>(&r));
    el_set(el, EL_GETCFN, read_character);

    install(SIGWINCH, on_window_change, 0);
    install(SIGCONT, on_continue, SA_RESTART);
    struct sigaction tstp {};
    if (sigaction(SIGTSTP, nullptr, &tstp) == 0 && tstp.sa_handler == SIG_DFL) install(SIGTSTP, on_suspend, SA_RESTART);

    std::string out;
    std::string entry;
    for (;;) {
        output::flush();
        // The prompt is drawn afresh for every line.
        window_changed = 0;
        continued = 0;
        r.drawn_width = window_width(el);
        r.undo.clear();
        r.last = snapshot{};
        r.typing = false;
        int count = 0;
        errno = 0;
        const char* got = el_gets(el, &count);
        std::fflush(stdout);  // libedit's own echo goes before what follows
        if (got == nullptr || count <= 0) {
            tcsetattr(STDIN_FILENO, TCSADRAIN, &original_modes);
            if (count < 0) output::fail_reading(errno != 0 ? errno : EIO);
            // End of input: Ctrl-D on an empty line.
            output::put(farewell);
            output::finish();
        }
        skip_paired_line_end(r);
        std::string_view line(got, static_cast<std::size_t>(count));
        if (!line.empty() && line.back() == '\n') line.remove_suffix(1);
        std::wstring_view wide = text_of(el_wline(el));
        if (!wide.empty() && wide.back() == L'\n') wide.remove_suffix(1);
        r.changed.clear();
        if (!line.empty()) {
            if (r.lines.empty() || r.lines.back() != wide) r.lines.emplace_back(wide);
            if (r.lines.size() > history_size) r.lines.erase(r.lines.begin());
            if (hist != nullptr) {
                entry.assign(line);
                history(hist, &event, H_ENTER, entry.c_str());
            }
        }
        r.at = r.lines.size();
        out.clear();
        handle_line(line, out);
        output::put(out);
    }
}

}  // namespace quadratic::console
