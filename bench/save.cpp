// The save file at game size: 1,500 region records plus the wallet.
//   BM_Flush      one flush of that many queued records (serialise, write, sync, re-cache)
//   BM_FlushFew   the usual flush: 10 changed regions and the wallet, in a file of that size
//   BM_ColdLoad   a fresh start reading the file and every record back into structs
// Counters: file_bytes is the size of the save file.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/Assets.h"
#include "engine/core/LogOutput.h"
#include "engine/io/DataDirectory.h"
#include "engine/savefile/SaveFile.h"
#include "framework/Economy/Base/BigNumber.h"
#include "framework/SaveSystem/SaveManager.h"

namespace {

using Game::SaveSystem::Core::SaveManager;
using TQ::Gameplay::Base::BigNumber;

// The shape and size of a region's save record.
struct Building {
    int Level = 0;
    std::string Key;
    float Position[3] = {};
    float Rotation[4] = {};
    // Unit scale is the default, so a building created without a transform is not shrunk to
    // nothing.
    float Scale[3] = {1, 1, 1};
};
struct Army {
    int Level = 0;
    std::string Key;
};
struct RegionRecord {
    std::string CountryKey, RegionKey, CapitalKey, CountryName;
    bool Explored = false;
    std::vector<Building> Buildings;
    std::vector<Army> Armies;
    std::map<std::string, int> MetaData;
};

// Member by member: nlohmann's initializer lists copy every value once more.
void to_json(Engine::Json& j, const Building& b) {
    // Indexing a null Json by key turns it into an object, so no explicit object has to be created
    // first.
    j["Level"] = b.Level;
    j["Key"] = b.Key;
    // The reference is to a member inside j; no other key is added to j while it is in use.
    auto& t = j["TransformInfo"];
    t["position"] = b.Position;
    t["rotation"] = b.Rotation;
    t["scale"] = b.Scale;
}
void from_json(const Engine::Json& j, Building& b) {
    // at() throws when a key is missing, so an incomplete record fails to load instead of keeping
    // defaults.
    b.Level = j.at("Level").get<int>();
    b.Key = j.at("Key").get<std::string>();
    const auto& t = j.at("TransformInfo");
    // The arrays need the 3, 4 and 3 elements that to_json writes, because the loops read exactly
    // that many.
    for (int i = 0; i < 3; ++i) b.Position[i] = t.at("position")[i].get<float>();
    for (int i = 0; i < 4; ++i) b.Rotation[i] = t.at("rotation")[i].get<float>();
    for (int i = 0; i < 3; ++i) b.Scale[i] = t.at("scale")[i].get<float>();
}
void to_json(Engine::Json& j, const Army& a) {
    j["Level"] = a.Level;
    j["Key"] = a.Key;
}
void from_json(const Engine::Json& j, Army& a) {
    a.Level = j.at("Level").get<int>();
    a.Key = j.at("Key").get<std::string>();
}
void to_json(Engine::Json& j, const RegionRecord& r) {
    j["CountryKey"] = r.CountryKey;
    j["RegionKey"] = r.RegionKey;
    j["CapitalKey"] = r.CapitalKey;
    j["CountryName"] = r.CountryName;
    j["Explored"] = r.Explored;
    // The vectors convert element by element through the Building and Army overloads above, which
    // are found because they share the structs' namespace.
    j["Buildings"] = r.Buildings;
    j["Armies"] = r.Armies;
    j["MetaData"] = r.MetaData;
}
void from_json(const Engine::Json& j, RegionRecord& r) {
    // These key names must stay equal to those in to_json, or at() throws on records this program
    // wrote itself.
    r.CountryKey = j.at("CountryKey").get<std::string>();
    r.RegionKey = j.at("RegionKey").get<std::string>();
    r.CapitalKey = j.at("CapitalKey").get<std::string>();
    r.CountryName = j.at("CountryName").get<std::string>();
    r.Explored = j.at("Explored").get<bool>();
    // Reading into a vector default-constructs each Building before from_json fills it, so the
    // struct must stay default-constructible.
    r.Buildings = j.at("Buildings").get<std::vector<Building>>();
    r.Armies = j.at("Armies").get<std::vector<Army>>();
    r.MetaData = j.at("MetaData").get<std::map<std::string, int>>();
}

constexpr int Regions = 1500;

// Nothing here is random: each call yields the same records, which keeps runs and file sizes
// comparable.
std::vector<std::shared_ptr<RegionRecord>> MakeRegions() {
    std::vector<std::shared_ptr<RegionRecord>> out;
    for (int i = 0; i < Regions; ++i) {
        auto r = std::make_shared<RegionRecord>();
        // 1500 regions over 180 countries: the first 60 countries get nine regions each, the other
        // 120 get eight.
        r->CountryKey = "C" + std::to_string(i % 180);
        // Starting at 100000 gives every key the same length.
        r->RegionKey = "region-" + std::to_string(100000 + i);
        // Rounding down to a multiple of eight makes the first region of each block its capital:
        // regions 8 to 15 all name region-100008.
        r->CapitalKey = "region-" + std::to_string(100000 + (i / 8) * 8);
        r->CountryName = "Country of the region " + std::to_string(i % 180);
        // Every third region, starting with 0, is unexplored: 500 of the 1500.
        r->Explored = i % 3 != 0;
        for (int b = 0; b < 3; ++b)
            r->Buildings.push_back({b + 1, "building_" + std::to_string(b), {1.25f * b, 2.5f, -3.75f}, {0, 0.7071f, 0, 0.7071f}, {1, 1, 1}});
        for (int a = 0; a < 3; ++a) r->Armies.push_back({a, "army_" + std::to_string(a)});
        r->MetaData = {{"Type", i % 4}, {"Army", 1}};
        out.push_back(std::move(r));
    }
    return out;
}

// Gives each benchmark run an empty directory of its own and points the engine's data directory at
// it. The caller deletes it when done.
std::filesystem::path Setup() {
    Engine::LogOutput::SetConsole(false);
    Engine::Assets::SetRoot(ORB_SOURCE_ASSETS);
    // mkdtemp overwrites the X characters in place, so this must be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/orb-bench-save-XXXXXX";
    std::filesystem::path dir = mkdtemp(pattern);
    Engine::DataDirectory::Set(dir);
    return dir;
}

// Queues each region under its own key, then the list of those keys under "Earth", then the
// wallet. BM_ColdLoad depends on that list to find the regions. Nothing is flushed here; callers
// do that with SaveCacheToDisk.
void QueueAll(SaveManager& saves, const std::vector<std::shared_ptr<RegionRecord>>& regions, const std::vector<BigNumber>& wallet) {
    std::vector<std::string> keys;
    for (const auto& r : regions) {
        saves.Save(r->RegionKey, Engine::SaveValue::From(r));
        keys.push_back(r->RegionKey);
    }
    saves.Save("Earth", keys);
    saves.Save("Wallet", wallet);
}

void BM_Flush(benchmark::State& state) {
    auto dir = Setup();
    SaveManager saves;
    auto regions = MakeRegions();
    std::vector<BigNumber> wallet{BigNumber(1.5e6f), BigNumber(250.0f), BigNumber(3.0f)};
    QueueAll(saves, regions, wallet);
    saves.SaveCacheToDisk();  // the file exists, as after the first minutes of play
    for (auto _ : state) {
        state.PauseTiming();
        // Changing one level in every region makes each record differ from the one flushed before.
        // MakeRegions gives every region three armies, so index 0 exists.
        for (auto& r : regions) r->Armies[0].Level++;
        QueueAll(saves, regions, wallet);
        state.ResumeTiming();
        saves.SaveCacheToDisk();
    }
    // The size has to be read before the directory is removed.
    state.counters["file_bytes"] = static_cast<double>(std::filesystem::file_size(dir / "save.json"));
    std::filesystem::remove_all(dir);
}
// Wall-clock time is used because waiting for the disk to sync takes little CPU time and would
// otherwise hardly show.
BENCHMARK(BM_Flush)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FlushFew(benchmark::State& state) {
    auto dir = Setup();
    SaveManager saves;
    auto regions = MakeRegions();
    std::vector<BigNumber> wallet{BigNumber(1.5e6f), BigNumber(250.0f), BigNumber(3.0f)};
    QueueAll(saves, regions, wallet);
    saves.SaveCacheToDisk();
    // Carries on across iterations, so each flush changes the next ten regions: 0 to 9, then 10 to
    // 19, and back to 0 after 150 flushes.
    int next = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < 10; ++i) {
            auto& r = regions[static_cast<size_t>(next++ % Regions)];
            r->Armies[0].Level++;
            // Only the changed regions are queued; the "Earth" key list is left alone because no
            // region is added or removed.
            saves.Save(r->RegionKey, Engine::SaveValue::From(r));
        }
        saves.Save("Wallet", wallet);
        state.ResumeTiming();
        saves.SaveCacheToDisk();
    }
    state.counters["file_bytes"] = static_cast<double>(std::filesystem::file_size(dir / "save.json"));
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_FlushFew)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ColdLoad(benchmark::State& state) {
    auto dir = Setup();
    SaveManager saves;
    auto regions = MakeRegions();
    QueueAll(saves, regions, {BigNumber(1.5e6f), BigNumber(250.0f), BigNumber(3.0f)});
    saves.SaveCacheToDisk();
    size_t loaded = 0;
    // Declared outside the loop so that emplace destroys the previous manager while the clock is
    // paused.
    std::optional<SaveManager> fresh;
    for (auto _ : state) {
        // A new start: nothing of the file in memory (freeing the last run's copy is not timed).
        state.PauseTiming();
        fresh.emplace();
        Engine::DataDirectory::Set(dir);
        Engine::SaveFile::Reset();
        state.ResumeTiming();
        // The key list comes first, since it names every record to load. Were it empty, the loop
        // below would not run and loaded would stay 0.
        auto keys = fresh->Load("Earth", std::vector<std::string>{});
        for (const auto& key : keys) {
            auto record = fresh->Load(key, RegionRecord{});
            // Each region has three buildings, so a full load adds 4500 per iteration; using the
            // sum also keeps the loaded records from being unused.
            loaded += record.Buildings.size();
        }
        auto wallet = fresh->Load("Wallet", std::vector<BigNumber>{});
        benchmark::DoNotOptimize(wallet);
    }
    // Catches a run in which no building came back, whose time would say nothing about loading.
    if (loaded == 0) state.SkipWithError("nothing loaded");
    state.counters["file_bytes"] = static_cast<double>(std::filesystem::file_size(dir / "save.json"));
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_ColdLoad)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
