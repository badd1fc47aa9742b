// steps_of: the working's steps as performed, against the solution record
// and the failure that discriminant gives for the same line.
#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <vector>

#include "quadratic/solver.hpp"
#include "seeded.hpp"

namespace {

using quadratic::Dec;
using quadratic::Frc;
using quadratic::step_kind;
using K = quadratic::step_kind;

// The steps as "kind {operands} result" lines, `*` after a rounded result.
std::string listed(const quadratic::working& w) {
    // Indexed by the integer value of step_kind, so the order here must match the enumerators'
    // order. A kind added in the middle shifts every label after it, and one added at the end
    // needs a name here too, or the lookup reads past the array.
    static const char* const names[] = {"read_a",  "read_b", "read_c",     "b_squared", "four_a", "four_a_c", "D",
                                        "compare", "double", "sqrt",       "read_root", "zero",   "-b",       "sum",
                                        "2a",      "x1",     "difference", "x2",        "x"};
    std::string s;
    for (const auto& st : w.steps) {
        s += names[static_cast<int>(st.what)];
        s += " {";
        for (std::size_t i = 0; i < st.operands.size(); ++i) s += (i ? ", " : "") + st.operands[i];
        // A step that failed has an empty result, so its line ends right after the closing brace
        // and space.
        s += "} " + st.result + (st.rounded ? "*" : "") + "\n";
    }
    return s;
}

// Searches from the back, so the latest step of the kind wins, and gives nullptr when the working
// never got that far. The pointer refers into w.steps, so w must outlive it and its steps must not
// change meanwhile.
const quadratic::step* last_of(const quadratic::working& w, step_kind k) {
    for (auto it = w.steps.rbegin(); it != w.steps.rend(); ++it)
        if (it->what == k) return &*it;
    return nullptr;
}

// The steps' D, √D and roots are the record's, text for text; a failing
// line fails with discriminant's failure and description.
void expect_record(const std::string& a, const std::string& b, const std::string& c, quadratic::kind k) {
    SCOPED_TRACE(a + " " + b + " " + c + (k == Frc ? " -f" : ""));
    // Called outside the try block: steps_of has to report a failure through the working's fields,
    // and an exception escaping from it fails the test instead of passing for discriminant's own.
    const quadratic::working w = quadratic::steps_of(a, b, c, k);
    EXPECT_EQ(w.func, k);
    try {
        const auto res = std::get<quadratic::solution>(quadratic::discriminant(a, b, c, k, true));
        ASSERT_FALSE(w.failed.has_value()) << w.description;
        EXPECT_EQ(w.description, "");
        const quadratic::step* d = last_of(w, K::discriminant);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->result, quadratic::to_string(res.discr));
        // The root of D comes from read_root when there are two roots and from zero_root when D is
        // 0. With no roots the lookup finds nothing, which is harmless because Dsqrt is then empty
        // and the pointer is not used.
        const quadratic::step* sqrt_d = res.Xs.size() == 2 ? last_of(w, K::read_root) : last_of(w, K::zero_root);
        if (res.Dsqrt) {
            ASSERT_NE(sqrt_d, nullptr);
            EXPECT_EQ(sqrt_d->result, quadratic::to_string(*res.Dsqrt));
        } else {
            // A negative D ends the working at the comparison: no square root or division may
            // follow it.
            EXPECT_EQ(w.steps.back().what, K::compare);
            EXPECT_EQ(w.steps.back().result, "< 0");
        }
        std::vector<std::string> roots;
        // Roots are gathered in the order the steps were performed, so the comparison below checks
        // their order and number as well as their texts. With no roots both lists are empty.
        for (const auto& st : w.steps)
            if (st.what == K::root1 || st.what == K::root2 || st.what == K::root) roots.push_back(st.result);
        std::vector<std::string> want;
        for (const auto& x : res.Xs) want.push_back(quadratic::to_string(x));
        EXPECT_EQ(roots, want);
    } catch (const quadratic::error& e) {
        ASSERT_TRUE(w.failed.has_value()) << listed(w);
        EXPECT_EQ(*w.failed, e.what_failed);
        EXPECT_EQ(w.description, e.what());
        // Fatal, because back() on an empty vector is undefined. Even a first coefficient that
        // can't be read must leave its read step behind.
        ASSERT_FALSE(w.steps.empty());
        EXPECT_EQ(w.steps.back().result, "") << "the last step is the one that failed";
    }
}

TEST(Steps, TheWorkedExamplesStepByStep) {
    // D = 25 - 24 = 1. The root passes through a double, which brings in the ".0" that then
    // carries on into 6.0 / 2 = 3.0 and 4.0 / 2 = 2.0.
    EXPECT_EQ(listed(quadratic::steps_of("1", "-5", "6")),
              "read_a {1} 1\nread_b {-5} -5\nread_c {6} 6\nb_squared {-5} 25\nfour_a {4, 1} 4\nfour_a_c {4, 6} 24\n"
              "D {25, 24} 1\ncompare {1} > 0\ndouble {1} 1.0\nsqrt {1.0} 1.0\nread_root {1.0} 1.0\n-b {-5} 5\n"
              "sum {5, 1.0} 6.0\n2a {2, 1} 2\nx1 {6.0, 2} 3.0\ndifference {5, 1.0} 4.0\nx2 {4.0, 2} 2.0\n");
    // D = 16 - (-48) = 64. The double's text 8.0 is read back as a rational and becomes plain 8,
    // so no later step shows a decimal point.
    EXPECT_EQ(listed(quadratic::steps_of("2", "-4", "-6", Frc)),
              "read_a {2} 2\nread_b {-4} -4\nread_c {-6} -6\nb_squared {-4} 16\nfour_a {4, 2} 8\nfour_a_c {8, -6} -48\n"
              "D {16, -48} 64\ncompare {64} > 0\ndouble {64} 64.0\nsqrt {64.0} 8.0\nread_root {8.0} 8\n-b {-4} 4\n"
              "sum {4, 8} 12\n2a {2, 2} 4\nx1 {12, 4} 3\ndifference {4, 8} -4\nx2 {-4, 4} -1\n");
    // D = 4 - 4 = 0 skips the double, the square root and the sum and difference; the single root
    // is -2 / 2 = -1.
    EXPECT_EQ(listed(quadratic::steps_of("1", "2", "1")),
              "read_a {1} 1\nread_b {2} 2\nread_c {1} 1\nb_squared {2} 4\nfour_a {4, 1} 4\nfour_a_c {4, 1} 4\n"
              "D {4, 4} 0\ncompare {0} = 0\nzero {0} 0\n-b {2} -2\n2a {2, 1} 2\nx {-2, 2} -1\n");
    EXPECT_EQ(listed(quadratic::steps_of("1", "0", "1")),
              "read_a {1} 1\nread_b {0} 0\nread_c {1} 1\nb_squared {0} 0\nfour_a {4, 1} 4\nfour_a_c {4, 1} 4\n"
              "D {0, 4} -4\ncompare {-4} < 0\n");
    // 4·a is rounded to 28 digits before it meets c.
    EXPECT_EQ(listed(quadratic::steps_of("0.3333333333333333333333333333", "0", "-3")),
              "read_a {0.3333333333333333333333333333} 0.3333333333333333333333333333\nread_b {0} 0\n"
              "read_c {-3} -3\nb_squared {0} 0\nfour_a {4, 0.3333333333333333333333333333} "
              "1.333333333333333333333333333*\nfour_a_c {1.333333333333333333333333333, -3} "
              "-3.999999999999999999999999999\nD {0, -3.999999999999999999999999999} 3.999999999999999999999999999\n"
              "compare {3.999999999999999999999999999} > 0\ndouble {3.999999999999999999999999999} 4.0\n"
              "sqrt {4.0} 2.0\nread_root {2.0} 2.0\n-b {0} 0\nsum {0, 2.0} 2.0\n"
              "2a {2, 0.3333333333333333333333333333} 0.6666666666666666666666666666\n"
              "x1 {2.0, 0.6666666666666666666666666666} 3.000000000000000000000000000*\n"
              "difference {0, 2.0} -2.0\nx2 {-2.0, 0.6666666666666666666666666666} -3.000000000000000000000000000*\n");
    // √D in Frc: the rational of the double's 17-digit text.
    const quadratic::working two = quadratic::steps_of("1", "0", "-2", Frc);
    // Fatal, so that a missing root step ends the test before the results below are dereferenced.
    ASSERT_NE(last_of(two, K::read_root), nullptr);
    // D is 0 - (-8) = 8 here, so this is the double nearest to √8, not √2.
    EXPECT_EQ(last_of(two, K::square_root)->result, "2.8284271247461903");
    // Sixteen decimals give the denominator 10^16, and the fraction is already in lowest terms
    // since the numerator ends in 3.
    EXPECT_EQ(last_of(two, K::read_root)->result, "28284271247461903/10000000000000000");
}

TEST(Steps, AFailingLineStopsAtItsStep) {
    using F = quadratic::failure;
    // Each row names the step that must be the last one and its failure. With a = 0 the division
    // by 2a = 0 fails: in Dec, "0 1 1" gives (-1 + 1) / 0, an invalid 0 / 0, while "0 -2 0" gives
    // 4 / 0, a division by zero; Frc reports both forms as division by zero. A quiet NaN travels
    // through the arithmetic until the comparison, but a signaling one stops at 4·a, the first
    // operation that uses it.
    const struct {
        const char *a, *b, *c;
        quadratic::kind k;
        step_kind last;
        F failed;
    } rows[] = {
        {"x", "1", "1", Dec, K::read_a, F::unreadable},
        {"1", "x", "1", Dec, K::read_b, F::unreadable},
        {"1", "1", "1/0", Frc, K::read_c, F::unreadable},
        {"0", "0", "1", Dec, K::root, F::invalid_operation},
        {"0", "1", "1", Dec, K::root1, F::invalid_operation},
        {"0", "-2", "0", Dec, K::root1, F::division_by_zero},
        {"0", "1", "1", Frc, K::root1, F::division_by_zero},
        {"0", "0", "1", Frc, K::root, F::division_by_zero},
        {"1", "1E+999998", "0", Dec, K::b_squared, F::overflow},
        {"NaN", "1", "1", Dec, K::compare, F::invalid_operation},
        {"sNaN", "1", "1", Dec, K::four_a, F::invalid_operation},
        {"1", "Infinity", "Infinity", Dec, K::discriminant, F::invalid_operation},
        {"1", "1E+200", "0", Frc, K::to_double, F::beyond_double},
        {"0", "1E+200", "1", Frc, K::to_double, F::beyond_double},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(std::string(r.a) + " " + r.b + " " + r.c);
        const quadratic::working w = quadratic::steps_of(r.a, r.b, r.c, r.k);
        // Fatal, since the next check dereferences w.failed.
        ASSERT_TRUE(w.failed.has_value()) << listed(w);
        EXPECT_EQ(*w.failed, r.failed);
        EXPECT_EQ(w.steps.back().what, r.last) << listed(w);
        EXPECT_EQ(w.steps.back().result, "");
        // The checks above pin the step and the failure by hand; this one confirms that
        // discriminant fails the same way with the same description.
        expect_record(r.a, r.b, r.c, r.k);
    }
}

TEST(Steps, TheStepsGiveTheRecordsValues) {
    // Every line runs in both kinds, and some succeed in one but fail in the other, such as those
    // with b = 1E+200, whose D is beyond a double in Frc. No outcome is listed because
    // expect_record takes it from discriminant.
    const char* const rows[][3] = {
        {"1", "-5", "6"},
        {"1", "1.50", "0"},
        {"-1", "0", "4"},
        {"1", "0", "0"},
        {"1.0", "2", "1"},
        {"1", "123456789012345678901234567890", "0"},
        {"1E+6", "0", "-1E-1000"},
        {"1", "0", "-5e-16"},
        {"1", "Infinity", "0"},
        {"1", "1E+200", "1"},
        {"1/2", "-3/2", "1"},
        {"3", "1/7", "-2"},
        {"-1", "0", "2"},
        {"999999/1000003", "1", "-1"},
        {"1", "12345678901234567890123", "1"},
    };
    for (const auto& r : rows) {
        expect_record(r[0], r[1], r[2], Dec);
        expect_record(r[0], r[1], r[2], Frc);
    }
    // Numbers already read are taken as the record takes them.
    const quadratic::number a = quadratic::read_number("1.00", Dec);
    const quadratic::working w = quadratic::steps_of(a, "0", "-1");
    EXPECT_EQ(w.steps.front().result, "1.00");
    // Trailing zeros survive the arithmetic: 4 · 1.00 = 4.00, times -1 is -4.00, and 0 - (-4.00) =
    // 4.00.
    EXPECT_EQ(last_of(w, K::discriminant)->result, "4.00");

    std::mt19937_64 rng(quadratic::seeded::seed_for(43));
    // Both bounds are inclusive, so pick(0, 2) == 0 holds about one time in three.
    const auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    const auto coefficient = [&](quadratic::kind k) {
        std::string s = pick(0, 2) == 0 ? "-" : "";
        // The sign is already chosen, so this also yields "-0".
        if (pick(0, 9) == 0) return s + "0";
        // Only Frc gets the slash form. The denominator starts at 1, so a generated fraction never
        // divides by zero.
        if (k == Frc && pick(0, 2) == 0) return s + std::to_string(pick(0, 60)) + "/" + std::to_string(pick(1, 12));
        s += std::to_string(pick(1, 999));
        if (pick(0, 2) == 0) (s += '.') += std::to_string(pick(0, 99));
        // Exponents within ±30 keep D near 1E+67 at most, far inside the range of a double, so
        // random lines don't end in overflow.
        if (pick(0, 5) == 0) (s += 'E') += std::to_string(pick(-30, 30));
        return s;
    };
    for (std::uint64_t i = 0; i < quadratic::seeded::scaled(2000); ++i) {
        const quadratic::kind k = pick(0, 2) == 0 ? Frc : Dec;
        // The three calls share one generator and C++ leaves their order open, so which draw
        // becomes a, b or c may differ between compilers. The trace set in expect_record shows the
        // line actually tried.
        expect_record(coefficient(k), coefficient(k), coefficient(k), k);
        // A fatal assertion only returns from expect_record, so the loop has to stop itself;
        // non-fatal mismatches let it go on.
        if (HasFatalFailure()) return;
    }
}

}  // namespace
