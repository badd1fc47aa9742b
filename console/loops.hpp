// The two ways the program reads its lines: batch.cpp and terminal.cpp.
#ifndef QUADRATIC_CONSOLE_LOOPS_HPP
#define QUADRATIC_CONSOLE_LOOPS_HPP

namespace quadratic::console {

// Reads standard input with read(2) in large chunks and answers every line
// until the end of input. Never returns.
[[noreturn]] void run_batch();

// Reads lines with the line editor (editing keys, in-memory history) while
// standard input and output are terminals. Returns only when the terminal's
// modes cannot be read or set, before anything is read.
void run_terminal();

}  // namespace quadratic::console

#endif  // QUADRATIC_CONSOLE_LOOPS_HPP
