// The saved record's costs: serialising and parsing it in memory, a whole durable save
// (temporary file, flush to disk, rename), and the part of a save the main thread pays while
// the writer's thread waits for the disk. Figures and goals are in bench/README.md;
// bench/mono/run.sh sets the in-memory figures beside Mono's BinaryFormatter.

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/DataHelper.h"
#include "core/nrbf/GameDataNrbf.h"
#include "platform/core/World.h"
#include "platform/services/DataFolder.h"
#include "platform/services/DurableWriter.h"
#include "platform/services/Services.h"
#include "testing/ScratchFolder.h"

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

// Runs `body` with a World whose data folder is a folder beside the build (a real disk: a
// memory file system would make the flush free).
void WithDataFolder(benchmark::State& state, const std::function<void(World&)>& body) {
    const testing::ScratchFolder scratch(std::filesystem::current_path());
    World world;
    world.GetServices().dataFolder = std::make_unique<DataFolder>(scratch.Path());
    bool failed = false;
    world.GetLog().SetSink([&](const std::string&) { failed = true; });
    body(world);
    if (failed) state.SkipWithError("a save failed");
    world.GetLog().SetSink(nullptr);
}

// A whole save, until the record is on the disk: what the main thread paid when it wrote the
// file itself. Timed by the clock on the wall: the main thread now sleeps while it waits.
void BM_RecordSave(benchmark::State& state) {
    WithDataFolder(state, [&](World& world) {
        for (auto _ : state) {
            DataHelper::Save(kFull);
            world.GetServices().writer->Flush();
        }
    });
}
BENCHMARK(BM_RecordSave)->UseRealTime()->Unit(benchmark::kMicrosecond);

// The main thread's part of a save, each made once the one before is on the disk (the writer
// idle, as between a child's taps): the record serialised and handed to the writer.
void BM_RecordSaveMainThread(benchmark::State& state) {
    WithDataFolder(state, [&](World& world) {
        for (auto _ : state) {
            const auto start = std::chrono::steady_clock::now();
            DataHelper::Save(kFull);
            state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
            world.GetServices().writer->Flush();
        }
    });
}
// A set count: the library would otherwise run until the timed part alone filled its time, a
// few hundred times as long as the waits for the disk between.
BENCHMARK(BM_RecordSaveMainThread)->UseManualTime()->Iterations(300)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace plimble
