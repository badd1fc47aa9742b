// Standard output, the keyboard interrupt and write faults.
//
// The output buffer and the ways the program ends. Everything the SIGINT
// handler touches is a lock-free atomic or a volatile sig_atomic_t, and it
// calls only async-signal-safe functions (write, tcsetattr, _exit).
#include "output.hpp"

#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstring>
#include <memory>

namespace quadratic::console::output {

void take_default_action(int signo) noexcept {
    struct sigaction dfl {};
    dfl.sa_handler = SIG_DFL;
    sigaction(signo, &dfl, nullptr);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, signo);
    raise(signo);
    sigprocmask(SIG_UNBLOCK, &set, nullptr);  // delivered here if it was blocked
}

namespace {

constexpr std::size_t capacity = std::size_t{1} << 20;

char* buffer = nullptr;

// The bytes produced but not yet written: region[done, end). The region is
// the buffer, or, while a chunk larger than the buffer is written, that
// chunk. The handler writes whatever is left of it.
std::atomic<const char*> region{nullptr};
std::atomic<std::size_t> region_done{0};
std::atomic<std::size_t> region_end{0};
static_assert(std::atomic<const char*>::is_always_lock_free && std::atomic<std::size_t>::is_always_lock_free);

// Set while the main path is inside write(2): the handler cannot know how
// much of the region that call has written, so it only notes the interrupt
// and the main path ends the program when the call returns.
volatile std::sig_atomic_t in_write = 0;
volatile std::sig_atomic_t interrupted = 0;

termios terminal_modes;
volatile std::sig_atomic_t restore_modes = 0;

// After an interrupt, output that cannot be written (a reader that has
// stopped reading, a terminal stopped with Ctrl-S) is waited for at most
// this long; then the program ends all the same.
constexpr unsigned interrupt_grace_seconds = 2;
volatile std::sig_atomic_t grace_started = 0;
volatile std::sig_atomic_t grace_over = 0;

extern "C" void on_grace_over(int) { grace_over = 1; }

// Async-signal-safe. SIGALRM comes without SA_RESTART, so that it breaks a
// blocked write.
void start_grace() noexcept {
    if (grace_started) return;
    grace_started = 1;
    struct sigaction act {};
    act.sa_handler = on_grace_over;
    sigemptyset(&act.sa_mask);
    act.sa_flags = 0;
    sigaction(SIGALRM, &act, nullptr);
    alarm(interrupt_grace_seconds);
}

// Only while the program is in the terminal's foreground: in the
// background the modes are the shell's, and setting them would stop the
// program with SIGTTOU.
void restore_terminal() noexcept {
    if (restore_modes && tcgetpgrp(STDIN_FILENO) == getpgrp()) tcsetattr(STDIN_FILENO, TCSANOW, &terminal_modes);
}

void write_raw(int fd, const char* text, std::size_t n) noexcept {
    while (n > 0) {
        const ssize_t r = ::write(fd, text, n);
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) return;
        text += r;
        n -= static_cast<std::size_t>(r);
    }
}

void write_raw(int fd, const char* text) noexcept { write_raw(fd, text, std::strlen(text)); }

// Why a read or write failed, in words; async-signal-safe.
void write_reason(int err) noexcept {
    switch (err) {
        case ENOSPC:
            return write_raw(STDERR_FILENO, "на пристрої не лишилося вільного місця");
        case EDQUOT:
            return write_raw(STDERR_FILENO, "вичерпано дискову квоту");
        case EFBIG:
            return write_raw(STDERR_FILENO, "файл досяг найбільшого допустимого розміру");
        case EBADF:
            return write_raw(STDERR_FILENO, "потік закрито");
        case EIO:
            return write_raw(STDERR_FILENO, "помилка введення-виведення");
        case EISDIR:
            return write_raw(STDERR_FILENO, "це каталог, а не файл");
        case ENOMEM:
            return write_raw(STDERR_FILENO, "забракло пам’яті");
        case EINVAL:
            return write_raw(STDERR_FILENO, "потік не підтримує цієї дії");
        default: {
            char digits[24];
            std::size_t i = sizeof digits;
            unsigned v = err < 0 ? 0u : static_cast<unsigned>(err);
            do {
                digits[--i] = static_cast<char>('0' + v % 10);
                v /= 10;
            } while (v != 0 && i > 0);
            write_raw(STDERR_FILENO, "системна помилка № ");
            return write_raw(STDERR_FILENO, digits + i, sizeof digits - i);
        }
    }
}

// A failed write: a broken pipe ends the program by SIGPIPE's default
// action, as for any filter; every other error is reported on standard
// error and ends it with status 1. Async-signal-safe.
[[noreturn]] void write_failed(int err) noexcept {
    restore_terminal();
    if (err == EPIPE) {
        take_default_action(SIGPIPE);
        _exit(1);
    }
    write_raw(STDERR_FILENO, "quadratic: не вдалося записати результат у стандартний вивід: ");
    write_reason(err);
    write_raw(STDERR_FILENO, "\n");
    _exit(1);
}

// Waits until standard output takes bytes again (it may have been left in
// non-blocking mode by whoever shares it).
void wait_writable() noexcept {
    pollfd p{STDOUT_FILENO, POLLOUT, 0};
    while (poll(&p, 1, -1) < 0 && errno == EINTR && !grace_over) {
    }
}

// Writes the rest of the region after an interrupt, within the grace time.
void write_region_rest() noexcept {
    const char* p = region.load(std::memory_order_acquire);
    std::size_t done = region_done.load(std::memory_order_acquire);
    const std::size_t end = region_end.load(std::memory_order_acquire);
    while (p != nullptr && end > done && !grace_over) {
        const ssize_t r = ::write(STDOUT_FILENO, p + done, end - done);
        if (r > 0) {
            done += static_cast<std::size_t>(r);
        } else if (r < 0 && errno == EINTR) {
        } else if (r < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            wait_writable();
        } else {
            write_failed(r < 0 ? errno : EIO);
        }
    }
}

[[noreturn]] void end_on_interrupt() noexcept {
    restore_terminal();
    start_grace();
    write_region_rest();
    _exit(0);
}

extern "C" void on_interrupt(int) {
    if (in_write) {
        // The main path finishes once its write returns; should that write
        // hang, the grace time breaks it.
        interrupted = 1;
        start_grace();
        return;
    }
    end_on_interrupt();
}

// SIGHUP, SIGTERM and SIGQUIT at a terminal: the terminal's modes are
// restored, then the signal takes its default action, so that whoever waits
// for the program sees it ended by that signal. Only this process gets the
// signal again.
extern "C" void on_terminating_signal(int signo) {
    restore_terminal();
    take_default_action(signo);
    _exit(128 + signo);
}

// Writes region[done, end) on the main path.
void write_region() {
    const char* p = region.load(std::memory_order_relaxed);
    std::size_t done = region_done.load(std::memory_order_relaxed);
    const std::size_t end = region_end.load(std::memory_order_relaxed);
    while (done < end) {
        in_write = 1;
        std::atomic_signal_fence(std::memory_order_seq_cst);
        const ssize_t r = ::write(STDOUT_FILENO, p + done, end - done);
        const int err = errno;
        if (r > 0) {
            done += static_cast<std::size_t>(r);
            region_done.store(done, std::memory_order_release);
        }
        std::atomic_signal_fence(std::memory_order_seq_cst);
        in_write = 0;
        std::atomic_signal_fence(std::memory_order_seq_cst);
        if (interrupted) end_on_interrupt();
        if (r > 0) continue;
        if (r < 0 && err == EINTR) continue;
        if (r < 0 && (err == EAGAIN || err == EWOULDBLOCK)) {
            wait_writable();
            continue;
        }
        write_failed(r < 0 ? err : EIO);
    }
}

// Empties the region; the order keeps end >= done or the region empty for
// the handler at every step.
void reset_region(const char* to) {
    region_end.store(0, std::memory_order_release);
    region_done.store(0, std::memory_order_release);
    region.store(to, std::memory_order_release);
}

}  // namespace

void start() {
    buffer = new char[capacity];
    region.store(buffer);

    struct sigaction act {};
    act.sa_handler = on_interrupt;
    sigemptyset(&act.sa_mask);
    act.sa_flags = SA_RESTART;
    sigaction(SIGINT, &act, nullptr);

    struct sigaction dfl {};
    dfl.sa_handler = SIG_DFL;
    sigaction(SIGPIPE, &dfl, nullptr);

    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGPIPE);
    sigprocmask(SIG_UNBLOCK, &set, nullptr);
}

void put(std::string_view bytes) {
    std::size_t end = region_end.load(std::memory_order_relaxed);
    if (bytes.size() > capacity - end) {
        flush();
        end = 0;
        if (bytes.size() > capacity) {
            region.store(bytes.data(), std::memory_order_release);
            region_end.store(bytes.size(), std::memory_order_release);
            write_region();
            reset_region(buffer);
            return;
        }
    }
    std::memcpy(buffer + end, bytes.data(), bytes.size());
    region_end.store(end + bytes.size(), std::memory_order_release);
}

bool pending() { return region_end.load(std::memory_order_relaxed) > region_done.load(std::memory_order_relaxed); }

void flush() {
    write_region();
    reset_region(buffer);
}

void keep_terminal_modes(const termios& modes) {
    terminal_modes = modes;
    restore_modes = 1;

    struct sigaction act {};
    act.sa_handler = on_terminating_signal;
    sigemptyset(&act.sa_mask);
    for (int signo : {SIGINT, SIGHUP, SIGTERM, SIGQUIT}) sigaddset(&act.sa_mask, signo);
    act.sa_flags = SA_RESTART;
    for (int signo : {SIGHUP, SIGTERM, SIGQUIT}) {
        // A signal the program was started with ignored (nohup) stays ignored.
        struct sigaction old {};
        if (sigaction(signo, nullptr, &old) == 0 && old.sa_handler == SIG_DFL) sigaction(signo, &act, nullptr);
    }
}

void finish() {
    flush();
    _exit(0);
}

void fail_reading(int err) {
    flush();
    restore_terminal();
    write_raw(STDERR_FILENO, "quadratic: не вдалося прочитати стандартний ввід: ");
    write_reason(err);
    write_raw(STDERR_FILENO, "\n");
    _exit(1);
}

}  // namespace quadratic::console::output
