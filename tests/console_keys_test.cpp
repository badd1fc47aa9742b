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
    for (const char32_t c : s) {
        if (c == U'\x1b')
            out += "ESC ";
        else if (c < 0x20 || c >= 0x7F)
            out += "\\x" + std::to_string(static_cast<unsigned>(c)) + " ";
        else
            out += static_cast<char>(c);
    }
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
        {U"\x1b[?1;2c", 7, none},
        {U"\x1b[<0;1;2M", 9, none},
        {U"\x1b[1 q", 5, none},
        {U"\x1b[1;2$D", 7, none},
        // rxvt's keys with Shift end at the $
        {U"\x1b[3$", 4, delete_char},
        {U"\x1b[7$", 4, home},
        {U"\x1b[8$", 4, end},
        {U"\x1b[2$", 4, none},
        {U"\x1b[3$a", 4, delete_char},
        // Esc [ [ and a character other than A-E: that character is read afresh
        {U"\x1b[[x", 3, none},
        {U"\x1b[[1", 3, none},
        // Esc (Alt) and a character: Meta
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

struct key_case {
    const char32_t* in;
    std::size_t length;
    key_action action;
    char32_t character;
};

TEST(ReadEscape, KeysWithModifiersAndTheKeypad) {
    const key_case cases[] = {
        // kitty: Esc [ code ; modifiers u
        {U"\x1b[97;5u", 7, character, 0x01},  // Ctrl-A
        {U"\x1b[101;5u", 8, character, 0x05},
        {U"\x1b[97;3u", 7, meta_character, U'a'},
        {U"\x1b[98;7u", 7, meta_character, 0x02},
        {U"\x1b[97;2u", 7, character, U'A'},
        {U"\x1b[1078;2u", 9, character, U'Ж'},
        {U"\x1b[32;5u", 7, character, 0x00},  // Ctrl-Space
        {U"\x1b[93;5u", 7, character, 0x1D},  // Ctrl-]
        {U"\x1b[95;5u", 7, character, 0x1F},  // Ctrl-_
        {U"\x1b[127;5u", 8, delete_word_back, 0},
        {U"\x1b[127;3u", 8, delete_word_back, 0},
        {U"\x1b[127u", 6, character, 0x7F},
        {U"\x1b[13u", 5, character, U'\r'},
        {U"\x1b[97u", 5, character, U'a'},
        {U"\x1b[97:65;2u", 10, character, U'A'},
        {U"\x1b[97;5:3u", 9, none, 0},  // released
        {U"\x1b[97;5:1u", 9, character, 0x01},
        {U"\x1b[57400u", 8, character, U'1'},  // the keypad's 1
        {U"\x1b[57413u", 8, character, U'+'},
        {U"\x1b[57376u", 8, none, 0},  // F13
        {U"\x1b[49;5u", 7, none, 0},   // Ctrl-1: no control character
        {U"\x1b\x1b[97;5u", 8, meta_character, 0x01},
        // modifyOtherKeys: Esc [ 27 ; modifiers ; code ~
        {U"\x1b[27;5;97~", 10, character, 0x01},
        {U"\x1b[27;3;102~", 11, meta_character, U'f'},
        {U"\x1b[27;5;127~", 11, delete_word_back, 0},
        {U"\x1b[27;2;13~", 10, character, U'\r'},
        // the keypad in application mode
        {U"\x1bOp", 3, character, U'0'},
        {U"\x1bOy", 3, character, U'9'},
        {U"\x1bOn", 3, character, U'.'},
        {U"\x1bOk", 3, character, U'+'},
        {U"\x1bOm", 3, character, U'-'},
        {U"\x1bOj", 3, character, U'*'},
        {U"\x1bOo", 3, character, U'/'},
        {U"\x1bOM", 3, character, U'\r'},
        {U"\x1bOX", 3, character, U'='},
        {U"\x1bOq1", 3, character, U'1'},
        // X10 mouse reports: Esc [ M and three characters, whatever they are
        {U"\x1b[M !!", 6, none, 0},
        {U"\x1b[M\x1b[A", 6, none, 0},
        {U"\x1b[M !", 0, none, 0},
        {U"\x1b[2M", 4, none, 0},
        // control strings, to BEL or ST
        {U"\x1b]11;rgb:ffff/ffff/ffff\x1b\\", 25, none, 0},
        {U"\x1b]11;rgb:ffff/ffff/ffff\x07", 24, none, 0},
        {U"\x1b]11;rgb:ffff", 0, none, 0},
        {U"\x1b]11;x\x1b", 0, none, 0},
        {U"\x1b]11;x\x1b"
         U"b",
         6, none, 0},  // Esc and another character ends it, unread
        {U"\x1bP1$r0m\x1b\\", 9, none, 0},
        {U"\x1b_Gi=1;OK\x1b\\", 11, none, 0},
        {U"\x1b^pm\x1b\\", 6, none, 0},
        {U"\x1b]0;[A;b~\x07", 10, none, 0},  // what looks like a key inside is the string's
        // Esc _ without G: Alt-_
        {U"\x1b_", 0, none, 0},
        {U"\x1b_1", 2, meta, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(printable(c.in));
        const escape e = read_escape(c.in);
        EXPECT_EQ(e.length, c.length);
        EXPECT_EQ(e.action, c.action);
        if (c.action == character || c.action == meta_character) {
            EXPECT_EQ(static_cast<unsigned>(e.character), static_cast<unsigned>(c.character));
        }
    }
}

TEST(ReadEscape, ControlStringsAreKnownWhileIncomplete) {
    EXPECT_TRUE(is_control_string(U"\x1b]11;rgb"));
    EXPECT_TRUE(is_control_string(U"\x1bP1$"));
    EXPECT_TRUE(is_control_string(U"\x1b_G"));
    EXPECT_FALSE(is_control_string(U"\x1b_"));
    EXPECT_FALSE(is_control_string(U"\x1b[1;5"));
    EXPECT_FALSE(is_control_string(U"\x1b"));
}

TEST(ReadEscape, WhatFollowsIsNotTaken) {
    // A sequence followed by typed text: only the sequence is read.
    for (const char32_t* in : {U"\x1b[2~1 -5 6", U"\x1b[1;5D12", U"\x1bOD~", U"\x1b[[A1", U"\x1b[3;5~~", U"\x1b[97;5u1",
                               U"\x1b[27;5;97~~", U"\x1b]0;t\x07z", U"\x1b[M !!a"}) {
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
