// The saved record's costs: serialising and parsing it in memory, and a whole durable save
// (temporary file, flush to disk, rename). Figures and goals are in bench/README.md;
// bench/mono/run.sh sets the in-memory figures beside Mono's BinaryFormatter.

#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/DataHelper.h"
#include "core/nrbf/GameDataNrbf.h"
#include "platform/core/World.h"
#include "platform/services/DataFolder.h"
#include "platform/services/Services.h"

namespace plimble {
namespace {

const GameData kFull = {7, true, false, false, 12, "abc", "market://details?id=abc", true};
// Under this library name the full record is the 288 bytes that Mono's formatter writes.
constexpr std::string_view kMonoLibrary = "GameRecords, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

void BM_RecordSerialize(benchmark::State& state) {
    size_t size = 0;
    for (auto _ : state) {
        std::vector<uint8_t> bytes = GameDataNrbf::Write(kFull, kMonoLibrary);
        size = bytes.size();
        benchmark::DoNotOptimize(bytes.data());
    }
    state.counters["bytes"] = static_cast<double>(size);
}
BENCHMARK(BM_RecordSerialize);

void BM_RecordParse(benchmark::State& state) {
    const std::vector<uint8_t> bytes = GameDataNrbf::Write(kFull, kMonoLibrary);
    for (auto _ : state) {
        GameData data = GameDataNrbf::Read(bytes);
        benchmark::DoNotOptimize(data.timesPlayed);
    }
    state.counters["bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_RecordParse);

// In a folder beside the build (a real disk: a memory file system would make the flush free).
void BM_RecordSave(benchmark::State& state) {
    std::string pattern = (std::filesystem::current_path() / "record-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        state.SkipWithError("cannot make a scratch folder");
        return;
    }
    {
        World world;
        world.GetServices().dataFolder = std::make_unique<DataFolder>(pattern);
        for (auto _ : state)
            if (!DataHelper::Save(kFull)) state.SkipWithError("the save failed");
    }
    std::error_code ec;
    std::filesystem::remove_all(pattern, ec);
}
BENCHMARK(BM_RecordSave)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace plimble
