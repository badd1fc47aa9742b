// quadratic: the console program: the banner, then one of the two loops.
//
// quadratic: the console program. Writes the banner, then answers one
// equation per line (see session.hpp) until the end of input or a keyboard
// interrupt. Equations come only from standard input: the one argument taken
// is --help, --version or --steps (each answer with the working step by
// step before it), and any other argument is refused rather than ignored,
// so that an equation typed on the command line is not lost.
#include <langinfo.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "loops.hpp"
#include "output.hpp"
#include "quadratic/solver.hpp"
#include "session.hpp"

namespace {

// Console text is UTF-8: the character type follows the environment when
// that is UTF-8, and is C.UTF-8 otherwise. No other locale category is set,
// so nothing else depends on the environment.
void use_utf8_ctype() {
    const char* set = std::setlocale(LC_CTYPE, "");
    if (set == nullptr || std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0) std::setlocale(LC_CTYPE, "C.UTF-8");
}

constexpr std::string_view usage_line = "quadratic [--help | --version | --steps]";

// Written by --help after "Використання: " and the usage line: what the
// program does, the input line and the two arguments.
constexpr std::string_view help =
    "\n"
    "\n"
    "Розв'язує квадратні рівняння a·x² + b·x + c = 0 і показує хід розв'язку:\n"
    "дискримінант D, √D, корені та розклад на множники. Рівняння програма\n"
    "читає зі стандартного вводу (термінала, файлу чи каналу), по одному в рядку:\n"
    "\n"
    "    a b c [змінна] [-f]\n"
    "\n"
    "  a b c    коефіцієнти: десяткові числа (2, -1.5, .5, 3e-4, Infinity)\n"
    "           або звичайні дроби (3, -1/2, 0.25)\n"
    "  змінна   назва змінної у відповіді (без неї — x)\n"
    "  -f       рахувати точно, у звичайних дробах; коефіцієнт зі скісною\n"
    "           рискою вмикає їх і без -f\n"
    "\n"
    "Кінець вводу (Ctrl-D на порожньому рядку) або Ctrl-C завершує програму.\n"
    "Приклад: echo '1 -5 6' | quadratic\n"
    "\n"
    "  --help     вивести цей текст\n"
    "  --version  вивести версію\n"
    "  --steps    показувати перед кожною відповіддю хід розв'язання крок за кроком\n";

// Answers the command line when there is one: --help and --version write
// their text and end with status 0; --steps alone turns the steps on;
// anything else writes one line on standard error and ends with status 2.
void answer_arguments(int argc, char** argv) {
    using namespace quadratic::console;
    if (argc <= 1) return;
    const std::string_view first = argv[1];
    if (argc == 2 && first == "--steps") {
        show_steps(true);
        return;
    }
    if (argc == 2 && (first == "--help" || first == "--version")) {
        output::start();
        if (first == "--help") {
            output::put("Використання: ");
            output::put(usage_line);
            output::put(help);
        } else {
            output::put("quadratic ");
            output::put(quadratic::VERSION);
            output::put("\n");
        }
        output::finish();
    }
    // The argument to name: after one of the three, the one that follows.
    const bool known = first == "--help" || first == "--version" || first == "--steps";
    const std::string_view extra = known ? std::string_view(argv[2]) : first;
    const std::string line =
        "quadratic: зайвий аргумент " + quadratic::quote(extra) +
        ": програма не приймає аргументів, рівняння читає зі свого вводу; використання: " + std::string(usage_line) +
        "\n";
    std::fputs(line.c_str(), stderr);
    std::exit(2);
}

}  // namespace

int main(int argc, char** argv) {
    using namespace quadratic::console;
    use_utf8_ctype();
    answer_arguments(argc, argv);
    output::start();
    output::put(banner);
    if (isatty(STDIN_FILENO) && isatty(STDOUT_FILENO)) run_terminal();
    run_batch();
}
