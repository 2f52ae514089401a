// Launch reads every picture list. Rows: the stream read the app used before (a byte at a time
// through an iterator), the sized read it uses now, the whole load (sized read and decode) for
// scale, and the app's load of every list when each also has a saved copy (both read and
// decoded, the progress carried onto the built-in pictures). Files are the built-in lists from
// the resource folder; bytes/second is their size.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "app/data/payload_codec.hpp"
#include "app/data/utils.hpp"
#include "engine/io/data_folder.hpp"
#include "engine/io/read_file.hpp"
#include "engine/io/resources.hpp"

namespace {

namespace fs = std::filesystem;

struct Lists {
    std::vector<fs::path> files;
    std::int64_t bytes = 0;
    Lists() {
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(engine::Resources::Root(), ec)) {
            if (e.path().extension() == ".bytes" && e.is_regular_file()) {
                files.push_back(e.path());
                bytes += static_cast<std::int64_t>(e.file_size());
            }
        }
    }
};

const Lists& Data() {
    static const Lists lists;
    return lists;
}

std::vector<std::uint8_t> StreamRead(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

template <class Read>
void RunReads(benchmark::State& state, Read read) {
    const Lists& d = Data();
    if (d.files.empty()) {
        state.SkipWithError("no built-in lists in the resource folder");
        return;
    }
    for (auto _ : state) {
        for (const auto& f : d.files) benchmark::DoNotOptimize(read(f));
    }
    state.SetBytesProcessed(state.iterations() * d.bytes);
    state.counters["lists"] = static_cast<double>(d.files.size());
}

void BM_LaunchListRead_StreamBeforehand(benchmark::State& state) { RunReads(state, StreamRead); }

void BM_LaunchListRead_SizedRead(benchmark::State& state) {
    RunReads(state, [](const fs::path& f) { return engine::ReadFileBytes(f, app::kMaxPayloadBytes); });
}

void BM_LaunchListLoad_SizedReadAndDecode(benchmark::State& state) {
    RunReads(state, [](const fs::path& f) { return app::DecodePayload(engine::ReadFileBytes(f, app::kMaxPayloadBytes)); });
}

void BM_LaunchListLoad_SavedAndBuiltInWithProgressCarried(benchmark::State& state) {
    const Lists& d = Data();
    if (d.files.empty()) {
        state.SkipWithError("no built-in lists in the resource folder");
        return;
    }
    std::string pattern = (fs::temp_directory_path() / "pixelart-bench-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const fs::path folder = pattern;
    engine::DataFolder::Set(folder);
    app::Utils utils;
    std::vector<std::string> names;
    for (const auto& f : d.files) {
        names.push_back(f.stem().string());
        auto list = utils.LoadSavedOrBuiltIn(names.back());
        for (auto& r : list->newHolder)
            if (r && !r->isColored.empty()) r->isColored[0] = 1;
        utils.SaveDataToBYTES(names.back(), *list);
    }
    for (auto _ : state) {
        for (const auto& n : names) benchmark::DoNotOptimize(utils.LoadSavedOrBuiltIn(n));
    }
    state.SetBytesProcessed(state.iterations() * d.bytes * 2);
    state.counters["lists"] = static_cast<double>(names.size());
    std::error_code ec;
    fs::remove_all(folder, ec);
    engine::DataFolder::Reset();
}

BENCHMARK(BM_LaunchListRead_StreamBeforehand)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LaunchListRead_SizedRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LaunchListLoad_SizedReadAndDecode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LaunchListLoad_SavedAndBuiltInWithProgressCarried)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
