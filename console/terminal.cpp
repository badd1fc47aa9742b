// Reading lines at a terminal through libedit: emacs-style editing keys,
// multibyte (UTF-8) characters, and a history that lives in memory for this
// run only. No start-up file is read.
//
// libedit's own signal handling stays off (it re-sends signals to the whole
// process group, which would end a parent shell script along with us). The
// handlers in output.cpp give the terminal its modes back when the program
// ends on SIGINT, SIGTERM, SIGHUP or SIGQUIT; the ones here note a change of
// the window's size, suspend the program politely on Ctrl-Z and note its
// continuing. Characters are read by our own function (EL_GETCFN), which
// waits for input with those signals unblocked and, when one came, redraws
// the prompt and the line before it reads on. Everywhere else SIGWINCH stays
// blocked, so it never breaks another system call.
#include <histedit.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cwchar>
#include <string>
#include <string_view>

#include "loops.hpp"
#include "output.hpp"
#include "session.hpp"

namespace quadratic::console {

namespace {

constexpr int history_size = 1000;

termios original_modes;
volatile std::sig_atomic_t window_changed = 0;
volatile std::sig_atomic_t continued = 0;

extern "C" void on_window_change(int) { window_changed = 1; }
extern "C" void on_continue(int) { continued = 1; }

// Ctrl-Z while libedit holds the terminal in its editing modes: give the
// shell the terminal as it was, stop, and take the editing modes back on
// continuing. Async-signal-safe calls only.
extern "C" void on_suspend(int signo) {
    const int saved_errno = errno;
    termios editing{};
    const bool have_modes = tcgetattr(STDIN_FILENO, &editing) == 0;
    if (have_modes) tcsetattr(STDIN_FILENO, TCSADRAIN, &original_modes);

    struct sigaction ours {};
    sigaction(signo, nullptr, &ours);
    output::take_default_action(signo);  // stops here until SIGCONT
    sigaction(signo, &ours, nullptr);

    if (have_modes) tcsetattr(STDIN_FILENO, TCSADRAIN, &editing);
    continued = 1;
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

// What the reader keeps between calls: bytes read but not yet decoded, the
// decoding state of a character split across reads, and whether the first
// character of the input is still to come.
struct reader {
    std::array<char, 4096> bytes;
    std::size_t begin = 0, end = 0;
    std::mbstate_t state{};
    bool at_start = true;
    redraw_signals signals;
};

// Columns the prompt and the line before the cursor take, laid out as
// libedit draws them: tabs to the next multiple of eight, other control
// characters as ^X, characters that cannot be printed as \U+XXXX.
std::size_t columns_before_cursor(EditLine* el) {
    std::size_t at = prompt.size();
    const LineInfoW* line = el_wline(el);
    for (const wchar_t* p = line->buffer; p < line->cursor; ++p) {
        if (*p == L'\t') {
            at = (at / 8 + 1) * 8;
        } else if (*p < 0x20 || *p == 0x7F) {
            at += 2;
        } else if (const int w = wcwidth(*p); w >= 0) {
            at += static_cast<std::size_t>(w);
        } else {
            at += *p > 0xFFFF ? 8 : 7;
        }
    }
    return at;
}

// Draws the prompt and the line afresh, for the window's present size.
// After a change of size, a terminal that rewraps its lines (tmux, VTE,
// kitty and most others) has laid the old prompt and line out at the new
// width, the cursor moving with the text: go up to the prompt's row, clear
// to the end of the screen and draw again. After continuing from a stop,
// the cursor is at the start of a fresh line already. Capabilities the
// terminal lacks (TERM=dumb has no "up" and no "cd") are skipped; the
// carriage return then starts the line again in place.
void redraw(EditLine* el, bool from_line_on_screen) {
    el_resize(el);
    int columns = 0;
    if (from_line_on_screen && el_get(el, EL_GETTC, "co", &columns, static_cast<void*>(nullptr)) == 0 && columns > 0) {
        for (std::size_t rows = columns_before_cursor(el) / static_cast<std::size_t>(columns); rows > 0; --rows)
            el_set(el, EL_ECHOTC, "-s", "up", static_cast<const char*>(nullptr));
    }
    std::fputc('\r', stdout);
    el_set(el, EL_ECHOTC, "-s", "cd", static_cast<const char*>(nullptr));
    el_set(el, EL_REFRESH);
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
// the end of input, -1 on an error (errno set). While it waits, a change of
// the window's size or continuing after a stop redraws the line.
int fill(EditLine* el, reader& r) {
    sigset_t saved;
    sigprocmask(SIG_BLOCK, &r.signals.set, &saved);
    int result = -1;
    for (;;) {
        take_pending_signals(r.signals);
        if (window_changed || continued) {
            const bool from_line_on_screen = continued == 0;
            window_changed = 0;
            continued = 0;
            redraw(el, from_line_on_screen);
            continue;
        }
        pollfd p{STDIN_FILENO, POLLIN, 0};
        const int ready = ppoll(&p, 1, nullptr, &r.signals.wait);
        if (ready < 0 && errno == EINTR) continue;
        if (ready < 0) break;
        // A signal that came with the input is handled before the input.
        take_pending_signals(r.signals);
        if (window_changed || continued) continue;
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
    sigprocmask(SIG_SETMASK, &saved, nullptr);
    errno = saved_errno;
    return result;
}

// libedit's character reader (EL_GETCFN): one wide character from standard
// input, 1 when read, 0 at the end of input, -1 on an error. Bytes that are
// not UTF-8 are dropped, as libedit's own reader does. A byte-order mark as
// the very first character of the input is skipped.
extern "C" int read_character(EditLine* el, wchar_t* out) {
    void* data = nullptr;
    el_get(el, EL_CLIENTDATA, &data);
    reader& r = *static_cast<reader*>(data);
    for (;;) {
        if (r.begin == r.end) {
            if (const int got = fill(el, r); got <= 0) {
                *out = L'\0';
                return got;
            }
        }
        wchar_t c;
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
        *out = c;
        return 1;
    }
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

// Key sequences that terminals send and libedit does not know under every
// TERM. Without a binding, the part of the sequence after its first
// characters would be inserted into the line.
struct key_binding {
    const char* keys;
    const char* action;
};
constexpr key_binding key_bindings[] = {
    {"^I", "ed-insert"},  // Tab separates fields as typed; there is no completion
    {"^D", "end-or-delete"},
    // Home and End
    {"\\e[H", "ed-move-to-beg"},
    {"\\e[F", "ed-move-to-end"},
    {"\\eOH", "ed-move-to-beg"},
    {"\\eOF", "ed-move-to-end"},
    {"\\e[1~", "ed-move-to-beg"},
    {"\\e[4~", "ed-move-to-end"},
    {"\\e[7~", "ed-move-to-beg"},
    {"\\e[8~", "ed-move-to-end"},
    // Delete
    {"\\e[3~", "ed-delete-next-char"},
    // Ctrl-← and Ctrl-→, Alt-b and Alt-f: a word back, to the end of a word
    {"\\e[1;5D", "ed-prev-word"},
    {"\\e[1;5C", "em-next-word"},
    {"\\eb", "ed-prev-word"},
    {"\\ef", "em-next-word"},
};

// `prompt` views a string literal, so its text ends in a NUL as libedit needs.
extern "C" char* prompt_of(EditLine*) { return const_cast<char*>(prompt.data()); }

}  // namespace

void run_terminal() {
    if (tcgetattr(STDIN_FILENO, &original_modes) != 0) return;

    EditLine* el = el_init("quadratic", stdin, stdout, stderr);
    if (el == nullptr) return;
    output::keep_terminal_modes(original_modes);
    History* hist = history_init();
    HistEvent event;
    if (hist != nullptr) {
        history(hist, &event, H_SETSIZE, history_size);
        history(hist, &event, H_SETUNIQUE, 1);
        el_set(el, EL_HIST, history, hist);
    }
    el_set(el, EL_EDITOR, "emacs");
    el_set(el, EL_PROMPT, prompt_of);
    el_set(el, EL_ADDFN, "end-or-delete", "End of input on an empty line, else delete the next character",
           end_or_delete);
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
        std::string_view line(got, static_cast<std::size_t>(count));
        if (!line.empty() && line.back() == '\n') line.remove_suffix(1);
        if (hist != nullptr && !line.empty()) {
            entry.assign(line);
            history(hist, &event, H_ENTER, entry.c_str());
        }
        out.clear();
        handle_line(line, out);
        output::put(out);
    }
}

}  // namespace quadratic::console
