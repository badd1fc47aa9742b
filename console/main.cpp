// quadratic: the console program: the banner, then one of the two loops.
//
// quadratic: the console program. Writes the banner, then answers one
// equation per line (see session.hpp) until the end of input or a keyboard
// interrupt.
#include <langinfo.h>
#include <unistd.h>

#include <clocale>
#include <cstring>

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

}  // namespace

int main() {
    using namespace quadratic::console;
    use_utf8_ctype();
    output::start();
    output::put(banner);
    if (isatty(STDIN_FILENO) && isatty(STDOUT_FILENO)) run_terminal();
    run_batch();
}
