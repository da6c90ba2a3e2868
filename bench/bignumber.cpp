// Money arithmetic and texts over values of mixed magnitude (units up to "aj").
// Arithmetic runs twice: Arg 0 pairs operands of neighbouring magnitudes (within
// one index, as a balance and the prices or incomes added to it are); Arg 1 pairs
// magnitudes drawn independently from the whole range, so the alignment and the
// shift back take up to 12 steps and many differences are negative.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "framework/Economy/Base/BigNumber.h"

namespace {

using TQ::Gameplay::Base::BigNumber;

constexpr size_t kCount = 1024;  // a power of two, so the index wraps with a mask

BigNumber Make(float mantissa, int index) {
    return BigNumber(std::to_string(mantissa) + "E+" + std::to_string(index * 3));
}

std::vector<BigNumber> MixedValues(std::uint64_t seed) {
    Engine::Random random(seed);
    std::vector<BigNumber> values;
    for (size_t i = 0; i < kCount; ++i) values.push_back(Make(random.Range(1.0f, 999.0f), random.Range(0, 40)));
    return values;
}

// Second operands for `first`: near its magnitude (spread 0) or anywhere (spread 1).
std::vector<BigNumber> Partners(const std::vector<BigNumber>& first, std::int64_t spread, std::uint64_t seed) {
    if (spread) return MixedValues(seed);
    Engine::Random random(seed);
    std::vector<BigNumber> values;
    for (const auto& a : first)
        values.push_back(Make(random.Range(1.0f, 999.0f), std::max(0, a.PrefixIndex() + random.Range(-1, 2))));
    return values;
}

void BM_Add(benchmark::State& state) {
    auto a = MixedValues(1), b = Partners(a, state.range(0), 2);
    size_t i = 0;
    for (auto _ : state) {
        BigNumber r = a[i] + b[i];
        benchmark::DoNotOptimize(r);
        i = (i + 1) & (kCount - 1);
    }
}
BENCHMARK(BM_Add)->Arg(0)->Arg(1);

void BM_Subtract(benchmark::State& state) {
    auto a = MixedValues(1), b = Partners(a, state.range(0), 2);
    size_t i = 0;
    for (auto _ : state) {
        BigNumber r = a[i] - b[i];
        benchmark::DoNotOptimize(r);
        i = (i + 1) & (kCount - 1);
    }
}
BENCHMARK(BM_Subtract)->Arg(0)->Arg(1);

// Balance minus a price it covers: the wallet's case, no negative result to shift down.
void BM_SubtractAffordable(benchmark::State& state) {
    auto a = MixedValues(1), b = Partners(a, state.range(0), 2);
    for (size_t k = 0; k < kCount; ++k)
        if (a[k] < b[k]) std::swap(a[k], b[k]);
    size_t i = 0;
    for (auto _ : state) {
        BigNumber r = a[i] - b[i];
        benchmark::DoNotOptimize(r);
        i = (i + 1) & (kCount - 1);
    }
}
BENCHMARK(BM_SubtractAffordable)->Arg(0)->Arg(1);

void BM_Multiply(benchmark::State& state) {
    auto a = MixedValues(1), b = Partners(a, state.range(0), 2);
    size_t i = 0;
    for (auto _ : state) {
        BigNumber r = a[i] * b[i];
        benchmark::DoNotOptimize(r);
        i = (i + 1) & (kCount - 1);
    }
}
BENCHMARK(BM_Multiply)->Arg(0)->Arg(1);

void BM_MultiplyFloat(benchmark::State& state) {
    auto a = MixedValues(1);
    size_t i = 0;
    for (auto _ : state) {
        BigNumber r = a[i] * 1.37f;
        benchmark::DoNotOptimize(r);
        i = (i + 1) & (kCount - 1);
    }
}
BENCHMARK(BM_MultiplyFloat);

void BM_Compare(benchmark::State& state) {
    auto a = MixedValues(1), b = Partners(a, state.range(0), 2);
    size_t i = 0;
    for (auto _ : state) {
        bool r = a[i] >= b[i];
        benchmark::DoNotOptimize(r);
        i = (i + 1) & (kCount - 1);
    }
}
BENCHMARK(BM_Compare)->Arg(0)->Arg(1);

// A fresh result's text is built on first use; each iteration formats a new one.
void BM_ToString(benchmark::State& state) {
    auto a = MixedValues(1);
    for (auto& v : a) v.Update();
    size_t i = 0;
    for (auto _ : state) {
        BigNumber copy = a[i];
        benchmark::DoNotOptimize(copy.ToString().data());
        i = (i + 1) & (kCount - 1);
    }
}
BENCHMARK(BM_ToString);

void BM_AddThenText(benchmark::State& state) {
    auto a = MixedValues(1), b = Partners(a, state.range(0), 2);
    size_t i = 0;
    for (auto _ : state) {
        BigNumber r = a[i] + b[i];
        benchmark::DoNotOptimize(r.ToString().data());
        i = (i + 1) & (kCount - 1);
    }
}
BENCHMARK(BM_AddThenText)->Arg(0)->Arg(1);

void BM_Parse(benchmark::State& state) {
    std::vector<std::string> texts;
    for (const auto& v : MixedValues(3)) texts.push_back(v.GetString());
    size_t i = 0;
    for (auto _ : state) {
        BigNumber r(texts[i]);
        benchmark::DoNotOptimize(r);
        i = (i + 1) & (kCount - 1);
    }
}
BENCHMARK(BM_Parse);

void BM_GetString(benchmark::State& state) {
    auto a = MixedValues(1);
    size_t i = 0;
    for (auto _ : state) {
        std::string s = a[i].GetString();
        benchmark::DoNotOptimize(s.data());
        i = (i + 1) & (kCount - 1);
    }
}
BENCHMARK(BM_GetString);

}  // namespace
