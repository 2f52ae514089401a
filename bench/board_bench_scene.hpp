#pragma once

// A headless board (150 x 150 cells unless told otherwise) for the board benchmarks, with
// allocation counting.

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
inline std::atomic<long long> allocatedBytes{0};

constexpr int kSide = 150;
constexpr int kCells = kSide * kSide;

// One picture of `kSide` x `kSide` cells of number 0, except the top-right cell, number 1, so
// coloring every 0 never finishes the picture.
inline std::shared_ptr<app::PixelArtPhotoHolder> BigPicture(int side = kSide) {
    auto r = std::make_shared<app::PixelArtPhotoHolder>();
    r->width = r->height = side;
    r->fields.assign(r->CellCount(), 0);
    r->isColored.assign(r->CellCount(), 0);
    r->fields.back() = 1;
    r->colors = {{0.8f, 0.2f, 0.2f, 1}, {0.1f, 0.1f, 0.5f, 1}};
    return r;
}

struct BoardScene {
    platform::HeadlessRunner runner{1080, 1920};
    app::PixelArt* board = nullptr;
    int side;
    std::shared_ptr<app::PixelArtPhotoHolder> record;

    // The board keeps room for its pool and for the picture, as the gallery's first build leaves
    // it (unless `reserve` is false); `warm`: one build and tear-down have run, as a re-open finds it.
    explicit BoardScene(int side_ = kSide, bool warm = true, bool reserve = true) : side(side_), record(BigPicture(side_)) {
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
        runner.RunFrames(1);
        if (reserve) board->ReserveForLists();
        if (!warm) return;
        // The first build grows the board's room to the picture's size; the measured builds reuse it.
        board->LoadFromCategory();
        board->ClearBoard();
        runner.RunFrames(1);
    }
};

}  // namespace bench

// Counts every allocation of the program, so a benchmark can report allocations per cell.
void* operator new(std::size_t n) {
    bench::allocations.fetch_add(1, std::memory_order_relaxed);
    bench::allocatedBytes.fetch_add(static_cast<long long>(n), std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
