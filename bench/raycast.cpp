// Ray casts against a full 150 x 150 board of touch areas, next to a plain loop over the same
// number of precomputed boxes: the gap is what walking nodes and world transforms costs.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "engine/core/node.hpp"
#include "engine/render/box_collider.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/physics.hpp"
#include "platform/headless/headless_runner.hpp"

namespace {

// Gives 150 * 150 = 22,500 cells, in both the node board and the plain loop.
constexpr int kSide = 150;

struct Board {
    platform::HeadlessRunner runner{1080, 1920};
    engine::Camera* camera = nullptr;
    std::vector<engine::Vector2> points;

    Board() {
        auto* parent = engine::Node::Create("board");
        for (int x = 0; x < kSide; ++x)
            for (int y = 0; y < kSide; ++y) {
                auto* cell = engine::Node::Create("cell", parent);
                // Before scaling, x runs from -3.75 to 3.7 in steps of 0.05, and the box size
                // below equals that step, so neighbors touch without gaps.
                cell->SetLocalPosition({-kSide * 0.025f + 0.05f * x, -kSide * 0.025f + 0.05f * y, -2});
                cell->AddComponent<engine::BoxCollider>()->size = {0.05f, 0.05f, 0};
            }
        // Scales by 50 / 150, a third, so the board is 0.05 * 50 = 2.5 units wide whatever kSide
        // is. The z scale of 1 leaves the cells at -2.
        parent->SetLocalScale({50.0f / kSide, 50.0f / kSide, 1});
        auto* cam = engine::Node::Create("pan");
        cam->SetLocalPosition({0, 0, -9.5f});
        camera = cam->AddComponent<engine::Camera>();
        camera->orthographicSize = 1.4f;
        // A fixed seed repeats the same screen points on each run. They are drawn here so that
        // generating them isn't timed.
        std::mt19937 rng(7);
        std::uniform_real_distribution<float> ux(0, 1080), uy(400, 1500);
        for (int i = 0; i < 256; ++i) points.push_back({ux(rng), uy(rng)});
    }
};

void BM_RaycastBoard(benchmark::State& state) {
    Board board;
    std::size_t i = 0, hits = 0;
    for (auto _ : state) {
        // There are 256 points, a power of two, so the mask wraps the index: 256 & 255 is 0.
        auto hit = engine::RaycastFromCamera(*board.camera, board.points[i++ & 255], 30);
        hits += hit ? 1 : 0;
        benchmark::DoNotOptimize(hit);
    }
    // Shows how many casts found a cell, since a miss may cost a different amount than a hit.
    state.counters["hitRate"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_RaycastBoard)->Unit(benchmark::kMicrosecond);

struct Aabb {
    float x0, y0, x1, y1, z;
};

void BM_PlainAabbLoop(benchmark::State& state) {
    std::vector<Aabb> boxes;
    const float step = 0.05f * 50.0f / kSide;
    for (int x = 0; x < kSide; ++x)
        for (int y = 0; y < kSide; ++y) {
            // Applies the parent's scale in advance, so centers run from -1.25 to about 1.23, as
            // on the node board.
            float cx = (-kSide * 0.025f + 0.05f * x) * 50.0f / kSide, cy = (-kSide * 0.025f + 0.05f * y) * 50.0f / kSide;
            boxes.push_back({cx - step / 2, cy - step / 2, cx + step / 2, cy + step / 2, -2});
        }
    std::mt19937 rng(7);
    // The range stays inside the boxes' outer edges, about -1.26 to 1.24, so points fall on the
    // board.
    std::uniform_real_distribution<float> u(-1.2f, 1.2f);
    std::vector<engine::Vector2> pts;
    for (int i = 0; i < 256; ++i) pts.push_back({u(rng), u(rng)});
    std::size_t i = 0;
    for (auto _ : state) {
        engine::Vector2 p = pts[i++ & 255];
        const Aabb* best = nullptr;
        float bestZ = 1e30f;
        // Tests all boxes with no early exit. They share one z, so on a common edge the strict
        // comparison keeps the first match.
        for (const Aabb& b : boxes)
            if (p.x >= b.x0 && p.x <= b.x1 && p.y >= b.y0 && p.y <= b.y1 && b.z < bestZ) {
                best = &b;
                bestZ = b.z;
            }
        benchmark::DoNotOptimize(best);
    }
}
BENCHMARK(BM_PlainAabbLoop)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
