// Lines from a file or a pipe, read in large chunks.
//
// Reading standard input in large chunks: lines are found in the buffer
// with memchr and handed on as views, so a line is never copied. Output is
// flushed only before a read that may block.
#include <malloc.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "loops.hpp"
#include "output.hpp"
#include "session.hpp"

namespace quadratic::console {

namespace {

constexpr std::size_t initial_capacity = std::size_t{1} << 20;
constexpr std::size_t min_read = std::size_t{64} << 10;
// Enough to tell a line of max_line_bytes from a longer one.
constexpr std::size_t max_capacity = max_line_bytes + 1;

// malloc'd storage, so that growing a large buffer is realloc's page
// remapping rather than a copy beside the old one.
struct storage {
    char* bytes = nullptr;
    storage() = default;
    storage(const storage&) = delete;
    storage& operator=(const storage&) = delete;
    ~storage() { std::free(bytes); }
    char* get() const { return bytes; }
};

// data[begin, end) is read but not yet handed on; data[begin, scan) holds
// no line feed.
struct line_reader {
    storage data;
    std::size_t capacity = 0;
    std::size_t begin = 0, scan = 0, end = 0;
    bool at_end = false;
    bool never_blocks = false;  // a regular file or block device
    bool at_start = true;       // a byte-order mark may still come first
};

enum class got { line, too_long, end };

bool input_ready() {
    pollfd p{STDIN_FILENO, POLLIN, 0};
    return poll(&p, 1, 0) > 0;
}

// Reads more bytes after data[end]; false at the end of input.
bool fill(line_reader& r) {
    if (output::pending() && !r.never_blocks && !input_ready()) output::flush();
    for (;;) {
        const ssize_t n = ::read(STDIN_FILENO, r.data.get() + r.end, r.capacity - r.end);
        if (n > 0) {
            r.end += static_cast<std::size_t>(n);
            return true;
        }
        if (n == 0) {
            r.at_end = true;
            return false;
        }
        if (errno == EINTR) continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK) {
            // Standard input was left in non-blocking mode: wait for it.
            output::flush();
            pollfd p{STDIN_FILENO, POLLIN, 0};
            poll(&p, 1, -1);
            continue;
        }
        output::fail_reading(errno);
    }
}

// Moves data[begin, end) to the front.
void compact(line_reader& r) {
    if (r.begin == 0) return;
    std::memmove(r.data.get(), r.data.get() + r.begin, r.end - r.begin);
    r.scan -= r.begin;
    r.end -= r.begin;
    r.begin = 0;
}

void resize(line_reader& r, std::size_t capacity) {
    void* bytes = std::realloc(r.data.bytes, capacity);
    if (bytes == nullptr) output::fail_reading(ENOMEM);
    r.data.bytes = static_cast<char*>(bytes);
    r.capacity = capacity;
}

// A long line needs blocks of megabytes (the line itself, its numbers, the
// report); by default the allocator maps each anew and hands it back when
// freed, so that every long line faults its pages in afresh (a third of the
// time of lines of a million digits). From the first line longer than the
// buffer on, blocks up to 32 MiB come from the heap instead, and up to
// 64 MiB of it freed stays for the next line. (Not from the start: short
// lines run a little faster with the allocator's own settings.)
void keep_freed_memory() {
    static bool kept = false;
    if (kept) return;
    kept = true;
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
}

// Makes room for a read of at least min_read bytes, or for the rest of a
// line up to max_capacity.
void make_room(line_reader& r) {
    if (r.capacity - r.end >= min_read) return;
    compact(r);
    if (r.capacity - r.end < min_read && r.capacity < max_capacity) {
        keep_freed_memory();
        resize(r, std::min(r.capacity * 2, max_capacity));
    }
}

// Reads and drops the rest of an over-long line, a small buffer at a time.
void discard_line(line_reader& r) {
    r.begin = r.scan = r.end = 0;
    if (r.capacity > initial_capacity) resize(r, initial_capacity);
    while (fill(r)) {
        if (const void* nl = std::memchr(r.data.get(), '\n', r.end)) {
            r.begin = r.scan = static_cast<std::size_t>(static_cast<const char*>(nl) - r.data.get()) + 1;
            return;
        }
        r.end = 0;
    }
}

// A byte-order mark (U+FEFF in UTF-8), which some editors write at the
// start of a file, is skipped at the very start of the input only. Waits for
// more input only while the bytes so far could still be one, so a first line
// is never held back.
void skip_byte_order_mark(line_reader& r) {
    constexpr std::string_view mark = "\xEF\xBB\xBF";
    for (;;) {
        const std::size_t have = std::min(r.end, mark.size());
        if (std::string_view(r.data.get(), have) != mark.substr(0, have)) return;
        if (have == mark.size()) {
            r.begin = r.scan = mark.size();
            return;
        }
        if (r.at_end || !fill(r)) return;
    }
}

got next_line(line_reader& r, std::string_view& line) {
    if (r.at_start) {
        r.at_start = false;
        skip_byte_order_mark(r);
    }
    if (r.capacity > initial_capacity && r.end - r.begin < initial_capacity / 2) {
        // The long line that needed the room has been handled.
        compact(r);
        resize(r, initial_capacity);
    }
    for (;;) {
        if (r.scan < r.end) {
            char* const base = r.data.get();
            if (const void* nl = std::memchr(base + r.scan, '\n', r.end - r.scan)) {
                const std::size_t at = static_cast<std::size_t>(static_cast<const char*>(nl) - base);
                line = std::string_view(base + r.begin, at - r.begin);
                r.begin = r.scan = at + 1;
                return got::line;
            }
            r.scan = r.end;
        }
        if (r.at_end) {
            if (r.begin == r.end) return got::end;
            // A last line without a line feed is a line all the same.
            line = std::string_view(r.data.get() + r.begin, r.end - r.begin);
            r.begin = r.scan = r.end;
            return got::line;
        }
        if (r.end - r.begin > max_line_bytes) {
            discard_line(r);
            return got::too_long;
        }
        make_room(r);
        fill(r);
    }
}

}  // namespace

void run_batch() {
    line_reader r;
    resize(r, initial_capacity);
    struct stat st {};
    r.never_blocks = fstat(STDIN_FILENO, &st) == 0 && (S_ISREG(st.st_mode) || S_ISBLK(st.st_mode));

    std::string out;
    out.reserve(4096);
    workspace storage;  // written over by every line's working
    // Each line's answer goes out together with the prompt after it.
    output::put(prompt);
    for (;;) {
        std::string_view line;
        const got g = next_line(r, line);
        if (g == got::end) {
            output::put(farewell);
            output::finish();
        }
        out.clear();
        if (g == got::too_long) {
            append_line_too_long(out);
        } else {
            handle_line(line, out, storage);
        }
        out += prompt;
        output::put(out);
        if (out.capacity() > (std::size_t{1} << 20)) std::string().swap(out);
    }
}

}  // namespace quadratic::console
