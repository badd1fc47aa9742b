// The terminal the program draws on: its strings from the terminfo
// database (ncurses), the window's size and the modes of editing.
#ifndef QUADRATIC_CONSOLE_SCREEN_HPP
#define QUADRATIC_CONSOLE_SCREEN_HPP

#include <termios.h>

#include <cstddef>

#include "draw.hpp"

namespace quadratic::console {

// The strings of the terminal that TERM names; none (one row, scrolled
// sideways) when TERM is unset, unknown, or names a terminal that cannot
// move the cursor up or clear the screen below it.
terminal_strings find_terminal();

struct window_size {
    std::size_t width = 80, height = 24;
};
window_size size_of_window();

// The modes of editing: no echo, no line discipline, no flow control (so
// that Ctrl-S, Ctrl-Q and Ctrl-V reach the program); the keyboard's
// signals (Ctrl-C, Ctrl-Z, Ctrl-\) and the output's line ends as they were.
termios editing_modes(const termios& original);

}  // namespace quadratic::console

#endif  // QUADRATIC_CONSOLE_SCREEN_HPP
