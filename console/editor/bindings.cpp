// The tables of keys and commands.
#include "bindings.hpp"

#include <array>

namespace quadratic::console {

namespace {

using enum command;
using k = key_action;

// The top of the Unicode range, so that the self_insert row covers everything from the blank
// upwards.
constexpr char32_t last_code_point = 0x10FFFF;

// A row covers the characters from first to last, both included; a single key has the same
// character at both ends.
constexpr binding one(char32_t c, command what) { return {keymap::main, k::character, c, c, what}; }
constexpr binding alt(char32_t c, command what) { return {keymap::main, k::meta, c, c, what}; }
// Keys without a character have the range 0 to 0. command_of compares the character for these rows
// too, so such a key must arrive with c equal to 0 or its row does not match.
constexpr binding named(key_action a, command what) { return {keymap::main, a, 0, 0, what}; }

// The first row that names a key is its binding.
constexpr binding table[] = {
    one(del, backward_delete_char),
    {keymap::main, k::character, U' ', last_code_point, self_insert},
    one(U'\t', self_insert),
    named(k::left, backward_char),
    one(ctrl('B'), backward_char),
    named(k::right, forward_char),
    one(ctrl('F'), forward_char),
    named(k::home, beginning_of_line),
    one(ctrl('A'), beginning_of_line),
    named(k::end, end_of_line),
    one(ctrl('E'), end_of_line),
    named(k::word_left, backward_word),
    alt(U'b', backward_word),
    named(k::word_right, forward_word),
    alt(U'f', forward_word),
    one(ctrl('H'), backward_delete_char),
    named(k::delete_char, delete_char),
    one(ctrl('D'), delete_char_or_end),
    named(k::delete_word, kill_word),
    alt(U'd', kill_word),
    named(k::delete_word_back, backward_kill_word),
    alt(del, backward_kill_word),
    alt(ctrl('H'), backward_kill_word),
    one(ctrl('W'), unix_word_rubout),
    one(ctrl('U'), unix_line_discard),
    one(ctrl('K'), kill_line),
    alt(U'\\', delete_horizontal_space),
    one(ctrl('Y'), yank),
    alt(U'y', yank_pop),
    one(ctrl('T'), transpose_chars),
    alt(U't', transpose_words),
    alt(U'u', upcase_word),
    alt(U'l', downcase_word),
    alt(U'c', capitalize_word),
    alt(U'.', yank_last_arg),
    alt(U'_', yank_last_arg),
    one(ctrl('_'), undo),
    {keymap::ctrl_x, k::character, ctrl('U'), ctrl('U'), undo},
    alt(U'r', revert_line),
    one(ctrl('R'), reverse_search),
    one(ctrl('S'), forward_search),
    one(ctrl('G'), abort),
    one(ctrl(']'), character_search),
    alt(ctrl(']'), character_search_backward),
    one(0, set_mark),
    alt(U' ', set_mark),
    {keymap::ctrl_x, k::character, ctrl('X'), ctrl('X'), exchange_point_and_mark},
    named(k::up, previous_history),
    one(ctrl('P'), previous_history),
    named(k::down, next_history),
    one(ctrl('N'), next_history),
    alt(U'<', beginning_of_history),
    alt(U'>', end_of_history),
    one(ctrl('V'), quoted_insert),
    one(ctrl('Q'), quoted_insert),
    one(ctrl('L'), clear_screen),
    {keymap::main, k::meta, U'0', U'9', digit_argument},
    alt(U'-', digit_argument),
    one(ctrl('M'), accept_line),
    one(ctrl('J'), accept_line),
    one(ctrl('O'), accept_and_next),
    one(ctrl('C'), interrupt),
    one(ctrl('X'), prefix_ctrl_x),
};

// info() uses the command's value as the index here, so the rows must stand in the order of the
// enumeration, and a new command needs its row at the same position. help_text prints its lines in
// this order as well.
constexpr command_info infos[] = {
    {nothing, undo_rule::none, "nothing"},
    {self_insert, undo_rule::typing, "put in the character typed (a tab separates fields like a blank)"},
    {backward_char, undo_rule::step, "a character back"},
    {forward_char, undo_rule::step, "a character forward"},
    {beginning_of_line, undo_rule::step, "to the start of the line"},
    {end_of_line, undo_rule::step, "to the end of the line"},
    {backward_word, undo_rule::step, "a word back"},
    {forward_word, undo_rule::step, "to the end of the next word"},
    {backward_delete_char, undo_rule::step, "delete the character before the cursor"},
    {delete_char, undo_rule::step, "delete the character under the cursor"},
    {delete_char_or_end, undo_rule::step,
     "on an empty line: the end of input; otherwise delete the character under the cursor"},
    {kill_word, undo_rule::step, "delete to the end of the next word"},
    {backward_kill_word, undo_rule::step, "delete the word before the cursor"},
    {unix_word_rubout, undo_rule::step, "delete back to the blank before the field"},
    {unix_line_discard, undo_rule::step, "delete from the cursor back to the start of the line"},
    {kill_line, undo_rule::step, "delete from the cursor to the end of the line"},
    {delete_horizontal_space, undo_rule::step, "delete the blanks around the cursor"},
    {yank, undo_rule::step, "put back the text deleted last"},
    {yank_pop, undo_rule::step, "right after a put back: the deletion before that one instead"},
    {transpose_chars, undo_rule::step, "swap the character before the cursor with the one under it"},
    {transpose_words, undo_rule::step, "swap the word before the cursor with the one after it"},
    {upcase_word, undo_rule::step, "capitals to the end of the word"},
    {downcase_word, undo_rule::step, "small letters to the end of the word"},
    {capitalize_word, undo_rule::step, "a capital, then small letters, to the end of the word"},
    {yank_last_arg, undo_rule::step, "put in the last field of the line before; again, of the line before that"},
    {undo, undo_rule::none, "undo the last edit"},
    {revert_line, undo_rule::none, "the line back as it was"},
    {reverse_search, undo_rule::none, "search the history backwards as you type"},
    {forward_search, undo_rule::none, "search the history forwards as you type"},
    {abort, undo_rule::none, "in a search: back to the line before it; otherwise nothing"},
    {character_search, undo_rule::step, "to the next character typed after it"},
    {character_search_backward, undo_rule::step, "to the previous character typed after it"},
    {set_mark, undo_rule::step, "set the mark at the cursor"},
    {exchange_point_and_mark, undo_rule::step, "go to the mark, and the mark to where the cursor was"},
    {previous_history, undo_rule::fresh, "the line before in the history"},
    {next_history, undo_rule::fresh, "the line after in the history"},
    {beginning_of_history, undo_rule::fresh, "the first line of the history"},
    {end_of_history, undo_rule::fresh, "the new line"},
    {quoted_insert, undo_rule::typing, "put in the next key's character as it is"},
    {clear_screen, undo_rule::none, "clear the screen and draw the line at its top"},
    {digit_argument, undo_rule::none, "a count for the next key (Alt-- for backwards)"},
    {accept_line, undo_rule::none, "enter the line"},
    {accept_and_next, undo_rule::none, "enter the line and bring the next line of the history"},
    {interrupt, undo_rule::none, "end the program"},
    {prefix_ctrl_x, undo_rule::none, "with the key after it"},
};

// This holds the table to one row per command as long as prefix_ctrl_x is the last enumerator: a
// command added before it without a row stops the build.
static_assert(std::size(infos) == static_cast<std::size_t>(prefix_ctrl_x) + 1);

// The size alone would not notice two rows changed about. If undo and revert_line swapped places,
// the count would still be right, but info(undo) would give the text and undo rule of revert_line.
// Being constexpr, the check runs while compiling and costs nothing at run time.
constexpr bool infos_in_order() {
    for (std::size_t i = 0; i < std::size(infos); ++i)
        if (static_cast<std::size_t>(infos[i].what) != i) return false;
    return true;
}
static_assert(infos_in_order());

std::string name_of_character(char32_t c) {
    // These characters are picked out before the general rules below, which would call Tab Ctrl-I
    // and Enter Ctrl-M, and would put the blank and the delete character into the help as they
    // are.
    switch (c) {
        case 0:
            return "Ctrl-Space";
        case U'\t':
            return "Tab";
        case U'\r':
            return "Enter";
        case U' ':
            return "Space";
        case del:
            return "Backspace";
        default:
            break;
    }
    // Adding U'@' (0x40) undoes what ctrl() did to a capital letter: Ctrl-W is 0x17, and 0x17 +
    // 0x40 is 0x57, 'W'. The same sum gives ']' for 0x1D and '_' for 0x1F.
    if (c < 0x20) return std::string("Ctrl-") + static_cast<char>(c + U'@');
    std::string out;
    // Only ASCII fits in one char of the string; a character beyond it gets an empty name. The
    // single-key rows of the table all stay within ASCII.
    if (c < 0x80) out += static_cast<char>(c);
    return out;
}

std::string name_of(const binding& b) {
    // This comes before the prefix is built, so a range of plain characters gets the same wording
    // in either keymap.
    if (b.action == k::character && b.first != b.last) return "the characters";
    // Only character and Alt keys carry the prefix into their names. The named keys below return
    // without it, which suits the table as its Ctrl-X rows are all characters.
    std::string out = b.map == keymap::ctrl_x ? "Ctrl-X " : "";
    switch (b.action) {
        case k::character:
            return out + name_of_character(b.first);
        case k::meta:
            // Any range of Alt keys is written as 0-9, which is right for the one such range,
            // digit_argument. Another range would need its own text here.
            return out + "Alt-" + (b.first != b.last ? "0-9" : name_of_character(b.first));
        case k::left:
            return "Left";
        case k::right:
            return "Right";
        case k::up:
            return "Up";
        case k::down:
            return "Down";
        case k::home:
            return "Home";
        case k::end:
            return "End";
        case k::word_left:
            return "Ctrl-Left";
        case k::word_right:
            return "Ctrl-Right";
        case k::delete_char:
            return "Delete";
        case k::delete_word:
            return "Ctrl-Delete";
        case k::delete_word_back:
            return "Ctrl-Backspace";
        // A row with a key action that has no case above shows as a question mark in the help, so
        // a new action needs a name here.
        default:
            return "?";
    }
}

}  // namespace

// The table has static storage, so the span stays valid for the whole run.
std::span<const binding> bindings() { return table; }

// Rows are tried from the top and the first match wins, so a single key must stand above a range
// that contains it. The delete character, 0x7F, lies between the blank and last_code_point: with
// its row below self_insert, Backspace would type a character instead of deleting one. A key that
// no row matches gives nothing.
command command_of(keymap map, const key& key) {
    for (const binding& b : table)
        if (b.map == map && b.action == key.action && key.c >= b.first && key.c <= b.last) return b.what;
    return nothing;
}

// The index is not checked, so c must be one of the enumerated commands; the assertions above make
// sure that the row found is its own.
const command_info& info(command c) { return infos[static_cast<std::size_t>(c)]; }

// Builds the help from the same tables that decide what the keys do, one line per command with its
// keys in table order. For undo this gives "Ctrl-_, Ctrl-X Ctrl-U: undo the last edit".
std::string help_text() {
    std::string out;
    for (const command_info& i : infos) {
        std::string keys;
        for (const binding& b : table) {
            // A row counts only if looking up its own first key leads back to the same command. A
            // row for U'a' placed below self_insert would never be reached, and so would not be
            // listed. For a range only the first character is tried.
            if (b.what != i.what || command_of(b.map, key{b.action, b.first}) != i.what) continue;
            if (!keys.empty()) keys += ", ";
            keys += name_of(b);
        }
        // A command that no key reaches, such as nothing, gets no line.
        if (keys.empty()) continue;
        out += keys;
        out += ": ";
        out += i.help;
        out += '\n';
    }
    return out;
}

}  // namespace quadratic::console
