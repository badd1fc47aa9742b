// Standard input at a terminal.
//
// The signal handlers here note a change of the window's size, Ctrl-Z and
// continuing; the reader waits for input with those signals unblocked and
// reports one that came before it reads on. Everywhere else SIGWINCH stays
// blocked, so it never breaks another system call. (The handlers in
// output.cpp give the terminal its modes back when the program ends on
// SIGINT, SIGTERM, SIGHUP or SIGQUIT.)
#include "input.hpp"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "output.hpp"

namespace quadratic::console {

namespace {

termios original_modes;
volatile std::sig_atomic_t window_changed = 0;
volatile std::sig_atomic_t continued = 0;
volatile std::sig_atomic_t suspend_asked = 0;
volatile std::sig_atomic_t waiting_for_input = 0;

extern "C" void on_window_change(int) { window_changed = 1; }
extern "C" void on_continue(int) { continued = 1; }

// Ctrl-Z. While the reader waits for input it is noted, and the line's
// owner moves below the line before it stops. At any other time: stop at
// once, the terminal's modes given back to the shell meanwhile.
// Async-signal-safe calls only.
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

// Lets a redraw signal that is pending (blocked) be handled now.
void take_pending_signals(const reader& r) {
    sigset_t pending;
    if (sigpending(&pending) != 0) return;
    for (int signo : {SIGWINCH, SIGTSTP, SIGCONT}) {
        if (sigismember(&pending, signo) == 1) {
            sigset_t blocked;
            sigprocmask(SIG_SETMASK, &r.wait_mask, &blocked);
            sigprocmask(SIG_SETMASK, &blocked, nullptr);
            return;
        }
    }
}

input_event signal_event() {
    if (suspend_asked) {
        suspend_asked = 0;
        return input_event::suspend;
    }
    if (continued) {
        continued = 0;
        window_changed = 0;
        return input_event::continued;
    }
    window_changed = 0;
    return input_event::resized;
}

// Reads more bytes into the reader's buffer: `bytes` when some came.
input_event fill(reader& r) {
    sigset_t saved;
    sigprocmask(SIG_BLOCK, &r.redraw_signals, &saved);
    waiting_for_input = 1;
    input_event result = input_event::failed;
    for (;;) {
        take_pending_signals(r);
        if (suspend_asked || window_changed || continued) {
            result = signal_event();
            break;
        }
        pollfd p{STDIN_FILENO, POLLIN, 0};
        const int ready = ppoll(&p, 1, nullptr, &r.wait_mask);
        if (ready < 0 && errno == EINTR) continue;
        if (ready < 0) break;
        // A signal that came with the input is handled before the input.
        take_pending_signals(r);
        if (suspend_asked || window_changed || continued) continue;
        const ssize_t n = ::read(STDIN_FILENO, r.bytes.data(), r.bytes.size());
        if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) continue;
        if (n >= 0) {
            r.size = static_cast<std::size_t>(n);
            result = n > 0 ? input_event::bytes : input_event::end_of_input;
        }
        break;
    }
    const int saved_errno = errno;
    waiting_for_input = 0;
    sigprocmask(SIG_SETMASK, &saved, nullptr);
    errno = saved_errno;
    return result;
}

}  // namespace

void start_reading(reader& r, const termios& original) {
    original_modes = original;
    sigemptyset(&r.redraw_signals);
    sigaddset(&r.redraw_signals, SIGWINCH);
    sigaddset(&r.redraw_signals, SIGTSTP);
    sigaddset(&r.redraw_signals, SIGCONT);
    sigset_t window;
    sigemptyset(&window);
    sigaddset(&window, SIGWINCH);
    sigprocmask(SIG_BLOCK, &window, &r.wait_mask);
    for (int signo : {SIGWINCH, SIGTSTP, SIGCONT}) sigdelset(&r.wait_mask, signo);
    install(SIGWINCH, on_window_change, 0);
    install(SIGCONT, on_continue, SA_RESTART);
    struct sigaction tstp {};
    if (sigaction(SIGTSTP, nullptr, &tstp) == 0 && tstp.sa_handler == SIG_DFL) install(SIGTSTP, on_suspend, SA_RESTART);
}

input_event read_input(reader& r) { return fill(r); }

bool read_ready(reader& r) {
    pollfd p{STDIN_FILENO, POLLIN, 0};
    if (poll(&p, 1, 0) != 1 || (p.revents & POLLIN) == 0) return false;
    const ssize_t n = ::read(STDIN_FILENO, r.bytes.data(), r.bytes.size());
    if (n <= 0) return false;
    r.size = static_cast<std::size_t>(n);
    return true;
}

void stop_program() {
    termios editing{};
    const bool have_modes = tcgetattr(STDIN_FILENO, &editing) == 0;
    if (have_modes) tcsetattr(STDIN_FILENO, TCSADRAIN, &original_modes);
    output::take_default_action(SIGTSTP);  // stops here until SIGCONT
    install(SIGTSTP, on_suspend, SA_RESTART);
    if (have_modes) tcsetattr(STDIN_FILENO, TCSADRAIN, &editing);
    // The caller draws afresh, at the window's present size.
    continued = 0;
    window_changed = 0;
}

}  // namespace quadratic::console
