// The kill ring and the undo steps.
#include "kills.hpp"

#include <utility>

namespace quadratic::console {

namespace {

constexpr std::size_t ring_size = 16;

}  // namespace

void keep_kill(kill_ring& ring, std::u32string text, bool joined, bool backwards) {
    // An empty kill leaves the ring and `yanked` as they were.
    if (text.empty()) return;
    if (joined && !ring.kills.empty()) {
        std::u32string& last = ring.kills.back();
        last = backwards ? text + last : last + text;
    } else {
        ring.kills.push_back(std::move(text));
        // The 17th kill pushes out the oldest, which shifts every index down by one; `yanked` is
        // therefore set only afterwards.
        if (ring.kills.size() > ring_size) ring.kills.erase(ring.kills.begin());
    }
    ring.yanked = ring.kills.size() - 1;
}

// The pointer leads into the ring itself, so a later `keep_kill` can invalidate it.
const std::u32string* yank(kill_ring& ring) {
    if (ring.kills.empty()) return nullptr;
    ring.yanked = ring.kills.size() - 1;
    return &ring.kills.back();
}

const std::u32string* yank_earlier(kill_ring& ring) {
    if (ring.kills.empty()) return nullptr;
    // With three kills, `yanked` goes 2, 1, 0, then 2 again.
    ring.yanked = ring.yanked == 0 ? ring.kills.size() - 1 : ring.yanked - 1;
    return &ring.kills[ring.yanked];
}

void note_edit(undo_list& undo, const line& before, bool typed) {
    // Only the first character of a typed run stores a snapshot, so one undo removes the whole
    // run.
    if (!(typed && undo.typing)) undo.steps.push_back(snapshot{before.text, before.cursor});
    undo.typing = typed;
}

bool undo_edit(undo_list& undo, line& l) {
    // Ends the run, so the next typed character stores its own snapshot.
    undo.typing = false;
    if (undo.steps.empty()) return false;
    snapshot back = std::move(undo.steps.back());
    undo.steps.pop_back();
    l.text = std::move(back.text);
    l.cursor = back.cursor;
    // Snapshots hold no mark; the present one may lie past the end of the restored text.
    if (l.mark > l.text.size()) l.mark = l.text.size();
    return true;
}

bool revert(undo_list& undo, line& l) {
    undo.typing = false;
    if (undo.steps.empty()) return false;
    snapshot first = std::move(undo.steps.front());
    // Drops the later steps too: a revert cannot itself be undone.
    undo.steps.clear();
    l.text = std::move(first.text);
    l.cursor = first.cursor;
    if (l.mark > l.text.size()) l.mark = l.text.size();
    return true;
}

}  // namespace quadratic::console
