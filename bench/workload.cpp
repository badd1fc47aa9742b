// Writes the input of a throughput workload to standard output, from a
// fixed seed, so that every run of the benchmark reads the same lines.
//
//   quadratic_workload typical LINES    school-style equations, 30 % with -f
//   quadratic_workload decimals DIGITS  three Dec lines of DIGITS-digit coefficients
//   quadratic_workload fractions DIGITS three Frc lines of p/q, p and q of DIGITS digits
//   quadratic_workload failures LINES   lines that fail in reading or arithmetic
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

namespace {

std::mt19937_64 rng(20240611);

long uniform(long lo, long hi) { return std::uniform_int_distribution<long>(lo, hi)(rng); }

void typical(long lines) {
    std::string out;
    for (long i = 0; i < lines; ++i) {
        out.clear();
        const bool fractions = uniform(0, 9) < 3;
        std::string a, b, c;
        if (i % 2 == 0) {
            // Integer roots: a(x - r1)(x - r2).
            static const long as[] = {1, -1, 2, 3};
            const long ka = as[uniform(0, 3)];
            const long r1 = uniform(-20, 20), r2 = uniform(-20, 20);
            a = std::to_string(ka);
            b = std::to_string(-ka * (r1 + r2));
            c = std::to_string(ka * r1 * r2);
        } else {
            static const long as[] = {1, 2, 3, -1, 5};
            a = std::to_string(as[uniform(0, 4)]);
            const long kb = uniform(-50, 50);
            if (uniform(0, 9) < 4) {
                // One or two decimal places.
                const int places = static_cast<int>(uniform(1, 2));
                const long frac = places == 1 ? uniform(1, 9) : uniform(1, 99);
                char buf[32];
                std::snprintf(buf, sizeof buf, "%s%ld.%0*ld", kb < 0 ? "-" : "", kb < 0 ? -kb : kb, places, frac);
                b = buf;
            } else {
                b = std::to_string(kb);
            }
            c = std::to_string(uniform(-50, 50));
        }
        if (fractions && uniform(0, 1)) c += "/" + std::to_string(uniform(1, 9));
        out += a;
        out += ' ';
        out += b;
        out += ' ';
        out += c;
        if (fractions) out += " -f";
        out += '\n';
        std::fwrite(out.data(), 1, out.size(), stdout);
    }
}

std::string digits(long n) {
    std::string s;
    s.reserve(static_cast<std::size_t>(n));
    s += static_cast<char>('1' + uniform(0, 8));
    for (long i = 1; i < n; ++i) s += static_cast<char>('0' + uniform(0, 9));
    return s;
}

// A coefficient of n digits starting with `lead`, the point after it.
std::string long_decimal(const char* lead, long n) {
    std::string s = lead;
    s += '.';
    s += digits(n - static_cast<long>(std::strlen(lead)) + (lead[0] == '-' ? 1 : 0));
    return s;
}

void decimals(long n) {
    const char* leads[3][3] = {{"626", "79", "-4"}, {"3", "-51", "-17"}, {"-2", "880", "90"}};
    for (const auto& l : leads) {
        std::printf("%s %s %s\n", long_decimal(l[0], n).c_str(), long_decimal(l[1], n).c_str(),
                    long_decimal(l[2], n).c_str());
    }
}

void fractions(long n) {
    // a > 0 > c, so D > 0 and both roots exist.
    const char* signs[3][3] = {{"", "", "-"}, {"", "-", "-"}, {"-", "", ""}};
    for (const auto& s : signs) {
        std::string line;
        for (int k = 0; k < 3; ++k) {
            line += s[k];
            line += digits(n);
            line += '/';
            line += digits(n);
            line += k < 2 ? " " : " -f\n";
        }
        std::fwrite(line.data(), 1, line.size(), stdout);
    }
}

void failures(long lines) {
    static const char* const kinds[] = {
        "abc 1 1",
        "1 2",
        "",
        "0 1 1",
        "0 0 0 -f",
        "1 2 x/y",
        "1/0 2 3",
        "NaN 1 1",
        "1 sNaN 1",
        "1 Infinity 1",
        "1e999999 1e999999 1",
        "1 2 3/-4",
        "1,5 2 3",
        "0 5 7 y",
        "1 2 inf -f",
        "1e400 1 -1e400 -f",
    };
    constexpr long count = sizeof kinds / sizeof kinds[0];
    for (long i = 0; i < lines; ++i) std::printf("%s\n", kinds[uniform(0, count - 1)]);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s typical|decimals|fractions|failures N\n", argv[0]);
        return 2;
    }
    const long n = std::atol(argv[2]);
    if (std::strcmp(argv[1], "typical") == 0)
        typical(n);
    else if (std::strcmp(argv[1], "decimals") == 0)
        decimals(n);
    else if (std::strcmp(argv[1], "fractions") == 0)
        fractions(n);
    else if (std::strcmp(argv[1], "failures") == 0)
        failures(n);
    else
        return 2;
    return 0;
}
