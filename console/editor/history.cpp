// The history of this run and its searches.
#include "history.hpp"

#include "text.hpp"

namespace quadratic::console {

namespace {

// The most lines kept; past it the oldest is dropped.
constexpr std::size_t history_size = 1000;

}  // namespace

void enter_line(history& h, std::u32string_view text) {
    // Edits made to older lines are forgotten here, so those lines show again as they were
    // entered.
    h.changed.clear();
    if (!text.empty() && (h.lines.empty() || h.lines.back() != text)) {
        h.lines.emplace_back(text);
        if (h.lines.size() > history_size) h.lines.erase(h.lines.begin());
    }
    h.at = h.lines.size();
}

std::u32string_view text_of(const history& h, std::size_t index) {
    // An edited copy goes before the stored line. The new line's index is in neither until it has
    // been left once, and gives an empty text.
    if (const auto found = h.changed.find(index); found != h.changed.end()) return found->second;
    return index < h.lines.size() ? std::u32string_view(h.lines[index]) : std::u32string_view();
}

std::u32string_view original_text(const history& h) {
    return h.at < h.lines.size() ? std::u32string_view(h.lines[h.at]) : std::u32string_view();
}

void go_to_line(history& h, line& l, std::size_t index) {
    // Must run before `h.at` changes, as the text is filed under the index of the line being left.
    h.changed[h.at] = l.text;
    h.at = index;
    l.text = std::u32string(text_of(h, index));
    l.cursor = l.text.size();
    l.mark = 0;
    l.has_mark = false;
}

bool search(const history& h, std::u32string_view current, std::u32string_view pattern, bool forward, bool skip,
            found& where) {
    std::size_t index = where.index, at = where.at;
    for (;;) {
        // The line being edited may have changed since it was last filed in `changed`, so its text
        // comes from the caller.
        const std::u32string_view text = index == h.at ? current : text_of(h, index);
        if (at > text.size()) at = text.size();
        std::size_t hit = std::u32string_view::npos;
        if (forward) {
            const std::size_t from = skip ? at + 1 : at;
            if (from <= text.size()) hit = text.find(pattern, from);
        } else if (!(skip && at == 0)) {
            // To skip a match, the search starts one place before it: in "abab" from 2, rfind
            // starts at 1 and finds 0. At place 0 nothing lies before, and the search goes on to
            // an older line.
            hit = text.rfind(pattern, skip ? at - 1 : at);
        }
        if (hit != std::u32string_view::npos && !(skip && hit == at && pattern.empty())) {
            where = {index, hit};
            return true;
        }
        // Only the starting place is skipped; in the other lines every match counts.
        skip = false;
        if (forward) {
            if (index >= h.lines.size()) return false;
            ++index;
            at = 0;
        } else {
            if (index == 0) return false;
            --index;
            // Stands for the end of the older line; the check at the top of the loop cuts it to
            // the text's size.
            at = std::u32string_view::npos;
        }
    }
}

std::u32string_view last_field(std::u32string_view text) {
    std::size_t end = text.size();
    while (end > 0 && is_blank(text[end - 1])) --end;
    // For "ls a/b  " the field runs from 3 to 6, "a/b". With nothing but blanks both ends are 0
    // and the result is empty.
    std::size_t begin = end;
    while (begin > 0 && !is_blank(text[begin - 1])) --begin;
    return text.substr(begin, end - begin);
}

}  // namespace quadratic::console
