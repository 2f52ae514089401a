#pragma once

// A headless board of 150 x 150 cells for the board benchmarks, with allocation counting.

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <new>
#include <string>

#include "app/board/pixel_art.hpp"
#include "app/gallery/all_categories_controller.hpp"
#include "engine/core/log.hpp"
#include "engine/core/node.hpp"
#include "engine/render/material.hpp"
#include "engine/render/renderer.hpp"
#include "platform/headless/headless_runner.hpp"

namespace bench {

inline std::atomic<long long> allocations{0};

constexpr int kSide = 150;
constexpr int kCells = kSide * kSide;

// One picture of `kSide` x `kSide` cells of number 0, except the top-right cell, number 1, so
// coloring every 0 never finishes the picture.
inline std::shared_ptr<app::PixelArtPhotoHolder> BigPicture() {
    auto r = std::make_shared<app::PixelArtPhotoHolder>();
    r->width = r->height = kSide;
    r->fields.assign(r->CellCount(), 0);
    r->isColored.assign(r->CellCount(), 0);
    r->fields.back() = 1;
    r->colors = {{0.8f, 0.2f, 0.2f, 1}, {0.1f, 0.1f, 0.5f, 1}};
    return r;
}

struct BoardScene {
    platform::HeadlessRunner runner{1080, 1920};
    app::PixelArt* board = nullptr;
    std::shared_ptr<app::PixelArtPhotoHolder> record = BigPicture();

    BoardScene() {
        using engine::Node;
        engine::Log::SetLevel(engine::LogLevel::Error);
        // Whatever a benchmark saves goes to a folder of its own, never the user's.
        runner.UseTempDataDir();
        auto* root = Node::Create("Root");
        auto* gallery = root->AddComponent<app::AllCategoriesController>();
        gallery->categoryNames = {"Bench"};
        gallery->multiHolder.resize(1);
        gallery->multiHolder[0].newHolder = {record};
        auto* boardNode = Node::Create("Board", root);
        boardNode->SetActive(false);
        board = boardNode->AddComponent<app::PixelArt>();
        board->fieldParent = Node::Create("Fields", root);
        for (int k = 0; k < 8; ++k) {
            board->materialsForFields.push_back(engine::Material::Create("color"));
            board->grayscaleMaterialsForFields.push_back(engine::Material::Create("shade"));
        }
        board->materialBorder = engine::Material::Create("border");
        for (int i = 0; i < app::PixelArt::kInitialPoolSize; ++i) board->AddFieldToPool(i);
        app::PixelArt::currentCategory = 0;
        app::PixelArt::currentImage = 0;
        // The first build grows the pool to the picture's size; the measured builds reuse it.
        board->LoadFromCategory();
        board->ClearBoard();
        runner.RunFrames(1);
    }
};

// Collects each benchmark's time per iteration so a pair can be printed as a ratio.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs)
            if (r.iterations > 0) perIteration[r.benchmark_name()] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    void PrintRatio(const std::string& measured, const std::string& floor) const {
        auto a = perIteration.find(measured);
        auto b = perIteration.find(floor);
        if (a == perIteration.end() || b == perIteration.end() || b->second <= 0) return;
        std::printf("%s is %.1fx %s\n", measured.c_str(), a->second / b->second, floor.c_str());
    }
    std::map<std::string, double> perIteration;
};

}  // namespace bench

// Counts every allocation of the program, so a benchmark can report allocations per cell.
void* operator new(std::size_t n) {
    bench::allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
