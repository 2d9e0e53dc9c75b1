// The save-file cipher on a 100 KB text, both directions, and its Base64
// step on its own.
#include <benchmark/benchmark.h>

#include <string>

#include "framework/core/crypto/EncryptUtil.h"

namespace {

// Times a round trip of a 102,400-byte text through the save cipher, and another through Base64
// alone. Each text is a JSON fragment repeated past the target size and then cut, so its length is
// exactly what the throughput assumes. Bytes are counted twice an iteration, once per direction,
// and always as plain text.
void BM_AesStrRoundTrip100KB(benchmark::State& state) {
    std::string text;
    while (text.size() < 100 * 1024) text += R"({"unit":"士兵","hp":120,"pos":[3,7]},)";
    text.resize(100 * 1024);
    for (auto _ : state) {
        const std::string cipher =
            Ostra::EncryptUtil::AesStr(text, "bench-key-text", "bench-iv-text");
        const std::string plain =
            Ostra::EncryptUtil::UnAesStr(cipher, "bench-key-text", "bench-iv-text");
        benchmark::DoNotOptimize(plain.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 2 * 100 * 1024);
}
BENCHMARK(BM_AesStrRoundTrip100KB)->Unit(benchmark::kMicrosecond);

// The text a save's cipher bytes become, and back.
void BM_Base64RoundTrip100KB(benchmark::State& state) {
    std::string text;
    while (text.size() < 100 * 1024) text += R"({"unit":"soldier","hp":120,"pos":[3,7]},)";
    text.resize(100 * 1024);
    for (auto _ : state) {
        // 102,400 bytes are 34,133 groups of three and one byte over, so standard Base64 gives
        // 136,536 characters, the last two being padding.
        const std::string digits = Ostra::EncryptUtil::Base64(text);
        const std::string plain = Ostra::EncryptUtil::UnBase64(digits);
        benchmark::DoNotOptimize(plain.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 2 * 100 * 1024);
}
BENCHMARK(BM_Base64RoundTrip100KB)->Unit(benchmark::kMicrosecond);

}  // namespace
