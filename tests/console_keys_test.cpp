// Escape sequences of keys (keys.hpp): each read whole, to the action it
// stands for or to nothing, and never a character more or less than the
// sequence.
#include <gtest/gtest.h>

#include <string>

#include "keys.hpp"

namespace {

using namespace quadratic::console;
using enum key_action;

struct sequence_case {
    const char32_t* in;
    std::size_t length;  // 0: incomplete
    key_action action;
};

std::string printable(std::u32string_view s) {
    std::string out;
    for (const char32_t c : s) out += c == U'\x1b' ? std::string("ESC ") : std::string(1, static_cast<char>(c));
    return out;
}

TEST(ReadEscape, KeysOfEveryTerminal) {
    const sequence_case cases[] = {
        // arrows: CSI (normal mode), SS3 (application mode, vt100)
        {U"\x1b[D", 3, left},
        {U"\x1b[C", 3, right},
        {U"\x1b[A", 3, up},
        {U"\x1b[B", 3, down},
        {U"\x1bOD", 3, left},
        {U"\x1bOC", 3, right},
        {U"\x1bOA", 3, up},
        {U"\x1bOB", 3, down},
        // Shift: as the arrow itself (xterm, rxvt)
        {U"\x1b[1;2D", 6, left},
        {U"\x1b[1;2C", 6, right},
        {U"\x1b[1;2A", 6, up},
        {U"\x1b[d", 3, left},
        {U"\x1b[c", 3, right},
        // Ctrl, Alt, Meta and Esc before the key: a word
        {U"\x1b[1;5D", 6, word_left},
        {U"\x1b[1;5C", 6, word_right},
        {U"\x1b[5D", 4, word_left},
        {U"\x1b[5C", 4, word_right},
        {U"\x1bO5D", 4, word_left},
        {U"\x1bO5C", 4, word_right},
        {U"\x1bOd", 3, word_left},
        {U"\x1bOc", 3, word_right},
        {U"\x1b[1;3D", 6, word_left},
        {U"\x1b[1;3C", 6, word_right},
        {U"\x1b[1;9D", 6, word_left},
        {U"\x1b[1;6D", 6, word_left},
        {U"\x1b\x1b[D", 4, word_left},
        {U"\x1b\x1b[C", 4, word_right},
        {U"\x1b\x1bOD", 4, word_left},
        {U"\x1b[1D", 4, left},
        // Home and End
        {U"\x1b[H", 3, home},
        {U"\x1b[F", 3, end},
        {U"\x1bOH", 3, home},
        {U"\x1bOF", 3, end},
        {U"\x1b[1~", 4, home},
        {U"\x1b[4~", 4, end},
        {U"\x1b[7~", 4, home},
        {U"\x1b[8~", 4, end},
        {U"\x1b[1;2H", 6, home},
        {U"\x1b[1;5F", 6, end},
        // Delete: a character; with Ctrl, Alt or Esc before it, a word
        {U"\x1b[3~", 4, delete_char},
        {U"\x1b[3;2~", 6, delete_char},
        {U"\x1b[3;5~", 6, delete_word},
        {U"\x1b[3;3~", 6, delete_word},
        {U"\x1b\x1b[3~", 5, delete_word},
        {U"\x1b[3^", 4, delete_word},
        // keys that do nothing here, read whole
        {U"\x1b[2~", 4, none},
        {U"\x1b[5~", 4, none},
        {U"\x1b[6~", 4, none},
        {U"\x1b[5;2~", 6, none},
        {U"\x1b[24~", 5, none},
        {U"\x1b[15;5~", 7, none},
        {U"\x1bOP", 3, none},
        {U"\x1bO2P", 4, none},
        {U"\x1b[1;2P", 6, none},
        {U"\x1b[[A", 4, none},
        {U"\x1b[[E", 4, none},
        {U"\x1b[Z", 3, none},
        {U"\x1b[E", 3, none},
        {U"\x1b[G", 3, none},
        {U"\x1b[200~", 6, none},
        {U"\x1b[97;5u", 7, none},
        {U"\x1b[?1;2c", 7, none},
        {U"\x1b[<0;1;2M", 9, none},
        {U"\x1b[1 q", 5, none},
        {U"\x1b[1;2$D", 7, none},
        {U"\x1bOM", 3, none},
        {U"\x1bOp", 3, none},
        // Esc (Alt) and a character: Meta, as libedit binds it
        {U"\x1b"
         U"b",
         2, meta},
        {U"\x1b"
         U"f",
         2, meta},
        {U"\x1b"
         U"ж",
         2, meta},
        {U"\x1b\x7f", 2, meta},
        // Esc Esc and a character: the first Esc is dropped
        {U"\x1b\x1b"
         U"b",
         1, none},
        // incomplete: more is read
        {U"\x1b", 0, none},
        {U"\x1b\x1b", 0, none},
        {U"\x1b[", 0, none},
        {U"\x1b[1;5", 0, none},
        {U"\x1b[1;5 ", 0, none},
        {U"\x1bO", 0, none},
        {U"\x1bO5", 0, none},
        {U"\x1b[[", 0, none},
        {U"\x1b\x1b[3", 0, none},
        // a character that cannot continue the sequence ends it, unread
        {U"\x1b[1;\x01", 4, none},
        {U"\x1b[1;ж", 4, none},
        {U"\x1bO\r", 2, none},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(printable(c.in));
        const escape e = read_escape(c.in);
        EXPECT_EQ(e.length, c.length);
        EXPECT_EQ(e.action, c.action);
    }
}

TEST(ReadEscape, WhatFollowsIsNotTaken) {
    // A sequence followed by typed text: only the sequence is read.
    for (const char32_t* in : {U"\x1b[2~1 -5 6", U"\x1b[1;5D12", U"\x1bOD~", U"\x1b[[A1", U"\x1b[3;5~~"}) {
        SCOPED_TRACE(printable(in));
        const std::u32string_view text(in);
        const escape e = read_escape(text);
        ASSERT_GT(e.length, 0u);
        std::u32string_view sequence = text.substr(0, e.length);
        EXPECT_EQ(read_escape(sequence).length, e.length) << "complete without what follows";
        for (std::size_t n = 1; n < e.length; ++n) EXPECT_EQ(read_escape(text.substr(0, n)).length, 0u) << n;
    }
}

}  // namespace
