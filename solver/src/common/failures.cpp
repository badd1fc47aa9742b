// The failures' descriptions, thrown once the working's values are gone.
#include "common/failures.hpp"

#include <cstdio>
#include <string>

#include "common/utf8.hpp"

namespace quadratic {

namespace {

// Characters that would break a one-line description or reorder its text.
bool needs_escape(char32_t cp) {
    // In order: the C0 controls, DEL with the C1 controls, the line and paragraph separators, the
    // two directional marks, the embeddings and overrides, the isolates, and the byte order mark.
    // The largest is 0xFEFF, so four hex digits can spell any of them.
    return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F) || cp == 0x2028 || cp == 0x2029 || cp == 0x200E || cp == 0x200F ||
           (cp >= 0x202A && cp <= 0x202E) || (cp >= 0x2066 && cp <= 0x2069) || cp == 0xFEFF;
}

}  // namespace

// Decodes one sequence at a time and copies it or writes an escape for it, so that a numeral of
// megabytes or of broken bytes still gives a short one-line description. Empty text gives «».
std::string quote(std::string_view text) {
    constexpr std::size_t max_chars = 40;
    std::string out = "«";
    std::size_t chars = 0;
    std::size_t i = 0;
    char buf[16];
    while (i < text.size()) {
        if (chars == max_chars) {
            out += "…";
            break;
        }
        char32_t cp = 0;
        const std::size_t n = detail::utf8_sequence(text, i, cp);
        // No valid sequence starts here: one byte is shown and skipped, so the loop always
        // advances and decoding resumes at the next byte. The cast to unsigned char keeps 0xFF as
        // \xFF where a signed char would widen to FFFFFFFF.
        if (n == 0) {
            std::snprintf(buf, sizeof buf, "\\x%02X", static_cast<unsigned char>(text[i]));
            out += buf;
            i += 1;
        } else {
            if (cp == '\n') {
                out += "\\n";
            } else if (cp == '\t') {
                out += "\\t";
            } else if (cp == '\r') {
                out += "\\r";
            } else if (cp < 0x80 && needs_escape(cp)) {
                std::snprintf(buf, sizeof buf, "\\x%02X", static_cast<unsigned>(cp));
                out += buf;
            } else if (needs_escape(cp)) {
                std::snprintf(buf, sizeof buf, "\\u%04X", static_cast<unsigned>(cp));
                out += buf;
            } else {
                out.append(text.substr(i, n));
            }
            i += n;
        }
        ++chars;
    }
    out += "»";
    return out;
}

namespace detail {

namespace {

// Builds the exception object in a frame of its own: the temporaries of its
// description are gone before the throw begins (failures.hpp).
[[gnu::noinline]] error made(failure what_failed, const char* description) { return error(what_failed, description); }

}  // namespace

namespace {

[[gnu::noinline]] error unreadable_error(std::string_view text, kind func) {
    // Quoting would show only empty marks, so empty text has its own description, the same for
    // both kinds.
    if (text.empty()) return error(failure::unreadable, "Порожній коефіцієнт: очікується число");
    if (func == Dec) {
        return error(failure::unreadable, "Не вдалося прочитати коефіцієнт " + quote(text) +
                                              ": очікується десяткове число, наприклад 2, -1.5 або 3e-4");
    }
    // The other kind also reads ratios, hence -1/2 among the examples.
    return error(failure::unreadable, "Не вдалося прочитати коефіцієнт " + quote(text) +
                                          ": очікується дріб або десяткове число, наприклад 3, -1/2 або 0.25");
}

[[gnu::noinline]] error too_many_digits_error(std::string_view text, std::int64_t limit) {
    return error(failure::unreadable, "Число " + quote(text) +
                                          " має забагато цифр: десяткове число вміщує щонайбільше " +
                                          std::to_string(limit) + " цифр");
}

[[gnu::noinline]] error too_large_for_fractions_error(std::string_view text, std::size_t limit) {
    return error(failure::unreadable, "Число " + quote(text) +
                                          " завелике для звичайних дробів: його чисельник чи знаменник мав би понад " +
                                          std::to_string(limit) + " цифр");
}

[[gnu::noinline]] error zero_denominator_error(std::string_view text) {
    return error(failure::unreadable, "Знаменник дробу " + quote(text) + " дорівнює нулю");
}

}  // namespace

// The description's strings die when unreadable_error returns, before the throw. This frame holds
// only a view and an enum, so unwinding has nothing to destroy here; the next three functions work
// the same way.
void throw_unreadable(std::string_view text, kind func) { throw unreadable_error(text, func); }
void throw_too_many_digits(std::string_view text, std::int64_t limit) { throw too_many_digits_error(text, limit); }
void throw_too_large_for_fractions(std::string_view text, std::size_t limit) {
    throw too_large_for_fractions_error(text, limit);
}
void throw_zero_denominator(std::string_view text) { throw zero_denominator_error(text); }

void throw_division_by_zero() {
    throw made(failure::division_by_zero, "Ділення на нуль: 2·a дорівнює нулю, тож рівняння не квадратне");
}

// Shares its failure code with throw_invalid_operation; only the description tells that 2·a was
// zero.
void throw_zero_by_zero() {
    throw made(failure::invalid_operation, "Недопустима операція 0/0: 2·a дорівнює нулю, тож рівняння не квадратне");
}

void throw_invalid_operation() {
    throw made(failure::invalid_operation, "Недопустима операція: результат не визначений (NaN, 0/0, ∞ - ∞ або ∞ · 0)");
}

void throw_overflow() {
    throw made(failure::overflow, "Переповнення: результат виходить за межі десяткових чисел (порядок понад 999999)");
}

void throw_beyond_double() {
    throw made(failure::beyond_double, "Дискримінант виходить за межі чисел double, тож √D обчислити неможливо");
}

}  // namespace detail
}  // namespace quadratic
