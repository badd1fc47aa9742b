// What the line keeps of its past: the kill ring (Ctrl-K, Ctrl-U, Ctrl-W
// and the like put their text there; Ctrl-Y puts it back, Alt-Y cycles
// through earlier kills) and the undo steps (Ctrl-_, Ctrl-X Ctrl-U).
#ifndef QUADRATIC_CONSOLE_KILLS_HPP
#define QUADRATIC_CONSOLE_KILLS_HPP

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "edit.hpp"

namespace quadratic::console {

struct kill_ring {
    std::vector<std::u32string> kills;  // oldest first
    std::size_t yanked = 0;             // the kill Ctrl-Y or Alt-Y put back last
};

// Keeps a killed text. Kills by keys pressed one after another make one
// text (`joined`): a kill backwards goes before it, one forwards after it.
void keep_kill(kill_ring& ring, std::u32string text, bool joined, bool backwards);
// The text Ctrl-Y puts back (the last kill); null when there is none.
const std::u32string* yank(kill_ring& ring);
// The kill before the one put back last (cycling to the newest after the
// oldest), for Alt-Y right after Ctrl-Y or Alt-Y.
const std::u32string* yank_earlier(kill_ring& ring);

// One edit: at `at`, `removed` gave way to `inserted`; the cursor stood at
// `cursor` before it. Only what changed is kept, not the line.
struct undo_step {
    std::size_t at = 0;
    std::u32string removed, inserted;
    std::size_t cursor = 0;
};

struct undo_list {
    std::vector<undo_step> steps;  // oldest first
    bool typing = false;           // the last edit typed characters
};

// Notes characters typed at `at` (the cursor before them). A run of typed
// characters, one after another, is one step.
void note_typing(undo_list& undo, std::size_t at, std::u32string_view typed);
// Notes an edit that changed the line from `before` (the cursor then at
// `cursor`) to `after`.
void note_edit(undo_list& undo, std::u32string_view before, std::size_t cursor, std::u32string_view after);
// Puts back the line as it was before the last step; false when there is
// none.
bool undo_edit(undo_list& undo, line& l);
// The line as it was before its first step.
bool revert(undo_list& undo, line& l);

}  // namespace quadratic::console

#endif  // QUADRATIC_CONSOLE_KILLS_HPP
