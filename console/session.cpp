// One line: its fields and options, the calls into the library, the line's own failures.
#include "session.hpp"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <new>
#include <optional>
#include <string>
#include <variant>

#include "quadratic/solver.hpp"

namespace quadratic::console {

namespace {

// Byte classes for splitting: 1 a one-byte separator, 2 the lead byte of a
// possible multi-byte separator, 0 anything else.
// The one-byte separators: blank, tab, line feed, vertical tab, form feed,
// carriage return. (The multi-byte ones: multibyte_separator.)
constexpr std::string_view ascii_separators = " \t\n\v\f\r";

constexpr std::array<unsigned char, 256> byte_class = [] {
    std::array<unsigned char, 256> t{};
    for (char c : ascii_separators) t[static_cast<unsigned char>(c)] = 1;
    for (unsigned c : {0xC2u, 0xE1u, 0xE2u, 0xE3u}) t[c] = 2;
    return t;
}();

std::size_t multibyte_separator(std::string_view s) noexcept {
    const auto at = [&](std::size_t i) { return i < s.size() ? static_cast<unsigned char>(s[i]) : 0u; };
    const unsigned b1 = at(1);
    switch (at(0)) {
        case 0xC2:  // U+0085, U+00A0
            return b1 == 0x85 || b1 == 0xA0 ? 2 : 0;
        case 0xE1:  // U+1680
            return b1 == 0x9A && at(2) == 0x80 ? 3 : 0;
        case 0xE2: {
            const unsigned b2 = at(2);
            if (b1 == 0x80) {  // U+2000–U+200A, U+2028, U+2029, U+202F
                return (b2 >= 0x80 && b2 <= 0x8A) || b2 == 0xA8 || b2 == 0xA9 || b2 == 0xAF ? 3 : 0;
            }
            return b1 == 0x81 && b2 == 0x9F ? 3 : 0;  // U+205F
        }
        case 0xE3:  // U+3000
            return b1 == 0x80 && at(2) == 0x80 ? 3 : 0;
        default:
            return 0;
    }
}

inline std::size_t separator_length(std::string_view line, std::size_t i) noexcept {
    switch (byte_class[static_cast<unsigned char>(line[i])]) {
        case 0:
            return 0;
        case 1:
            return 1;
        default:
            return multibyte_separator(line.substr(i));
    }
}

// The line's own failures, built and not thrown: a failing line is
// reported from the value (handle_line), without unwinding.
error fail(const std::string& description) { return error(failure::input, description); }

error invalid_utf8(std::size_t at) {
    return fail("Рядок не є текстом у кодуванні UTF-8 (хибний байт на позиції " + std::to_string(at + 1) +
                "), тож його не оброблено");
}

error too_few(std::size_t fields) {
    if (fields == 0) return fail("Порожній рядок: введіть коефіцієнти a b c, наприклад 1 -5 6");
    return fail(std::string("Замало коефіцієнтів: потрібно три (a b c), а введено ") + (fields == 1 ? "один" : "два") +
                ", наприклад 1 -5 6");
}

error field_too_long(std::string_view field) {
    return fail("Поле " + quote(field) + " задовге: " + std::to_string(field.size()) +
                " байтів, а допустимо щонайбільше 4 МіБ (" + std::to_string(max_field_bytes) + " байтів)");
}

// The fields a line's handling needs: the three coefficients and the first
// two option fields; the rest are only counted. `too_long`: the first field
// longer than max_field_bytes, if any (the line then fails).
struct fields {
    std::array<std::string_view, 5> first{};
    std::size_t count = 0;
    std::string_view too_long;
    bool has_too_long = false;
    bool slash = false;  // a coefficient (one of the first three fields) holds a '/'
};

// Whether a coefficient holds a slash (a short field is looked through in
// place, without a call).
bool coefficient_slash(const fields& f) {
    const auto has_slash = [](std::string_view t) {
        if (t.size() > 32) return t.find('/') != std::string_view::npos;
        for (const char ch : t)
            if (ch == '/') return true;
        return false;
    };
    return has_slash(f.first[0]) || has_slash(f.first[1]) || has_slash(f.first[2]);
}

// ---- Lines of 1 to 64 ASCII bytes, as most are: a bit a byte ----

constexpr std::uint64_t each_byte = 0x0101010101010101u;
constexpr std::uint64_t high_bits = 0x80 * each_byte;

// Bytes of w below 0x80 are assumed (the results for other bytes are
// thrown away): the high bit of each byte set where that byte is zero.
constexpr std::uint64_t zero_bytes(std::uint64_t w) { return ~(((w & ~high_bits) + ~high_bits) | w) & high_bits; }

// The high bit of each byte set where the byte is a separator: a blank, or
// \t, \n, \v, \f, \r (0x09 to 0x0D).
constexpr std::uint64_t separator_bytes(std::uint64_t w) {
    const std::uint64_t from_tab = (w + (0x80 - 0x09) * each_byte) & high_bits;
    const std::uint64_t past_return = (w + (0x80 - 0x0E) * each_byte) & high_bits;
    return zero_bytes(w ^ (' ' * each_byte)) | (from_tab & ~past_return);
}

// The word-at-a-time test finds the separators of the table, and no other
// ASCII byte.
constexpr bool same_separators() {
    for (unsigned b = 0; b < 0x80; ++b)
        if (((separator_bytes(b * each_byte) & 0x80) != 0) != (byte_class[b] == 1)) return false;
    return true;
}
static_assert(same_separators());

// The high bits of the eight bytes as eight bits, byte j at bit j. (Each
// of the eight products lands on a bit of its own: no carries.)
constexpr std::uint64_t gather(std::uint64_t highs) { return ((highs >> 7) * 0x0102040810204080u) >> 56; }

// The eight bytes from `at` (fewer at the line's end, blanks after them),
// the first in the lowest byte.
std::uint64_t word_at(std::string_view line, std::size_t at) {
    const std::size_t n = line.size();
    std::uint64_t w;
    if (n - at >= 8) {
        std::memcpy(&w, line.data() + at, 8);
    } else if (n >= 8) {
        // The word ending at the line's end, shifted down.
        std::memcpy(&w, line.data() + n - 8, 8);
        if constexpr (std::endian::native == std::endian::big) w = __builtin_bswap64(w);
        const unsigned have = static_cast<unsigned>(n - at);
        return (w >> (8 * (8 - have))) | ((' ' * each_byte) << (8 * have));
    } else {
        // A line shorter than a word (and not empty).
        w = (' ' * each_byte) << (8 * n);
        for (std::size_t i = 0; i < n; ++i) w |= std::uint64_t{static_cast<unsigned char>(line[i])} << (8 * i);
        return w;
    }
    if constexpr (std::endian::native == std::endian::big) w = __builtin_bswap64(w);
    return w;
}

// The fields of a line of 1 to 64 bytes, all ASCII, found from one bit a
// byte; false (nothing found) for any other line. Such a line is valid
// UTF-8 and holds no multi-byte separator, and no field of it is too long.
bool split_short(std::string_view line, fields& f) {
    const std::size_t n = line.size();
    if (n == 0 || n > 64) return false;
    std::uint64_t any = 0, separators = 0, slashes = 0;
    for (std::size_t at = 0; at < n; at += 8) {
        const std::uint64_t w = word_at(line, at);
        any |= w;
        separators |= gather(separator_bytes(w)) << at;
        slashes |= gather(zero_bytes(w ^ ('/' * each_byte))) << at;
    }
    if (any & high_bits) return false;
    if (n < 64) separators |= ~std::uint64_t{0} << n;
    const std::uint64_t inside = ~separators;
    std::uint64_t starts = inside & ~(inside << 1);
    // (Counted one by one: without a popcount instruction in the target,
    // __builtin_popcountll is a call.)
    for (std::size_t k = 0; starts != 0; ++k, starts &= starts - 1) {
        f.count = k + 1;
        if (k >= f.first.size()) continue;
        const unsigned start = static_cast<unsigned>(__builtin_ctzll(starts));
        // The field ends at the first separator after its start; only a
        // field of all 64 bytes has none.
        const std::uint64_t rest = ~(inside >> start);
        const unsigned end = rest == 0 ? 64 : start + static_cast<unsigned>(__builtin_ctzll(rest));
        f.first[k] = std::string_view(line.data() + start, end - start);
        if (k == 2) {
            // The coefficients are the bytes from the first one's start to
            // the third one's end; the separators between hold no slash.
            const unsigned first = static_cast<unsigned>(f.first[0].data() - line.data());
            const std::uint64_t span =
                end - first == 64 ? ~std::uint64_t{0} : ((std::uint64_t{1} << (end - first)) - 1);
            f.slash = ((slashes >> first) & span) != 0;
        }
    }
    return true;
}

fields split(std::string_view line) {
    fields f;
    const std::size_t n = line.size();
    std::size_t i = 0;
    for (;;) {
        for (std::size_t k; i < n && (k = separator_length(line, i)) != 0;) i += k;
        if (i == n) break;
        const std::size_t start = i;
        // Inside a field, a continuation byte never starts a separator, so
        // stepping byte by byte is safe on valid UTF-8. Bytes of no
        // separator are passed by their class alone; a lead byte that may
        // start one is looked at whole.
        for (;;) {
            while (i < n && byte_class[static_cast<unsigned char>(line[i])] == 0) ++i;
            if (i == n || separator_length(line, i) != 0) break;
            ++i;
        }
        const std::string_view field = line.substr(start, i - start);
        if (field.size() > max_field_bytes) {
            f.too_long = field;
            f.has_too_long = true;
            return f;
        }
        if (f.count < f.first.size()) f.first[f.count] = field;
        ++f.count;
    }
    return f;
}

// ---- The working step by step (--steps) ----

bool steps_shown = false;

// A number as an operand: in parentheses when it is negative.
std::string operand(const std::string& text) { return !text.empty() && text[0] == '-' ? "(" + text + ")" : text; }

// One step as a line of plain text: what it computes, from which values,
// and its result (or that it failed).
void append_step(std::string& out, const step& st, std::string_view var) {
    const auto& o = st.operands;
    const auto at = [&](std::size_t i) { return i < o.size() ? o[i] : std::string(); };
    std::string line;
    switch (st.what) {
        case step_kind::read_a:
        case step_kind::read_b:
        case step_kind::read_c:
            line = st.what == step_kind::read_a ? "a" : st.what == step_kind::read_b ? "b" : "c";
            break;
        case step_kind::b_squared:
            line = "b² = " + operand(at(0)) + "²";
            break;
        case step_kind::four_a:
            line = "4·a = 4·" + operand(at(1));
            break;
        case step_kind::four_a_c:
            line = "(4·a)·c = " + operand(at(0)) + "·" + operand(at(1));
            break;
        case step_kind::discriminant:
            line = "D = b² - (4·a)·c = " + at(0) + " - " + operand(at(1));
            break;
        case step_kind::compare:
            if (!st.result.empty()) {
                out += "  D " + st.result + "\n";
                return;
            }
            line = "D порівняно з 0";
            break;
        case step_kind::to_double:
            line = "D як число double";
            break;
        case step_kind::square_root:
            line = "√ цього числа в double";
            break;
        case step_kind::read_root:
        case step_kind::zero_root:
            line = "√D";
            break;
        case step_kind::minus_b:
            line = "-b";
            break;
        case step_kind::sum:
            line = "-b + √D = " + at(0) + " + " + operand(at(1));
            break;
        case step_kind::two_a:
            line = "2·a = 2·" + operand(at(1));
            break;
        case step_kind::root1:
            line = std::string(var) + "1 = (-b + √D) / (2·a) = " + at(0) + " / " + operand(at(1));
            break;
        case step_kind::difference:
            line = "-b - √D = " + at(0) + " - " + operand(at(1));
            break;
        case step_kind::root2:
            line = std::string(var) + "2 = (-b - √D) / (2·a) = " + at(0) + " / " + operand(at(1));
            break;
        case step_kind::root:
            line = std::string(var) + " = -b / (2·a) = " + at(0) + " / " + operand(at(1));
            break;
    }
    out += "  ";
    out += line;
    if (st.result.empty()) {
        out += " — крок не вдався\n";
        return;
    }
    out += " = ";
    out += st.result;
    if (st.rounded) out += " (округлено до 28 значущих цифр)";
    out += '\n';
}

void append_steps(std::string& out, const working& w, std::string_view var) {
    out += "\nХід розв'язання:\n";
    for (const step& st : w.steps) append_step(out, st, var);
}

// Appends the line's answer, or gives back the failure to report instead.
// `kept`: where the answer starts, past the steps written before it,
// which a failure keeps.
std::optional<error> handle(std::string_view line, std::string& out, std::size_t& kept, workspace& storage) {
    if (line.size() > max_line_bytes) {
        append_line_too_long(out);
        return std::nullopt;
    }
    fields f;
    if (!split_short(line, f)) {
        if (const std::size_t valid = valid_utf8_prefix(line); valid != line.size()) return invalid_utf8(valid);
        f = split(line);
        f.slash = coefficient_slash(f);
    }
    if (f.has_too_long) return field_too_long(f.too_long);
    if (f.count < 3) return too_few(f.count);
    const std::string_view a = f.first[0], b = f.first[1], c = f.first[2];
    const std::size_t options = f.count - 3;
    const std::string_view opt1 = f.first[3], opt2 = f.first[4];

    std::string_view variable = "x";
    kind frac = Dec;
    if (options >= 2 && opt2 == "-f") {
        variable = opt1;
        frac = Frc;
    } else if (options >= 1 && opt1 == "-f") {
        frac = Frc;
    } else if (options >= 1) {
        variable = opt1;
    }
    if (f.slash) frac = Frc;
    if (steps_shown) {
        append_steps(out, steps_of(a, b, c, frac), variable);
        kept = out.size();
    }

    // The library appends the answer, or a failure's description.
    append_line_answer(out, a, b, c, frac, variable, storage);
    return std::nullopt;
}

// A failure's description as one line. Descriptions hold no line break:
// every piece of input in them is quoted (quote), control characters
// escaped.
void append_description(std::string& out, std::string_view description) {
    out.append(description);
    out += '\n';
}

}  // namespace

std::size_t separator_at(std::string_view rest) noexcept { return rest.empty() ? 0 : separator_length(rest, 0); }

std::size_t valid_utf8_prefix(std::string_view text) noexcept { return quadratic::valid_unicode_prefix(text); }

void append_line_too_long(std::string& out) {
    out += "Рядок задовгий: понад 64 МіБ (";
    out += std::to_string(max_line_bytes);
    out += " байтів), тож його пропущено\n";
}

void show_steps(bool on) noexcept { steps_shown = on; }

void handle_line(std::string_view line, std::string& out) {
    // The program's one thread answers every line into this storage.
    static workspace storage;
    handle_line(line, out, storage);
}

void handle_line(std::string_view line, std::string& out, workspace& storage) {
    std::size_t start = out.size();
    try {
        if (const std::optional<error> failed = handle(line, out, start, storage)) {
            out.resize(start);
            append_description(out, failed->what());
        }
    } catch (const error& e) {
        out.resize(start);
        append_description(out, e.what());
    } catch (const std::bad_alloc&) {
        out.resize(start);
        append_description(out, "Забракло пам’яті, щоб обробити цей рядок");
    } catch (const std::exception&) {
        out.resize(start);
        append_description(out, "Не вдалося обробити цей рядок через внутрішню помилку програми");
    }
}

}  // namespace quadratic::console
