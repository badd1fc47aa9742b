// Reading lines at a terminal through libedit: emacs-style editing keys,
// multibyte (UTF-8) characters, and a history that lives in memory for this
// run only. No start-up file is read. libedit's own signal handling stays
// off: the SIGINT handler in output.cpp restores the terminal's modes.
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

// `prompt` views a string literal, so its text ends in a NUL as libedit needs.
extern "C" char* prompt_of(EditLine*) { return const_cast<char*>(prompt.data()); }

}  // namespace

void run_terminal() {
    termios modes{};
    if (tcgetattr(STDIN_FILENO, &modes) == 0) output::keep_terminal_modes(modes);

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

    std::string out;
    std::string entry;
    for (;;) {
        output::flush();
        int count = 0;
        const char* got = el_gets(el, &count);
        if (got == nullptr || count <= 0) {
            // End of input (Ctrl-D on an empty line) or a failed read.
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
        if (line.size() > max_line_bytes) {
            append_line_too_long(out);
        } else {
            handle_line(line, out);
        }
        output::put(out);
    }
}

}  // namespace quadratic::console
