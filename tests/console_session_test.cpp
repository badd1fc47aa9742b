// One line of the session through handle_line: splitting, the option
// fields, the slash rule, the report and the failure lines. The same table
// runs through the built program in console_transcript_test.cpp.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "console_cases.hpp"
#include "session.hpp"

namespace {

using namespace quadratic::console;
using namespace console_cases;

TEST(HandleLine, TableOfLines) {
    for (const auto& c : lines()) {
        SCOPED_TRACE(printable(c.line));
        std::string out = "kept";
        handle_line(c.line, out);
        EXPECT_EQ(out, "kept" + c.want);
    }
}

// Lines of 1 to 64 ASCII bytes are split a word at a time; blanks after
// a line change none of its fields but send it the general way. Random
// lines of field bytes, every separator and the bytes beside them
// (\b, \x0E, \x1F, !, NUL, DEL), and lines whose fields meet the words'
// edges.
TEST(HandleLine, ShortAsciiLinesSplitAsLongerOnes) {
    std::vector<std::string> lines = {
        std::string(64, '7'),          // one field of all 64 bytes
        std::string(63, ' ') + "1",    // a field in the last byte
        "1234567 1234567 1234567 -f",  // fields ending at the words' edges
        "12345678 12345678 12345678",
        "1 2 3" + std::string(59, ' '),
        "1/2" + std::string(61, '\t'),
        "1 2 3/4" + std::string(56, ' ') + "y",
        "1 2 3 a/b",
        "1 2 3 4/5 -f",
        "/",
        "7",
    };
    const std::string bytes = "0123456789-./eExfy \t\n\v\f\r \b\x0E\x1F!";
    std::mt19937 random(2025);
    for (int i = 0; i < 20000; ++i) {
        std::string line(std::uniform_int_distribution<std::size_t>(1, 64)(random), ' ');
        for (char& ch : line) ch = bytes[std::uniform_int_distribution<std::size_t>(0, bytes.size() - 1)(random)];
        if (i % 100 == 0) line[line.size() / 2] = i % 200 == 0 ? '\0' : '\x7F';
        lines.push_back(line);
    }
    for (const std::string& line : lines) {
        SCOPED_TRACE(printable(line));
        std::string fast, general;
        handle_line(line, fast);
        handle_line(line + std::string(65, ' '), general);
        ASSERT_EQ(fast, general);
    }
}

TEST(HandleLine, EveryFailureIsOneLine) {
    for (const auto& c : lines()) {
        if (c.want.empty() || c.want[0] == '\n') continue;  // a report
        SCOPED_TRACE(printable(c.line));
        std::string out;
        handle_line(c.line, out);
        ASSERT_FALSE(out.empty());
        EXPECT_EQ(out.find('\n'), out.size() - 1) << "one line, ended by its newline";
        EXPECT_GT(out.size(), 20u) << "a description, not a fragment";
        EXPECT_EQ(out.find("D = "), std::string::npos) << "nothing of a report";
    }
}

TEST(HandleLine, FieldLimit) {
    const std::string at_limit(max_field_bytes, 'v');
    std::string out;
    handle_line("1 2 1 " + at_limit, out);
    EXPECT_EQ(out, one("0", "0", "-1", "(" + at_limit + " + 1)^2", at_limit));

    for (const std::string& line : {"1 2 1 " + at_limit + "w", at_limit + "1 2 1", "1 2 1 x y " + at_limit + "w"}) {
        out.clear();
        handle_line(line, out);
        EXPECT_EQ(out, field_too_long(std::string(40, 'v'), max_field_bytes + 1));
    }
}

TEST(HandleLine, LineLimit) {
    std::string line = "1 2 1";
    line.resize(max_line_bytes, ' ');
    std::string out;
    handle_line(line, out);
    EXPECT_EQ(out, one("0", "0", "-1", "(x + 1)^2"));

    line += ' ';
    out.clear();
    handle_line(line, out);
    EXPECT_EQ(out, line_too_long());
    out.clear();
    append_line_too_long(out);
    EXPECT_EQ(out, line_too_long());
}

TEST(HandleLine, Separators) {
    for (const char* sep : separators) {
        SCOPED_TRACE(printable(sep));
        EXPECT_EQ(separator_at(std::string(sep) + "1"), std::string_view(sep).size());
    }
    for (const char* other : not_separators) {
        SCOPED_TRACE(printable(other));
        EXPECT_EQ(separator_at(other), 0u);
    }
    EXPECT_EQ(separator_at(""), 0u);
    EXPECT_EQ(separator_at("\xE2\x80"), 0u);  // a cut-off sequence
}

TEST(HandleLine, Utf8Validity) {
    const struct {
        std::string text;
        std::size_t valid;
    } rows[] = {
        {"", 0},
        {"plain ascii text, long enough for words", 39},
        {"ж√\xF0\x9F\x98\x80", 9},
        {"ab\xFF", 2},
        {"\xC0\x80", 0},          // overlong NUL
        {"a\xE0\x9F\xBF", 1},     // overlong three-byte form
        {"\xED\xA0\x80", 0},      // a surrogate
        {"\xED\x9F\xBF", 3},      // U+D7FF, just below
        {"\xF4\x8F\xBF\xBF", 4},  // U+10FFFF
        {"\xF4\x90\x80\x80", 0},  // beyond U+10FFFF
        {"\xF0\x8F\xBF\xBF", 0},  // overlong four-byte form
        {"12345678\xD0", 8},      // cut off at the end
        {"12345678\xD0\xB6", 10},
        {"\x80", 0},  // a lone continuation byte
        {std::string("a\0b", 3), 3},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(printable(r.text));
        EXPECT_EQ(valid_utf8_prefix(r.text), r.valid);
    }
}

}  // namespace
