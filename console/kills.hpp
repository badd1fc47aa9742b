// What the line keeps of its past: the kill ring (Ctrl-K, Ctrl-U, Ctrl-W
// and the like put their text there; Ctrl-Y puts it back, Alt-Y cycles
// through earlier kills) and the undo steps (Ctrl-_, Ctrl-X Ctrl-U).
#ifndef QUADRATIC_CONSOLE_KILLS_HPP
#define QUADRATIC_CONSOLE_KILLS_HPP

#include <cstddef>
#include <string>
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

struct snapshot {
    std::u32string text;
    std::size_t cursor = 0;
};

struct undo_list {
    std::vector<snapshot> steps;  // the line before each edit, oldest first
    bool typing = false;          // the last edit typed a character
};

// Notes an edit that changed the line from `before`. A run of typed
// characters (`typed`, one after another) is one step.
void note_edit(undo_list& undo, const line& before, bool typed);
// Puts back the line as it was before the last step; false when there is
// none.
bool undo_edit(undo_list& undo, line& l);
// The line as it was before its first step.
bool revert(undo_list& undo, line& l);

}  // namespace quadratic::console

#endif  // QUADRATIC_CONSOLE_KILLS_HPP
