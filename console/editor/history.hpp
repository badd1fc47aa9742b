// The lines entered in this run, in memory only, and what the keys do with
// them: ↑ and ↓ (a line changed there stays changed until a line is
// entered), the incremental searches (Ctrl-R, Ctrl-S) and the last field of
// an earlier line (Alt-., Alt-_).
#ifndef QUADRATIC_CONSOLE_HISTORY_HPP
#define QUADRATIC_CONSOLE_HISTORY_HPP

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "edit.hpp"

namespace quadratic::console {

struct history {
    std::vector<std::u32string> lines;  // oldest first
    // While a line is edited: the lines changed so far, by index (the new
    // line at lines.size()), and the index of the line being edited.
    std::map<std::size_t, std::u32string> changed;
    std::size_t at = 0;
};

// An entered line: kept (unless empty or the same as the last), the
// changes forgotten, the new line after the last.
void enter_line(history& h, std::u32string_view text);
// The text of line `index` as it stands (changed or not), the one being
// edited aside.
std::u32string_view text_of(const history& h, std::size_t index);
// The text of the line being edited as it was before this line's edits:
// the history's line, or empty for the new line.
std::u32string_view original_text(const history& h);
// Goes to line `index`, keeping the changes of `l` (the line at h.at) and
// putting the text of line `index` into `l`, the cursor at its end.
void go_to_line(history& h, line& l, std::size_t index);

// Where an incremental search found its text: a line and the place in it.
struct found {
    std::size_t index;
    std::size_t at;
};
// Searches the lines for `pattern` from line `from.index`, place
// `from.at`, towards older lines (or newer ones, `forward`): a match at
// `from` itself counts unless `skip` is set. `current` is the text of the
// line h.at, as edited. False when there is none.
bool search(const history& h, std::u32string_view current, std::u32string_view pattern, bool forward, bool skip,
            found& where);

// The last field (blank-separated) of `text`; empty when it has none.
std::u32string_view last_field(std::u32string_view text);

}  // namespace quadratic::console

#endif  // QUADRATIC_CONSOLE_HISTORY_HPP
