// BigInteger against GMP (mpz_class) and Boost.Multiprecision (cpp_int) on
// coin-sized numbers and on long ones: add, multiply, divide, parse and print.
#include <benchmark/benchmark.h>
#include <gmpxx.h>

#include <boost/multiprecision/cpp_int.hpp>
#include <random>
#include <string>

#include "framework/core/bigint/BigInteger.h"

namespace {

using Ostra::BigInteger;
using boost::multiprecision::cpp_int;

// Times five operations on decimal numbers for three libraries through one set of templates.
// RandomDigits makes text from a fixed seed and replaces a leading zero by 7, so each library gets
// the same operands with exactly the digits asked for; count must be at least 1. Parse and Print
// hide the libraries' differing conversions. main combines each operation with four lengths and
// registers the benchmarks at run time.
std::string RandomDigits(int count, unsigned seed) {
    std::mt19937 rng(seed);
    std::string s(static_cast<std::size_t>(count), '0');
    for (char& c : s) c = static_cast<char>('0' + rng() % 10);
    if (s[0] == '0') s[0] = '7';
    return s;
}

// T appears only in the return type and cannot be deduced, so callers write Parse<T>. The general
// form has no body: a further number type needs its own specialisation.
template <class T>
T Parse(const std::string& s);
template <>
BigInteger Parse(const std::string& s) { return BigInteger(s); }
template <>
mpz_class Parse(const std::string& s) { return mpz_class(s); }
template <>
cpp_int Parse(const std::string& s) { return cpp_int(s); }

std::string Print(const BigInteger& v) { return v.ToString(); }
std::string Print(const mpz_class& v) { return v.get_str(); }
std::string Print(const cpp_int& v) { return v.str(); }

template <class T>
void Add(benchmark::State& state, int digits) {
    // Different seeds give two different operands, parsed outside the timed loop.
    const T a = Parse<T>(RandomDigits(digits, 1)), b = Parse<T>(RandomDigits(digits, 2));
    for (auto _ : state) {
        // Naming the type T matters: in GMP and Boost a + b may be only an unevaluated expression,
        // and storing it in a T forces the calculation. Multiply and Divide do the same.
        T c = a + b;
        benchmark::DoNotOptimize(c);
    }
}

template <class T>
void Multiply(benchmark::State& state, int digits) {
    const T a = Parse<T>(RandomDigits(digits, 3)), b = Parse<T>(RandomDigits(digits, 4));
    for (auto _ : state) {
        T c = a * b;
        benchmark::DoNotOptimize(c);
    }
}

// A dividend of `digits` digits by a divisor of half as many.
template <class T>
void Divide(benchmark::State& state, int digits) {
    // A 10-digit dividend gets a 6-digit divisor, and 1,000 digits get 501. The divisor's first
    // digit is never 0, so it cannot be zero.
    const T a = Parse<T>(RandomDigits(digits, 7)), b = Parse<T>(RandomDigits(digits / 2 + 1, 8));
    for (auto _ : state) {
        T c = a / b;
        benchmark::DoNotOptimize(c);
    }
}

template <class T>
void ParseText(benchmark::State& state, int digits) {
    const std::string text = RandomDigits(digits, 5);
    for (auto _ : state) {
        T v = Parse<T>(text);
        benchmark::DoNotOptimize(v);
    }
}

template <class T>
void PrintText(benchmark::State& state, int digits) {
    const T v = Parse<T>(RandomDigits(digits, 6));
    for (auto _ : state) {
        std::string s = Print(v);
        benchmark::DoNotOptimize(s);
    }
}

using Bench = void (*)(benchmark::State&, int);

// The rows in main fill these by position; swapping two pointers would report one library's times
// under another's name.
struct Operation {
    const char* name;
    Bench ostra, gmp, boost;
};

}  // namespace

int main(int argc, char** argv) {
    const Operation operations[] = {
        {"add", Add<BigInteger>, Add<mpz_class>, Add<cpp_int>},
        {"multiply", Multiply<BigInteger>, Multiply<mpz_class>, Multiply<cpp_int>},
        {"divide", Divide<BigInteger>, Divide<mpz_class>, Divide<cpp_int>},
        {"parse", ParseText<BigInteger>, ParseText<mpz_class>, ParseText<cpp_int>},
        {"print", PrintText<BigInteger>, PrintText<mpz_class>, PrintText<cpp_int>},
    };
    for (const Operation& op : operations) {
        for (int digits : {10, 30, 100, 1000}) {
            const std::string prefix = std::string(op.name) + "/" + std::to_string(digits) + "/";
            // digits is passed on to the function as its second argument. The temporary name need
            // only last for the call, as the library keeps its own copy.
            benchmark::RegisterBenchmark((prefix + "BigInteger").c_str(), op.ostra, digits);
            benchmark::RegisterBenchmark((prefix + "gmp").c_str(), op.gmp, digits);
            benchmark::RegisterBenchmark((prefix + "cpp_int").c_str(), op.boost, digits);
        }
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
