// The one seed and size knob of every seeded random test, from the
// environment: QUADRATIC_SEED=<n> replays another seed, QUADRATIC_CASES=<n>
// changes the number of cases (100000, the default, runs each test's own
// count; 1000000 ten times as many).
//
//   std::mt19937_64 rng{seeded::seed_for(21)};     // the test's own salt
//   for (std::uint64_t i = 0; i < seeded::scaled(4000); ++i) ...
#ifndef QUADRATIC_TESTS_SEEDED_HPP
#define QUADRATIC_TESTS_SEEDED_HPP

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace quadratic::seeded {

inline std::uint64_t env_number(const char* name, std::uint64_t fallback) {
    const char* v = std::getenv(name);
    if (v == nullptr || *v == '\0') return fallback;
    return std::strtoull(v, nullptr, 10);
}

inline std::uint64_t seed() {
    static const std::uint64_t s = env_number("QUADRATIC_SEED", 20240531);
    return s;
}

// The base number of cases.
inline std::uint64_t cases() {
    static const std::uint64_t n = env_number("QUADRATIC_CASES", 100000);
    return n;
}

// The seed of one generator: the run's seed with the generator's own salt
// (below 1000, each used once in the suite), so that the tests draw
// different cases and one seed replays them all.
inline std::uint64_t seed_for(std::uint64_t salt) { return seed() * 1000 + salt; }

// A test's count of cases: `count` at the default size, in proportion to
// QUADRATIC_CASES otherwise; at least one.
inline std::uint64_t scaled(std::uint64_t count) { return std::max<std::uint64_t>(1, count * cases() / 100000); }

}  // namespace quadratic::seeded

#endif  // QUADRATIC_TESTS_SEEDED_HPP
