// Lines at a terminal: the terminal's modes, its bytes given to the line
// editor (editor/editor.hpp) as they come, what the editor draws written
// out, the signals of the window and of Ctrl-Z, and each line entered
// answered.
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <string>
#include <string_view>

#include "editor.hpp"
#include "input.hpp"
#include "loops.hpp"
#include "output.hpp"
#include "screen.hpp"
#include "session.hpp"
#include "text.hpp"

namespace quadratic::console {

namespace {

window window_now() {
    const window_size size = size_of_window();
    return window{size.width, size.height};
}

// Ctrl-D on an empty line, or the terminal closed: the farewell, the
// terminal's own modes back, and the program ends.
[[noreturn]] void end_of_input(const termios& original) {
    output::put(farewell);
    output::flush();
    tcsetattr(STDIN_FILENO, TCSADRAIN, &original);
    output::finish();
}

}  // namespace

void run_terminal() {
    termios original{};
    if (tcgetattr(STDIN_FILENO, &original) != 0) return;
    output::keep_terminal_modes(original);
    const termios editing = editing_modes(original);
    if (tcsetattr(STDIN_FILENO, TCSADRAIN, &editing) != 0) return;

    editor e;
    e.terminal = find_terminal();
    e.size = window_now();
    reader r;
    start_reading(r, original);
    std::string drawing, utf8, out;
    for (;;) {
        drawing.clear();
        const editor_event event = run(e, drawing);
        output::put(drawing);
        switch (event) {
            case editor_event::need_input:
                break;
            case editor_event::entered:
                // The other half of a CR LF pair that comes right after it.
                if (!pending(e.keys) && read_ready(r)) {
                    give(e.keys, std::string_view(r.bytes.data(), r.size));
                    skip_paired_line_end(e.keys);
                }
                utf8.clear();
                append_utf8(utf8, e.l.text);
                out.clear();
                handle_line(utf8, out);
                output::put(out);
                continue;
            case editor_event::interrupt:
                std::raise(SIGINT);  // as Ctrl-C at the terminal: the program ends
                continue;
            case editor_event::end_of_input:
                end_of_input(original);
        }
        output::flush();
        switch (read_input(r)) {
            case input_event::bytes:
                give(e.keys, std::string_view(r.bytes.data(), r.size));
                break;
            case input_event::end_of_input:
                end_of_input(original);
            case input_event::failed:
                output::fail_reading(errno != 0 ? errno : EIO);
            case input_event::resized:
                resize(e, window_now());
                break;
            case input_event::continued:
                screen_lost(e);  // the cursor stands at the start of a fresh row
                break;
            case input_event::suspend:
                // Below the line first, so that the shell's report of the job comes after it.
                drawing.clear();
                leave_line(e, drawing);
                output::put(drawing);
                output::flush();
                stop_program();
                screen_lost(e);  // continued: at the start of a fresh row
                break;
        }
    }
}

}  // namespace quadratic::console
