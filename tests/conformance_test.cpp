// The General Decimal Arithmetic test cases (the *.decTest files) run through
// the decimal layer: our context value, our primitives and their status bits,
// the exact reader for operands and the to-scientific-string text. The data
// files are the table; each case's result text and its exact set of
// conditions must match.
//
// The folder comes from the environment variable QUADRATIC_DECTEST_DIR, else
// from the build (QUADRATIC_DECTEST_DEFAULT_DIR). Without it the test skips,
// except under CI=true, where a missing folder fails.
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "dec/decimal.hpp"

namespace {

using namespace quadratic::detail;
using quadratic::decimal;
namespace fs = std::filesystem;

// The operations the layer offers, with their operand counts. Of power
// only the exponent 2 (b²): those cases run through `square`.
struct operation_info {
    std::string_view name;  // lower case, as matched
    int operands;
};
constexpr operation_info covered[] = {
    {"add", 2},   {"subtract", 2}, {"multiply", 2}, {"divide", 2}, {"compare", 2},
    {"minus", 1}, {"plus", 1},     {"tosci", 1},    {"apply", 1},  {"power", 2},
};

// The layer sizes a result's storage to the precision; a case asking for more
// digits than this would spend its time allocating (seconds under the
// sanitizers), so it is skipped.
constexpr std::int32_t max_precision = 999999;

std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

struct token {
    std::string text;
    bool quoted = false;
};

// Splits a line into tokens: whitespace separates them, `--` outside quotes
// starts a comment, and a token quoted with ' or " may hold spaces and a
// doubled quote that stands for one. Returns nothing for an unterminated quote.
std::optional<std::vector<token>> tokenize(std::string_view line) {
    std::vector<token> out;
    std::size_t i = 0;
    const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (true) {
        while (i < line.size() && space(line[i])) ++i;
        if (i == line.size() || line.substr(i, 2) == "--") return out;
        token t;
        if (line[i] == '\'' || line[i] == '"') {
            const char q = line[i++];
            t.quoted = true;
            while (true) {
                if (i == line.size()) return std::nullopt;
                if (line[i] == q) {
                    if (i + 1 < line.size() && line[i + 1] == q) {
                        t.text += q;
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                t.text += line[i++];
            }
        } else {
            while (i < line.size() && !space(line[i])) t.text += line[i++];
        }
        out.push_back(std::move(t));
    }
}

std::optional<std::int64_t> parse_integer(std::string_view s) {
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    std::int64_t v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return v;
}

std::optional<rounding> parse_rounding(std::string_view s) {
    const struct {
        std::string_view name;
        rounding mode;
    } modes[] = {
        {"ceiling", rounding::ceiling},     {"up", rounding::up},
        {"half_up", rounding::half_up},     {"half_even", rounding::half_even},
        {"half_down", rounding::half_down}, {"down", rounding::down},
        {"floor", rounding::floor},         {"05up", rounding::zero_five_up},
    };
    for (const auto& m : modes)
        if (m.name == s) return m.mode;
    return std::nullopt;
}

// Condition names of the test files and our bits; Lost_digits belongs to the
// subset arithmetic, which the layer does not offer.
constexpr struct {
    std::string_view name;
    std::uint32_t bit;
} condition_names[] = {
    {"Conversion_syntax", cond::conversion_syntax},
    {"Division_by_zero", cond::division_by_zero},
    {"Division_impossible", cond::division_impossible},
    {"Division_undefined", cond::division_undefined},
    {"Insufficient_storage", cond::insufficient_storage},
    {"Inexact", cond::inexact},
    {"Invalid_context", cond::invalid_context},
    {"Invalid_operation", cond::invalid_operation},
    {"Overflow", cond::overflow},
    {"Clamped", cond::clamped},
    {"Rounded", cond::rounded},
    {"Subnormal", cond::subnormal},
    {"Underflow", cond::underflow},
};

std::optional<std::uint32_t> condition_bit(std::string_view name) {
    const std::string l = lower(name);
    for (const auto& c : condition_names)
        if (lower(c.name) == l) return c.bit;
    return std::nullopt;
}

std::string condition_text(std::uint32_t bits) {
    std::string out;
    for (const auto& c : condition_names) {
        if ((bits & c.bit) == 0) continue;
        if (!out.empty()) out += ' ';
        out += c.name;
        bits &= ~c.bit;
    }
    if (bits != 0) {
        std::ostringstream other;
        other << (out.empty() ? "" : " ") << "other:0x" << std::hex << bits;
        out += other.str();
    }
    return out.empty() ? "(none)" : out;
}

// The directives in force while a file is read.
struct settings {
    context ctx;
    bool extended = true;
    // Directive values beyond what our context holds.
    bool precision_fits = true, emax_fits = true, emin_fits = true;
    bool have_precision = false, have_rounding = false, have_emax = false, have_emin = false;
};

struct tally {
    std::map<std::string, long> ran_by_operation;
    long ran = 0, passed = 0, ran_clamped = 0;
    long reader_checks = 0;               // texts the exact reader had to refuse
    std::map<std::string, long> skipped;  // by reason
    long files = 0;
};

// What the layer gave for one case.
struct outcome {
    std::string text;
    std::uint32_t status = 0;
};

// Applies a directive line; returns an error text for a malformed one.
std::string apply_directive(settings& s, std::string_view name, std::string_view value) {
    const std::string n = lower(name);
    const std::string v = lower(value);
    if (n == "version" || n == "dectest") return {};  // every file of the folder is run anyway
    if (n == "rounding") {
        const auto r = parse_rounding(v);
        if (!r) return "unknown rounding '" + std::string(value) + "'";
        s.ctx.round = *r;
        s.have_rounding = true;
        return {};
    }
    const auto number = parse_integer(v);
    if (!number) return "directive " + std::string(name) + " has no integer value";
    if (n == "extended" || n == "clamp") {
        if (*number != 0 && *number != 1) return "directive " + std::string(name) + " is not 0 or 1";
        if (n == "extended")
            s.extended = *number == 1;
        else
            s.ctx.clamp = *number == 1;
        return {};
    }
    // The library's limits: precision 1 to 999999999, Emax 0 to 999999999,
    // Emin -999999999 to 0.
    const auto v32 = static_cast<std::int32_t>(*number);
    if (n == "precision") {
        s.have_precision = true;
        s.precision_fits = *number >= 1 && *number <= max_exponent;
        if (s.precision_fits) s.ctx.digits = v32;
    } else if (n == "maxexponent") {
        s.have_emax = true;
        s.emax_fits = *number >= 0 && *number <= max_exponent;
        if (s.emax_fits) s.ctx.emax = v32;
    } else if (n == "minexponent") {
        s.have_emin = true;
        s.emin_fits = *number <= 0 && *number >= -max_exponent;
        if (s.emin_fits) s.ctx.emin = v32;
    } else {
        return "unknown directive '" + std::string(name) + "'";
    }
    return {};
}

// Whether decNumber refuses the text even with digits and exponents to spare.
bool is_syntax_error(const std::string& text) {
    context wide;
    wide.digits = static_cast<std::int32_t>(std::max<std::size_t>(text.size(), 1));
    wide.emax = max_exponent;
    wide.emin = -max_exponent;
    decimal r;
    return (from_string(r, text, wide) & cond::conversion_syntax) != 0;
}

outcome run_binary(std::string_view op, const decimal& a, const decimal& b, const context& ctx) {
    outcome o;
    decimal r;
    if (op == "add")
        o.status = add(r, a, b, ctx);
    else if (op == "subtract")
        o.status = subtract(r, a, b, ctx);
    else if (op == "multiply")
        o.status = multiply(r, a, b, ctx);
    else if (op == "divide")
        o.status = divide(r, a, b, ctx);
    else if (op == "power")
        o.status = square(r, a, ctx);  // the exponent b is 2
    else
        o.status = compare(r, a, b, ctx);
    o.text = to_text(r);
    return o;
}

outcome run_unary(std::string_view op, const decimal& a, const context& ctx) {
    outcome o;
    decimal r;
    o.status = op == "minus" ? minus(r, a, ctx) : plus(r, a, ctx);
    o.text = to_text(r);
    return o;
}

// Runs every case of one file, adding to `t`; failures are reported with
// file, line and id.
void run_file(const fs::path& path, tally& t) {
    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(in) << "cannot open " << path;
    ++t.files;
    const std::string file = path.filename().string();
    settings s;
    std::string line;
    for (long line_no = 1; std::getline(in, line); ++line_no) {
        const auto where = [&] { return file + ":" + std::to_string(line_no); };
        const auto tokens = tokenize(line);
        if (!tokens) {
            ADD_FAILURE() << where() << ": unterminated quote";
            continue;
        }
        if (tokens->empty()) continue;
        const auto& first = tokens->front().text;
        if (const auto colon = first.find(':'); !tokens->front().quoted && colon != std::string::npos) {
            // name: value (the value may also follow the colon directly)
            std::vector<std::string> value;
            if (colon + 1 < first.size()) value.push_back(first.substr(colon + 1));
            for (auto k = tokens->begin() + 1; k != tokens->end(); ++k) value.push_back(k->text);
            if (value.size() != 1) {
                ADD_FAILURE() << where() << ": a directive takes one value: " << line;
                continue;
            }
            const std::string err = apply_directive(s, std::string_view(first).substr(0, colon), value[0]);
            if (!err.empty()) ADD_FAILURE() << where() << ": " << err;
            continue;
        }

        // id operation operand... -> result condition...
        const auto arrow =
            std::find_if(tokens->begin(), tokens->end(), [](const token& k) { return !k.quoted && k.text == "->"; });
        if (tokens->size() < 2 || arrow == tokens->end() || arrow + 1 == tokens->end()) {
            ADD_FAILURE() << where() << ": not a test case: " << line;
            continue;
        }
        const std::string id = first;
        const std::string op = lower((*tokens)[1].text);
        const std::vector<token> operands(tokens->begin() + 2, arrow);
        const token& result = *(arrow + 1);
        const std::vector<token> conditions(arrow + 2, tokens->end());
        const auto skip = [&](const std::string& reason) { ++t.skipped[reason]; };

        const auto info =
            std::find_if(std::begin(covered), std::end(covered), [&](const operation_info& o) { return o.name == op; });
        if (info == std::end(covered)) {
            skip("operation " + op + " is not offered by the layer");
            continue;
        }
        if (static_cast<int>(operands.size()) != info->operands) {
            ADD_FAILURE() << where() << " " << id << ": " << op << " takes " << info->operands << " operand(s), got "
                          << operands.size();
            continue;
        }
        if (!s.have_precision || !s.have_rounding || !s.have_emax || !s.have_emin) {
            ADD_FAILURE() << where() << " " << id << ": case before precision, rounding and exponents are set";
            continue;
        }

        // Cases our context or layer cannot express.
        if (op == "power" && operands[1].text != "2") {
            skip("power with an exponent other than 2: the layer only squares");
            continue;
        }
        const auto is_hash = [](const token& k) { return !k.quoted && !k.text.empty() && k.text[0] == '#'; };
        if (std::any_of(operands.begin(), operands.end(), [&](const token& k) { return !k.quoted && k.text == "#"; })) {
            skip("missing operand (#): the layer's operations always take their operands");
            continue;
        }
        if (std::any_of(operands.begin(), operands.end(), is_hash) || is_hash(result)) {
            skip("encoded operand or result (#hex): needs a concrete interchange format");
            continue;
        }
        if (!s.extended) {
            skip("subset arithmetic (extended: 0)");
            continue;
        }
        if (!s.precision_fits || !s.emax_fits || !s.emin_fits) {
            skip("precision or exponent limit beyond the library's range");
            continue;
        }
        if (s.ctx.digits > max_precision) {
            skip("precision above " + std::to_string(max_precision) + " digits (result storage is sized to it)");
            continue;
        }
        std::uint32_t want_status = 0;
        std::string unknown_condition;
        bool lost_digits = false;
        for (const auto& c : conditions) {
            if (lower(c.text) == "lost_digits")
                lost_digits = true;
            else if (const auto bit = condition_bit(c.text))
                want_status |= *bit;
            else
                unknown_condition = c.text;
        }
        if (!unknown_condition.empty()) {
            ADD_FAILURE() << where() << " " << id << ": unknown condition " << unknown_condition;
            continue;
        }
        if (lost_digits) {
            skip("Lost_digits expected (subset arithmetic)");
            continue;
        }
        if (want_status & cond::insufficient_storage) {
            skip("Insufficient_storage expected (depends on the implementation's memory)");
            continue;
        }

        outcome got;
        if (op == "tosci" || op == "apply") {
            decimal r;
            got.status = from_string(r, operands[0].text, s.ctx);
            got.text = to_text(r);
            // The exact reader checks the syntax itself; it must refuse every
            // text that is no numeric string. (A NaN payload longer than the
            // precision is a syntax error only under a narrow context.)
            if ((want_status & cond::conversion_syntax) && is_syntax_error(operands[0].text)) {
                ++t.reader_checks;
                EXPECT_THROW(read_decimal(operands[0].text), quadratic::error)
                    << where() << " " << id << ": the exact reader accepted '" << operands[0].text << "'";
            }
        } else {
            // Operands are read exactly, with the widest context.
            std::vector<decimal> values;
            std::string unreadable;
            for (const auto& k : operands) {
                try {
                    values.push_back(read_decimal(k.text));
                } catch (const quadratic::error& e) {
                    unreadable = k.text + " (" + e.what() + ")";
                    break;
                }
            }
            if (!unreadable.empty()) {
                ADD_FAILURE() << where() << " " << id << ": the exact reader refused the operand " << unreadable;
                continue;
            }
            got = values.size() == 2 ? run_binary(op, values[0], values[1], s.ctx) : run_unary(op, values[0], s.ctx);
        }
        ++t.ran;
        ++t.ran_by_operation[op];
        if (s.ctx.clamp) ++t.ran_clamped;
        if (got.text == result.text && got.status == want_status) {
            ++t.passed;
            continue;
        }
        std::string call = (*tokens)[1].text;
        for (const auto& k : operands) call += " '" + k.text + "'";
        ADD_FAILURE() << where() << " " << id << ": " << call << " under precision " << s.ctx.digits << " gave '"
                      << got.text << "' " << condition_text(got.status) << ", want '" << result.text << "' "
                      << condition_text(want_status);
    }
}

std::optional<fs::path> dectest_dir() {
    if (const char* env = std::getenv("QUADRATIC_DECTEST_DIR"); env && *env) return fs::path(env);
#ifdef QUADRATIC_DECTEST_DEFAULT_DIR
    return fs::path(QUADRATIC_DECTEST_DEFAULT_DIR);
#else
    return std::nullopt;
#endif
}

bool under_ci() {
    const char* ci = std::getenv("CI");
    return ci != nullptr && std::string_view(ci) == "true";
}

TEST(GeneralDecimalArithmetic, EveryApplicableCasePasses) {
    const auto dir = dectest_dir();
    std::error_code ec;
    if (!dir || !fs::is_directory(*dir, ec)) {
        const std::string where = dir ? dir->string() : std::string("(no folder configured)");
        if (under_ci()) FAIL() << "the General Decimal Arithmetic test cases are missing: " << where;
        GTEST_SKIP() << "the General Decimal Arithmetic test cases are absent (" << where
                     << "); set QUADRATIC_DECTEST_DIR to run them";
    }

    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(*dir))
        if (entry.is_regular_file() && entry.path().extension() == ".decTest") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    ASSERT_FALSE(files.empty()) << "no *.decTest file in " << *dir;

    tally t;
    for (const auto& f : files) run_file(f, t);

    long skipped = 0;
    for (const auto& [reason, n] : t.skipped) skipped += n;
    std::cout << "General Decimal Arithmetic cases from " << t.files << " files in " << dir->string() << ":\n"
              << "  ran " << t.ran << ", passed " << t.passed << ", failed " << t.ran - t.passed << ", skipped "
              << skipped << "\n  ran under clamp 1: " << t.ran_clamped
              << "\n  texts without numeric-string syntax the exact reader refused too: " << t.reader_checks
              << "\n  ran by operation:";
    for (const auto& [op, n] : t.ran_by_operation) std::cout << ' ' << op << ' ' << n;
    std::cout << "\n  skipped by reason:\n";
    for (const auto& [reason, n] : t.skipped) std::cout << "    " << n << "  " << reason << '\n';

    // A reader that quietly lost every case of an operation would pass
    // everything else; each operation must have been exercised.
    for (const auto& o : covered)
        EXPECT_GT(t.ran_by_operation[std::string(o.name)], 0) << "no case of " << o.name << " ran";
}

}  // namespace
