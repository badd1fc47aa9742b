// The terminal's strings, the window's size and the editing modes.
#include "screen.hpp"

#include <sys/ioctl.h>
#include <unistd.h>

#include <string>

// After our own headers: term.h defines macros with common names.
#include <term.h>

namespace quadratic::console {

namespace {

// A terminfo string without its padding ($<5>, $<2*/>), which no emulator needs.
std::string string_of(const char* name) {
    const char* s = tigetstr(name);
    // Null means the terminal lacks the string, -1 that the name is no string capability; both
    // come back empty.
    if (s == nullptr || s == reinterpret_cast<const char*>(-1)) return {};
    std::string out;
    for (const char* p = s; *p != '\0'; ++p) {
        if (p[0] == '$' && p[1] == '<') {
            const char* close = p;
            while (*close != '\0' && *close != '>') ++close;
            // "\E[J$<50>" yields "\E[J": the loop's own step passes the '>'. An unclosed "$<" is
            // kept as text.
            if (*close == '>') {
                p = close;
                continue;
            }
        }
        out += *p;
    }
    return out;
}

}  // namespace

terminal_strings find_terminal() {
    terminal_strings t;
    int status = 0;
    // With a status pointer given, setupterm returns its errors instead of printing them and
    // exiting.
    if (setupterm(nullptr, STDOUT_FILENO, &status) != 0 || status != 1) return t;
    t.up = string_of("cuu1");
    t.clear_down = string_of("ed");
    t.clear_right = string_of("el");
    t.clear_all = string_of("clear");
    t.auto_margins = tigetflag("am") > 0;
    // All or nothing: a partly usable or hardcopy terminal keeps none of its strings.
    if (t.up.empty() || t.clear_down.empty() || tigetflag("hc") > 0) t = terminal_strings{};
    // The strings are copies by now, so they outlive the terminfo entry.
    del_curterm(cur_term);
    return t;
}

window_size size_of_window() {
    window_size size;
    winsize w{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &w) == 0) {
        // A terminal that doesn't know its size may report 0; the default 80 by 24 then stands.
        if (w.ws_col > 0) size.width = w.ws_col;
        if (w.ws_row > 0) size.height = w.ws_row;
    }
    return size;
}

termios editing_modes(const termios& original) {
    termios modes = original;
    // Without ICRNL, Enter arrives as CR, distinct from LF.
    modes.c_iflag &= ~static_cast<tcflag_t>(ICRNL | INLCR | IGNCR | IXON | ISTRIP);
    modes.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | IEXTEN);
    // A read waits for one byte, with no timeout.
    modes.c_cc[VMIN] = 1;
    modes.c_cc[VTIME] = 0;
    return modes;
}

}  // namespace quadratic::console
