// quadratic: the console program. Writes the banner, then answers one
// equation per line (see session.hpp) until the end of input or a keyboard
// interrupt.
#include <clocale>
#include <cstring>

#include <langinfo.h>
#include <malloc.h>
#include <unistd.h>

#include "loops.hpp"
#include "output.hpp"
#include "session.hpp"

namespace {

// Console text is UTF-8: the character type follows the environment when
// that is UTF-8, and is C.UTF-8 otherwise. No other locale category is set,
// so nothing else depends on the environment.
void use_utf8_ctype() {
    const char* set = std::setlocale(LC_CTYPE, "");
    if (set == nullptr || std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0) std::setlocale(LC_CTYPE, "C.UTF-8");
}

// A long line needs blocks of megabytes (the line itself, its numbers, the
// report); by default the allocator maps each anew and hands it back when
// freed, so that every long line faults its pages in afresh (a third of the
// time of lines of a million digits). Blocks up to 32 MiB come from the
// heap instead, and up to 64 MiB of it freed stays for the next line.
void keep_freed_memory() {
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
}

}  // namespace

int main() {
    using namespace quadratic::console;
    keep_freed_memory();
    use_utf8_ctype();
    output::start();
    output::put(banner);
    if (isatty(STDIN_FILENO) && isatty(STDOUT_FILENO)) run_terminal();
    run_batch();
}
