// libFuzzer target for the asset table's binary reader (clang only):
//   cmake -S . -B build/fuzz -DCMAKE_CXX_COMPILER=clang++ -DTAMBRO_SANITIZE=address -DTAMBRO_TESTS=OFF
//   cmake --build build/fuzz --target nrbf_fuzz
//   build/fuzz/tools/nrbf_fuzz -max_total_time=60 framework/data/assettable/testdata
// Whatever the reader accepts must write and read back the same.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "platform/log/EngineLog.h"
#include "framework/core/log/Log.h"
#include "framework/data/assettable/Nrbf.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        Hostrun::EngineLog::SetEcho(false);
        Ostra::Log::Level(Ostra::LogLevel::None);
        return true;
    }();
    (void)quiet;
    std::optional<Ostra::Nrbf::Object> root = Ostra::Nrbf::Read(std::span(data, size));
    if (root && Ostra::Nrbf::Read(Ostra::Nrbf::Write(*root)) != root) std::abort();
    return 0;
}
