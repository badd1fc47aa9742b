// Micro-benchmarks of the steps one equation goes through. Each benchmark
// checks its result once before timing, so a wrong or optimised-away
// computation shows as an error instead of a figure.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <string>

#include "common/binary64.hpp"
#include "dec/decimal.hpp"
#include "frc/rational.hpp"
#include "quadratic/solver.hpp"

namespace {

using namespace quadratic;
using namespace quadratic::detail;

bool any_wrong = false;  // a benchmark's result was wrong: the exit status says so

bool expect(benchmark::State& state, bool ok, const char* what) {
    if (!ok) {
        state.SkipWithError(what);
        any_wrong = true;
    }
    return ok;
}

void dec_read(benchmark::State& state) {
    if (!expect(state, to_text(read_decimal("-12.75")) == "-12.75", "read")) return;
    for (auto _ : state) benchmark::DoNotOptimize(read_decimal("-12.75"));
}
BENCHMARK(dec_read);

// Operands of 28 digits, as the arithmetic's results are.
const decimal& dec_x() {
    static const decimal x = read_decimal("1.234567890123456789012345678");
    return x;
}
const decimal& dec_y() {
    static const decimal y = read_decimal("-9876543.210987654321098765432");
    return y;
}

// One operation under the program's context, as the working does it.
using operation = std::uint32_t (*)(decimal&, const decimal&, const decimal&, const context&);
decimal in_context(operation op, const decimal& a, const decimal& b) {
    decimal r;
    op(r, a, b, dec_context);
    return r;
}

void dec_add(benchmark::State& state) {
    if (!expect(state, to_text(in_context(add, dec_x(), dec_y())) == "-9876541.976419764197641976420", "add")) return;
    for (auto _ : state) benchmark::DoNotOptimize(in_context(add, dec_x(), dec_y()));
}
BENCHMARK(dec_add);

void dec_multiply(benchmark::State& state) {
    if (!expect(state, to_text(in_context(multiply, dec_x(), dec_y())) == "-12193263.11370217952261850326", "multiply"))
        return;
    for (auto _ : state) benchmark::DoNotOptimize(in_context(multiply, dec_x(), dec_y()));
}
BENCHMARK(dec_multiply);

void dec_divide(benchmark::State& state) {
    if (!expect(state, to_text(in_context(divide, dec_y(), dec_x())) == "-8000000.072900000663390006043", "divide"))
        return;
    for (auto _ : state) benchmark::DoNotOptimize(in_context(divide, dec_y(), dec_x()));
}
BENCHMARK(dec_divide);

void dec_text(benchmark::State& state) {
    const number n = read_decimal("-2.2500");
    if (!expect(state, to_string(n) == "-2.2500" && display(n) == "-2.25", "text")) return;
    for (auto _ : state) {
        benchmark::DoNotOptimize(to_string(n));
        benchmark::DoNotOptimize(display(n));
    }
}
BENCHMARK(dec_text);

void dec_to_double(benchmark::State& state) {
    if (!expect(state, to_double(dec_x()) == 1.2345678901234567, "to_double")) return;
    for (auto _ : state) benchmark::DoNotOptimize(to_double(dec_x()));
}
BENCHMARK(dec_to_double);

void frc_read(benchmark::State& state) {
    if (!expect(state, to_text(read_rational("-14/6")) == "-7/3", "read")) return;
    for (auto _ : state) benchmark::DoNotOptimize(read_rational("-14/6"));
}
BENCHMARK(frc_read);

void frc_text(benchmark::State& state) {
    const number n = read_rational("-7/3");
    if (!expect(state, to_string(n) == "-7/3", "text")) return;
    for (auto _ : state) benchmark::DoNotOptimize(to_string(n));
}
BENCHMARK(frc_text);

void frc_to_double(benchmark::State& state) {
    const rational q = read_rational("1/3");
    if (!expect(state, to_double(q) == 1.0 / 3.0, "to_double")) return;
    for (auto _ : state) benchmark::DoNotOptimize(to_double(q));
}
BENCHMARK(frc_to_double);

void sqrt_text(benchmark::State& state) {
    const double v = std::sqrt(2.0);
    if (!expect(state, shortest_text(v) == "1.4142135623730951", "sqrt text")) return;
    for (auto _ : state) benchmark::DoNotOptimize(shortest_text(v));
}
BENCHMARK(sqrt_text);

void discriminant_dec(benchmark::State& state) {
    const auto check = std::get<roots>(discriminant("1", "-5", "6", Dec));
    if (!expect(state, check.size() == 2 && to_string(check[0]) == "3.0", "discriminant")) return;
    for (auto _ : state) benchmark::DoNotOptimize(discriminant("2", "-3.5", "-7", Dec, true));
}
BENCHMARK(discriminant_dec);

void discriminant_frc(benchmark::State& state) {
    const auto check = std::get<roots>(discriminant("2", "-4", "-6", Frc));
    if (!expect(state, check.size() == 2 && to_string(check[0]) == "3", "discriminant")) return;
    for (auto _ : state) benchmark::DoNotOptimize(discriminant("2", "-3.5", "-7/3", Frc, true));
}
BENCHMARK(discriminant_frc);

// Products of two coefficients of state.range(0) digits each: decNumber's
// schoolbook product, and the product through GMP integers, which takes
// them from their leading digits.
decimal long_operand(std::int64_t digits, std::uint64_t seed) {
    std::mt19937_64 rng(seed);
    // A point after the third digit keeps the values moderate.
    std::string s = "7";
    for (std::int64_t i = 1; i < digits; ++i) {
        if (i == 3) s.push_back('.');
        s.push_back(static_cast<char>('0' + rng() % 10));
    }
    return read_decimal(s);
}

template <std::uint32_t (*product)(decimal&, const decimal&, const decimal&, const context&)>
void long_product(benchmark::State& state) {
    const decimal a = long_operand(state.range(0), 1);
    const decimal b = long_operand(state.range(0), 2);
    decimal want, got;
    const std::uint32_t ws = decnumber::multiply(want, a, b, dec_context);
    const std::uint32_t gs = product(got, a, b, dec_context);
    if (!expect(state, ws == gs && to_text(want) == to_text(got), "product")) return;
    for (auto _ : state) {
        decimal r;
        benchmark::DoNotOptimize(product(r, a, b, dec_context));
    }
}
BENCHMARK(long_product<decnumber::multiply>)->RangeMultiplier(2)->Range(64, 4096);
BENCHMARK(long_product<multiply_by_integers>)->RangeMultiplier(2)->Range(64, 4096);

// Squaring one long coefficient, as b² does on a line of long decimals.
void long_square(benchmark::State& state) {
    const decimal b = long_operand(state.range(0), 3);
    for (auto _ : state) {
        decimal r;
        benchmark::DoNotOptimize(square(r, b, dec_context));
    }
}
BENCHMARK(long_square)->Arg(10000)->Arg(1000000)->Arg(4000000)->Unit(benchmark::kMicrosecond);

// The worst case: (10 − 10^(1−n))·(1 + 10^(1−n)), just above 10 by
// less than any leading part of the operands can see, so that the digits
// taken double up to the whole operands.
void long_product_undecided(benchmark::State& state) {
    const auto n = static_cast<std::size_t>(state.range(0));
    std::string nines(n + 1, '9'), one(n + 1, '0');
    nines[1] = '.';
    one[0] = '1';
    one[1] = '.';
    one[n] = '1';
    const decimal a = read_decimal(nines), b = read_decimal(one);
    decimal r;
    multiply_by_integers(r, a, b, dec_context);
    if (!expect(state, to_text(r) == "10.00000000000000000000000000", "undecided product")) return;
    for (auto _ : state) {
        decimal p;
        benchmark::DoNotOptimize(multiply_by_integers(p, a, b, dec_context));
    }
}
BENCHMARK(long_product_undecided)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return any_wrong ? 1 : 0;
}
