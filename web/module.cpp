// The WebAssembly module's C entry points: one console line, the solver's
// discriminant, and the console's fixed texts. JavaScript (web/api.js and
// the page's worker) passes UTF-8 bytes in and reads the result back from
// the module's memory.
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>
#include <variant>

#include "quadratic/solver.hpp"
#include "session.hpp"

namespace {

// The last result, kept until the next call; JavaScript copies it out.
std::string result;

std::string_view view(const char* data, std::size_t size) { return {data, size}; }

}  // namespace

extern "C" {

// Space for JavaScript to write its input into.
char* q_alloc(std::size_t size) { return new char[size == 0 ? 1 : size]; }
void q_free(char* data) { delete[] data; }

const char* q_result() { return result.data(); }
std::size_t q_result_size() { return result.size(); }

// What the program writes after the prompt for this line.
void q_solve(const char* line, std::size_t size) {
    result.clear();
    quadratic::console::handle_line(view(line, size), result);
}

// What the program writes for `count` lines read from a file, given as
// one text with the lines separated by line feeds: the banner, the prompt
// and the answer for each line, the prompt and the end of input.
void q_transcript(const char* text, std::size_t size, std::size_t count) {
    result.assign(quadratic::console::banner);
    std::string_view rest = view(text, size);
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t end = std::min(rest.find('\n'), rest.size());
        result += quadratic::console::prompt;
        quadratic::console::handle_line(rest.substr(0, end), result);
        rest.remove_prefix(std::min(end + 1, rest.size()));
    }
    result += quadratic::console::prompt;
    result += quadratic::console::farewell;
}

// The first five fields of a line, as the console splits it, each followed
// by a line feed (fewer when the line has fewer): the coefficients and the
// options, for the graph and its variable's name.
void q_fields(const char* line, std::size_t size) {
    result.clear();
    const std::string_view text = view(line, size);
    std::size_t i = 0, fields = 0;
    while (fields < 5) {
        for (std::size_t k; i < text.size() && (k = quadratic::console::separator_at(text.substr(i))) != 0;) i += k;
        if (i == text.size()) break;
        const std::size_t start = i;
        while (i < text.size() && quadratic::console::separator_at(text.substr(i)) == 0) ++i;
        result.append(text.substr(start, i - start));
        result += '\n';
        ++fields;
    }
}

// D, √D and the roots of a·x² + b·x + c = 0 in kind `frc` (0 Dec, 1 Frc),
// one a line: "ok", D's text form, √D's display form (or "None"), then the
// roots' display forms. A failure gives "error", the failure's number
// (quadratic::failure) and its description.
void q_discriminant(const char* a, std::size_t a_size, const char* b, std::size_t b_size, const char* c,
                    std::size_t c_size, int frc) {
    result.clear();
    try {
        auto solved = quadratic::discriminant(view(a, a_size), view(b, b_size), view(c, c_size),
                                              frc ? quadratic::Frc : quadratic::Dec, true);
        const auto& s = std::get<quadratic::solution>(solved);
        result = "ok\n" + quadratic::to_string(s.discr) + '\n' +
                 (s.Dsqrt ? quadratic::display(*s.Dsqrt) : std::string("None")) + '\n';
        for (const auto& x : s.Xs) result += quadratic::display(x) + '\n';
    } catch (const quadratic::error& e) {
        result = "error\n" + std::to_string(static_cast<int>(e.what_failed)) + '\n' + e.what();
    } catch (const std::exception& e) {
        result = "error\n-1\n";
        result += e.what();
    }
}

// The console's fixed texts: 0 the banner, 1 the prompt, 2 what ends the
// output at the end of input, 3 the library's version, 4 the answer to a
// line longer than the console takes.
void q_text(int which) {
    switch (which) {
        case 0:
            result = quadratic::console::banner;
            break;
        case 1:
            result = quadratic::console::prompt;
            break;
        case 2:
            result = quadratic::console::farewell;
            break;
        case 4:
            result.clear();
            quadratic::console::append_line_too_long(result);
            break;
        default:
            result = quadratic::VERSION;
            break;
    }
}
}
