// Reading lines at a terminal through libedit: emacs-style editing keys,
// multibyte (UTF-8) characters, and a history that lives in memory for this
// run only. No start-up file is read. libedit's own signal handling stays
// off (it would re-send signals to the whole process group): the SIGINT
// handler in output.cpp restores the terminal's modes, and the handlers here
// follow a change of the window's size and suspend the program politely.
#include <csignal>
#include <cerrno>
#include <cstdio>
#include <string>
#include <string_view>

#include <histedit.h>
#include <termios.h>
#include <unistd.h>

#include "loops.hpp"
#include "output.hpp"
#include "session.hpp"

namespace quadratic::console {

namespace {

constexpr int history_size = 1000;

termios original_modes;
volatile std::sig_atomic_t window_changed = 0;

extern "C" void on_window_change(int) { window_changed = 1; }

// Ctrl-Z while libedit holds the terminal in its editing modes: give the
// shell the terminal as it was, stop, and take the editing modes back on
// continuing. Async-signal-safe calls only.
extern "C" void on_suspend(int signo) {
    const int saved_errno = errno;
    termios editing{};
    const bool have_modes = tcgetattr(STDIN_FILENO, &editing) == 0;
    if (have_modes) tcsetattr(STDIN_FILENO, TCSADRAIN, &original_modes);

    struct sigaction dfl {}, ours {};
    dfl.sa_handler = SIG_DFL;
    sigaction(signo, &dfl, &ours);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, signo);
    raise(signo);
    sigprocmask(SIG_UNBLOCK, &set, nullptr);  // stops here until SIGCONT
    sigaction(signo, &ours, nullptr);

    if (have_modes) tcsetattr(STDIN_FILENO, TCSADRAIN, &editing);
    errno = saved_errno;
}

void install(int signo, void (*handler)(int)) {
    struct sigaction act {};
    act.sa_handler = handler;
    sigemptyset(&act.sa_mask);
    act.sa_flags = SA_RESTART;
    sigaction(signo, &act, nullptr);
}

// `prompt` views a string literal, so its text ends in a NUL as libedit needs.
extern "C" char* prompt_of(EditLine*) { return const_cast<char*>(prompt.data()); }

}  // namespace

void run_terminal() {
    if (tcgetattr(STDIN_FILENO, &original_modes) != 0) return;
    output::keep_terminal_modes(original_modes);

    EditLine* el = el_init("quadratic", stdin, stdout, stderr);
    if (el == nullptr) return;
    History* hist = history_init();
    HistEvent event;
    if (hist != nullptr) {
        history(hist, &event, H_SETSIZE, history_size);
        history(hist, &event, H_SETUNIQUE, 1);
        el_set(el, EL_HIST, history, hist);
    }
    el_set(el, EL_EDITOR, "emacs");
    el_set(el, EL_PROMPT, prompt_of);
    install(SIGWINCH, on_window_change);
    struct sigaction tstp {};
    if (sigaction(SIGTSTP, nullptr, &tstp) == 0 && tstp.sa_handler == SIG_DFL) install(SIGTSTP, on_suspend);

    std::string out;
    std::string entry;
    for (;;) {
        output::flush();
        if (window_changed) {
            window_changed = 0;
            el_resize(el);
        }
        int count = 0;
        errno = 0;
        const char* got = el_gets(el, &count);
        std::fflush(stdout);  // libedit's own echo goes before what follows
        if (got == nullptr || count <= 0) {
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
