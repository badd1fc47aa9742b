// Standard input at a terminal, read in raw mode as it comes, and the
// signals that come while the program waits for it (a change of the
// window's size, Ctrl-Z, continuing after a stop) reported in their place.
#ifndef QUADRATIC_CONSOLE_INPUT_HPP
#define QUADRATIC_CONSOLE_INPUT_HPP

#include <termios.h>

#include <array>
#include <csignal>
#include <cstddef>

namespace quadratic::console {

enum class input_event {
    bytes,         // bytes came
    end_of_input,  // standard input ended
    failed,        // reading failed (errno set)
    resized,       // the window changed its size
    continued,     // the program was continued after a stop
    suspend,       // Ctrl-Z: stop (stop_program) before reading on
};

struct reader {
    std::array<char, 4096> bytes;
    std::size_t size = 0;     // the bytes that came
    sigset_t redraw_signals;  // SIGWINCH, SIGTSTP, SIGCONT
    sigset_t wait_mask;       // the mask while waiting: the run's mask without them
};

// Installs the handlers of the redraw signals and blocks SIGWINCH; the
// terminal's modes before the program started are given back while it is
// stopped.
void start_reading(reader& r, const termios& original);
// Waits for bytes from standard input (r.bytes, r.size of them), or
// another event in their place.
input_event read_input(reader& r);
// Bytes that have come already, without waiting: false when none have.
bool read_ready(reader& r);
// Stops the program (Ctrl-Z) with the terminal's modes from before it
// started; the present modes back once it continues. The caller then draws
// the line afresh on the row the cursor stands on.
void stop_program();

}  // namespace quadratic::console

#endif  // QUADRATIC_CONSOLE_INPUT_HPP
