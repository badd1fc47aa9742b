// The kill ring and the undo steps.
#include "kills.hpp"

#include <utility>

namespace quadratic::console {

namespace {

// Killed texts sit in a bounded vector, newest last, and `yanked` marks the one put back last, so
// repeated yank_earlier calls walk towards older kills. Edits are kept as replacements whose
// offsets fit the text as it stood right after that edit, so steps can be taken back only newest
// first. Both undo_edit and revert work through take_back, and both clear `typing`, so the next
// character typed starts a step of its own.
constexpr std::size_t ring_size = 16;

}  // namespace

void keep_kill(kill_ring& ring, std::u32string text, bool joined, bool backwards) {
    if (text.empty()) return;
    if (joined && !ring.kills.empty()) {
        std::u32string& last = ring.kills.back();
        last = backwards ? text + last : last + text;
    } else {
        ring.kills.push_back(std::move(text));
        if (ring.kills.size() > ring_size) ring.kills.erase(ring.kills.begin());
    }
    ring.yanked = ring.kills.size() - 1;
}

const std::u32string* yank(kill_ring& ring) {
    if (ring.kills.empty()) return nullptr;
    ring.yanked = ring.kills.size() - 1;
    return &ring.kills.back();
}

// The pointer leads into the ring's own vector, so it holds only until the next keep_kill.
const std::u32string* yank_earlier(kill_ring& ring) {
    if (ring.kills.empty()) return nullptr;
    ring.yanked = ring.yanked == 0 ? ring.kills.size() - 1 : ring.yanked - 1;
    return &ring.kills[ring.yanked];
}

void note_typing(undo_list& undo, std::size_t at, std::u32string_view typed) {
    if (undo.typing && !undo.steps.empty()) {
        undo_step& last = undo.steps.back();
        // A step at 3 that inserted "ab" takes a character typed at 5; one typed elsewhere starts
        // a new step.
        if (last.removed.empty() && last.at + last.inserted.size() == at) {
            last.inserted += typed;
            return;
        }
    }
    undo.steps.push_back(undo_step{at, {}, std::u32string(typed), at});
    undo.typing = true;
}

void note_edit(undo_list& undo, std::u32string_view before, std::size_t cursor, std::u32string_view after) {
    undo.typing = false;
    std::size_t prefix = 0;
    const std::size_t shorter = before.size() < after.size() ? before.size() : after.size();
    while (prefix < shorter && before[prefix] == after[prefix]) ++prefix;
    std::size_t suffix = 0;
    // The suffix may not overlap the prefix, or the lengths below would wrap around. From "aa" to
    // "aaa" the prefix is 2, which leaves no suffix, and the step inserts "a" at 2.
    while (suffix < shorter - prefix && before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix])
        ++suffix;
    undo.steps.push_back(undo_step{prefix, std::u32string(before.substr(prefix, before.size() - prefix - suffix)),
                                   std::u32string(after.substr(prefix, after.size() - prefix - suffix)), cursor});
}

namespace {

void take_back(const undo_step& step, line& l) {
    l.text.replace(step.at, step.inserted.size(), step.removed);
    l.cursor = step.cursor <= l.text.size() ? step.cursor : l.text.size();
    if (l.mark > l.text.size()) l.mark = l.text.size();
}

}  // namespace

bool undo_edit(undo_list& undo, line& l) {
    undo.typing = false;
    if (undo.steps.empty()) return false;
    take_back(undo.steps.back(), l);
    undo.steps.pop_back();
    return true;
}

bool revert(undo_list& undo, line& l) {
    undo.typing = false;
    if (undo.steps.empty()) return false;
    for (auto step = undo.steps.rbegin(); step != undo.steps.rend(); ++step) take_back(*step, l);
    undo.steps.clear();
    return true;
}

}  // namespace quadratic::console
