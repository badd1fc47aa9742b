// Parameters of the seeded random tests, from the environment:
// QUADRATIC_SEED=<n> replays another seed, QUADRATIC_CASES=<n> changes the
// number of cases.
#ifndef QUADRATIC_TESTS_SEEDED_HPP
#define QUADRATIC_TESTS_SEEDED_HPP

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

// The base number of cases; each test takes its share of it.
inline std::uint64_t cases() {
    static const std::uint64_t n = env_number("QUADRATIC_CASES", 100000);
    return n;
}

}  // namespace quadratic::seeded

#endif  // QUADRATIC_TESTS_SEEDED_HPP
