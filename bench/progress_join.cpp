// What a sync or a restore costs on a user who has worked on every built-in list (each saved as
// its .dat in the data folder): reading the folder's progress, joining another device's copy
// into it, packing the result into an archive, and reading an archive back. A sync does the
// first three on a worker thread; the frame only writes the files that changed.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "app/backup/progress_archive.hpp"
#include "app/backup/progress_files.hpp"
#include "engine/io/data_folder.hpp"
#include "engine/io/resources.hpp"
#include "engine/io/settings_store.hpp"

namespace {

namespace fs = std::filesystem;

// The data folder holds every built-in list as a saved list, half of each picture's cells colored.
const fs::path& Folder() {
    static const fs::path folder = [] {
        const fs::path f = engine::DataFolder::Path();
        engine::SettingsStore::Open(f / "settings.json");
        for (const auto& e : fs::directory_iterator(engine::Resources::Root()))
            if (e.path().extension() == ".bytes") fs::copy_file(e.path(), f / (e.path().stem().string() + ".dat"), fs::copy_options::overwrite_existing);
        return f;
    }();
    return folder;
}

std::int64_t FolderBytes() {
    std::int64_t n = 0;
    for (const auto& e : fs::directory_iterator(Folder()))
        if (e.path().extension() == ".dat") n += static_cast<std::int64_t>(e.file_size());
    return n;
}

app::backup::ProgressSnapshot OtherDevice() {
    app::backup::ProgressSnapshot s = app::backup::ReadLocalProgress(Folder());
    for (auto& [name, list] : s.lists)
        for (auto& r : list.newHolder)
            if (r)
                for (std::size_t i = 0; i < r->isColored.size(); i += 2) r->isColored[i] = r->fields[i] >= 0;
    return s;
}

void BM_ReadLocalProgress(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(app::backup::ReadLocalProgress(Folder()));
    state.SetBytesProcessed(state.iterations() * FolderBytes());
}
BENCHMARK(BM_ReadLocalProgress)->Unit(benchmark::kMillisecond);

void BM_JoinAnotherDevice(benchmark::State& state) {
    const app::backup::ProgressSnapshot local = app::backup::ReadLocalProgress(Folder());
    const app::backup::ProgressSnapshot remote = OtherDevice();
    for (auto _ : state) benchmark::DoNotOptimize(app::backup::Merge(local, remote));
}
BENCHMARK(BM_JoinAnotherDevice)->Unit(benchmark::kMillisecond);

void BM_WriteArchive(benchmark::State& state) {
    const app::backup::ProgressSnapshot s = OtherDevice();
    std::size_t size = 0;
    for (auto _ : state) size = app::backup::WriteArchive(s).size();
    state.counters["archive_kib"] = static_cast<double>(size) / 1024.0;
    state.SetBytesProcessed(state.iterations() * FolderBytes());
}
BENCHMARK(BM_WriteArchive)->Unit(benchmark::kMillisecond);

void BM_ReadArchive(benchmark::State& state) {
    const std::vector<std::uint8_t> archive = app::backup::WriteArchive(OtherDevice());
    for (auto _ : state) benchmark::DoNotOptimize(app::backup::ReadArchive(archive));
    state.SetBytesProcessed(state.iterations() * FolderBytes());
}
BENCHMARK(BM_ReadArchive)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
