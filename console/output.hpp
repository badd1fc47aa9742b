// Standard output, the keyboard interrupt and write faults.
//
// Standard output of the program: one large buffer written with write(2),
// the keyboard interrupt and the faults of writing.
//
// Bytes passed to `put` are produced: whatever happens next, a keyboard
// interrupt included, they reach standard output before the program ends
// (unless writing itself fails). The SIGINT handler restores the terminal's
// modes when `keep_terminal_modes` saved them, writes what is still buffered
// (waiting at most two seconds for an output that takes nothing) and ends
// the program with status 0.
#ifndef QUADRATIC_CONSOLE_OUTPUT_HPP
#define QUADRATIC_CONSOLE_OUTPUT_HPP

#include <termios.h>

#include <string_view>

namespace quadratic::console::output {

// Allocates the buffer and installs the signal dispositions: SIGINT ends
// the program as described above, SIGPIPE takes its default action (a
// broken pipe ends the program silently). Both are unblocked.
void start();

// Appends bytes to the buffer; writes the buffer out when it is full.
void put(std::string_view bytes);

// True when produced bytes wait in the buffer.
bool pending();

// Writes everything buffered. A write error other than a broken pipe
// writes one line on standard error and ends the program with status 1.
void flush();

// The terminal's modes to restore when the program ends on an interrupt or
// a fault. Also installs handlers for SIGHUP, SIGTERM and SIGQUIT (unless
// they are ignored) that restore the modes and then end the program by the
// signal's default action.
void keep_terminal_modes(const termios& modes);

// Lets `signo` take its default action now, in this process only: ends the
// program, or stops it until it is continued, when this returns. Blocked
// or not, the signal is delivered. Async-signal-safe.
void take_default_action(int signo) noexcept;

// Flushes and ends the program with status 0.
[[noreturn]] void finish();

// Flushes, writes one line on standard error about a failed read of
// standard input (errno `err`) and ends with status 1.
[[noreturn]] void fail_reading(int err);

}  // namespace quadratic::console::output

#endif  // QUADRATIC_CONSOLE_OUTPUT_HPP
