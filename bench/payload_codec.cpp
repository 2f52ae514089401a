// Payload encode and decode of a catalogue-sized set (700 pictures of 50 x 50 to 100 x 100
// cells in ten lists), next to a plain copy of the same bytes. The ratio to the copy is what
// matters; bytes/second is the encoded payload size.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "app/data/payload_codec.hpp"

namespace {

using app::PixelArtPhotoHolderMulti;

// Advances the caller's state modulo 2^64 and returns its top 31 bits, since the low bits of such
// a generator repeat with short periods.
std::uint64_t Next(std::uint64_t& s) {
    s = s * 6364136223846793005ull + 1442695040888963407ull;
    return s >> 33;
}

// The fixed seed gives the same pictures on each run. The calls to Next share one sequence, so
// adding, removing or reordering a draw changes all the data after it.
std::vector<PixelArtPhotoHolderMulti> MakeCatalogue() {
    std::uint64_t seed = 42;
    std::vector<PixelArtPhotoHolderMulti> lists(10);
    for (int p = 0; p < 700; ++p) {
        auto r = std::make_shared<app::PixelArtPhotoHolder>();
        r->id = p;
        // The remainder is 0 to 50, so both 50 and 100 can occur.
        r->width = 50 + static_cast<int>(Next(seed) % 51);
        r->height = 50 + static_cast<int>(Next(seed) % 51);
        const int paletteSize = 8 + static_cast<int>(Next(seed) % 40);
        // A palette has 8 to 47 colors. At the largest c, 46 / 64 is about 0.72, so red and blue
        // stay within 0 to 1.
        for (int c = 0; c < paletteSize; ++c) r->colors.emplace_back(c / 64.0f, 0.5f, 1.0f - c / 64.0f, 1.0f);
        const std::size_t cells = r->CellCount();
        r->fields.resize(cells);
        r->isColored.resize(cells);
        for (std::size_t i = 0; i < cells; ++i) {
            // Gives -1 to paletteSize - 1: with 8 colors, draws 0 to 8 become -1 to 7. The cast to
            // int comes before the subtraction, which would otherwise wrap in unsigned arithmetic.
            r->fields[i] = static_cast<std::int16_t>(static_cast<int>(Next(seed) % (paletteSize + 1)) - 1);
            // Cells holding -1 are never marked colored and use up no second draw; about a third
            // of the others are marked.
            r->isColored[i] = r->fields[i] >= 0 && Next(seed) % 3 == 0;
        }
        r->isStarted = true;
        // Pictures are dealt out in turn, 70 to a list: list 3 gets ids 3, 13, 23 and so on.
        lists[p % 10].newHolder.push_back(r);
    }
    return lists;
}

// Keeps the same pictures at three stages, records, storage forms and encoded bytes, so a
// benchmark can start from the stage it needs without timing the earlier ones.
struct Catalogue {
    std::vector<PixelArtPhotoHolderMulti> lists = MakeCatalogue();
    std::vector<app::PixelPhotoHolderBytesMulti> forms;
    std::vector<std::vector<std::uint8_t>> payloads;
    std::size_t bytes = 0;
    Catalogue() {
        for (const auto& l : lists) {
            forms.push_back(app::ToStorageForm(l));
            payloads.push_back(app::EncodePayload(forms.back()));
            bytes += payloads.back().size();
        }
    }
};

// Built once on the first call and then shared read-only. Callers fetch it before their timing
// loop, which keeps construction out of the figures.
const Catalogue& Data() {
    static const Catalogue c;
    return c;
}

void BM_Memcpy(benchmark::State& state) {
    const Catalogue& c = Data();
    std::vector<std::vector<std::uint8_t>> out;
    // Creates zero-filled buffers of the final sizes up front, so the loop times copying without
    // allocation.
    for (const auto& p : c.payloads) out.emplace_back(p.size());
    for (auto _ : state) {
        for (std::size_t i = 0; i < c.payloads.size(); ++i) {
            std::memcpy(out[i].data(), c.payloads[i].data(), c.payloads[i].size());
        }
        // Makes the compiler treat the copied bytes as observed, so it can't drop the copies.
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * c.bytes));
}
BENCHMARK(BM_Memcpy);

// The storage form to bytes: what the codec itself costs.
void BM_Encode(benchmark::State& state) {
    const Catalogue& c = Data();
    for (auto _ : state) {
        for (const auto& f : c.forms) benchmark::DoNotOptimize(app::EncodePayload(f));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * c.bytes));
}
BENCHMARK(BM_Encode);

void BM_Decode(benchmark::State& state) {
    const Catalogue& c = Data();
    for (auto _ : state) {
        for (const auto& p : c.payloads) benchmark::DoNotOptimize(app::DecodePayload(p));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * c.bytes));
}
BENCHMARK(BM_Decode);

// Records to bytes and back, as saving and loading a list do.
void BM_ListsToBytes(benchmark::State& state) {
    const Catalogue& c = Data();
    for (auto _ : state) {
        // Does the work of BM_Encode plus the conversion from records, so the gap between the two
        // is the cost of ToStorageForm.
        for (const auto& l : c.lists) benchmark::DoNotOptimize(app::EncodePayload(app::ToStorageForm(l)));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * c.bytes));
}
BENCHMARK(BM_ListsToBytes);

void BM_BytesToLists(benchmark::State& state) {
    const Catalogue& c = Data();
    for (auto _ : state) {
        // Likewise, the gap to BM_Decode is the cost of rebuilding the records.
        for (const auto& p : c.payloads) benchmark::DoNotOptimize(app::FromStorageForm(app::DecodePayload(p)));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * c.bytes));
}
BENCHMARK(BM_BytesToLists);

}  // namespace

BENCHMARK_MAIN();
