// Characters, cells and words of the line, through ICU.
#include "text.hpp"

#include <unicode/ubrk.h>
#include <unicode/uchar.h>
#include <unicode/ustring.h>
#include <unicode/utf8.h>

#include <memory>
#include <vector>

namespace quadratic::console {

namespace {

// Positions in UTF-32 text are moved and tested by whole characters, and single code points are
// measured, classified and converted. Each boundary function builds a temporary `characters`,
// which turns the whole text into UTF-16 and opens an ICU break iterator on it; positions go in
// through utf16_offset, and the moving functions bring them back through code_point_index. Where
// ICU fails, every code point counts as a character. The widths in cells_of match what shown_as
// puts out: two cells for ^X, one for U+FFFD.
struct break_iterator_closer {
    void operator()(UBreakIterator* it) const { ubrk_close(it); }
};

// The character break iterator over `text`, and the UTF-16 text it reads.
struct characters {
    std::u16string utf16;
    // ICU reads the UTF-16 buffer in place, so the iterator is declared after the string and
    // closed before it goes.
    std::unique_ptr<UBreakIterator, break_iterator_closer> it;
    bool ok = false;

    explicit characters(std::u32string_view text) {
        UErrorCode status = U_ZERO_ERROR;
        int32_t length = 0;
        // At most two units for each code point, and one for the terminating null.
        utf16.resize(text.size() * 2 + 1);
        u_strFromUTF32(utf16.data(), static_cast<int32_t>(utf16.size()), &length,
                       reinterpret_cast<const UChar32*>(text.data()), static_cast<int32_t>(text.size()), &status);
        // A lone surrogate in the text ends here too, with `ok` still false.
        if (U_FAILURE(status)) return;
        utf16.resize(static_cast<std::size_t>(length));
        it.reset(ubrk_open(UBRK_CHARACTER, "", utf16.data(), length, &status));
        ok = U_SUCCESS(status);
    }
};

// UTF-16 offsets of code point positions and back.
int32_t utf16_offset(std::u32string_view text, std::size_t at) {
    std::size_t offset = at;
    // A code point above U+FFFF takes two units: after one emoji, position 1 is offset 2. `at`
    // must not exceed text.size().
    for (std::size_t i = 0; i < at; ++i) offset += text[i] > 0xFFFF ? 1 : 0;
    return static_cast<int32_t>(offset);
}
std::size_t code_point_index(std::u32string_view text, int32_t offset) {
    std::size_t i = 0;
    for (int32_t o = 0; i < text.size() && o < offset; ++i) o += text[i] > 0xFFFF ? 2 : 1;
    return i;
}

}  // namespace

std::size_t next_character(std::u32string_view text, std::size_t at) {
    if (at >= text.size()) return text.size();
    characters c(text);
    if (!c.ok) return at + 1;
    // The boundary found lies strictly after the offset, so a position already on a boundary still
    // moves on.
    const int32_t next = ubrk_following(c.it.get(), utf16_offset(text, at));
    return next == UBRK_DONE ? text.size() : code_point_index(text, next);
}

std::size_t previous_character(std::u32string_view text, std::size_t at) {
    if (at == 0) return 0;
    if (at > text.size()) at = text.size();
    characters c(text);
    if (!c.ok) return at - 1;
    const int32_t previous = ubrk_preceding(c.it.get(), utf16_offset(text, at));
    return previous == UBRK_DONE ? 0 : code_point_index(text, previous);
}

bool is_character_boundary(std::u32string_view text, std::size_t at) {
    if (at == 0 || at >= text.size()) return true;
    characters c(text);
    return !c.ok || ubrk_isBoundary(c.it.get(), utf16_offset(text, at)) != 0;
}

int cells_of(char32_t c) {
    if (c < 0x20 || c == 0x7F) return 2;  // ^X
    if (c < 0x7F) return 1;
    if (c < 0xA0 || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) return 1;  // U+FFFD
    const auto u = static_cast<UChar32>(c);
    switch (u_charType(u)) {
        case U_NON_SPACING_MARK:
        case U_ENCLOSING_MARK:
        case U_FORMAT_CHAR:
            return 0;
        default:
            break;
    }
    const auto hangul = u_getIntPropertyValue(u, UCHAR_HANGUL_SYLLABLE_TYPE);
    // The leading consonant has already counted the cells: U+1112 U+1161 U+11AB take 2 + 0 + 0.
    if (hangul == U_HST_VOWEL_JAMO || hangul == U_HST_TRAILING_JAMO) return 0;  // joined to the syllable
    // Regional indicators: one cell each, as terminals draw them (a flag,
    // two of them, takes two).
    if (u_hasBinaryProperty(u, UCHAR_REGIONAL_INDICATOR)) return 1;
    const auto width = u_getIntPropertyValue(u, UCHAR_EAST_ASIAN_WIDTH);
    if (width == U_EA_WIDE || width == U_EA_FULLWIDTH || u_hasBinaryProperty(u, UCHAR_EMOJI_PRESENTATION)) return 2;
    return 1;
}

int cells_after(char32_t before, char32_t c) {
    if (before == 0x200D && c >= 0x80 && u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_EXTENDED_PICTOGRAPHIC))
        return 0;
    return cells_of(c);
}

// The view returned points into `buffer`, so it is good only while the caller keeps that array
// unchanged.
std::u32string_view shown_as(char32_t c, char32_t (&buffer)[2]) {
    if (c < 0x20 || c == 0x7F) {
        buffer[0] = U'^';
        // Code 3 becomes C (3 + 0x40 = 0x43); DEL lies outside that pattern and needs its own
        // sign.
        buffer[1] = c == 0x7F ? U'?' : c + U'@';
        return {buffer, 2};
    }
    buffer[0] = (c >= 0x80 && c < 0xA0) || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF ? U'\uFFFD' : c;
    return {buffer, 1};
}

bool is_word_character(char32_t c) {
    if (c < 0x80) {
        constexpr std::u32string_view extra = U"*?_-.[]~=";
        return (c >= U'0' && c <= U'9') || (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') ||
               extra.find(c) != std::u32string_view::npos;
    }
    // Non-spacing marks count, so that a letter written as e and U+0301 does not break its word.
    return u_isalnum(static_cast<UChar32>(c)) != 0 || u_charType(static_cast<UChar32>(c)) == U_NON_SPACING_MARK;
}

char32_t to_upper(char32_t c) { return static_cast<char32_t>(u_toupper(static_cast<UChar32>(c))); }
char32_t to_lower(char32_t c) { return static_cast<char32_t>(u_tolower(static_cast<UChar32>(c))); }
char32_t to_title(char32_t c) { return static_cast<char32_t>(u_totitle(static_cast<UChar32>(c))); }

// Below 0x80 only the space and the tab count; a newline does not.
bool is_blank(char32_t c) { return c == U' ' || c == U'\t' || (c >= 0x80 && u_isUWhiteSpace(static_cast<UChar32>(c))); }

void append_utf8(std::string& out, std::u32string_view text) {
    for (char32_t c : text) {
        // The append macro below checks nothing, so values without a UTF-8 form must be replaced
        // first.
        if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) c = 0xFFFD;
        uint8_t bytes[U8_MAX_LENGTH];
        int32_t n = 0;
        U8_APPEND_UNSAFE(bytes, n, c);
        out.append(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(n));
    }
}

}  // namespace quadratic::console
