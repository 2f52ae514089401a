// The create-picture screen's work per camera frame on the interface thread, on the software
// renderer: the capture view drawn offscreen and averaged into the N x N preview blocks, for a
// 640 x 480 and a 1920 x 1080 feed at N = 40 and 100, with the feed's new frame uploaded each
// time; and the capture's palette reduction and record for N = 100. Times are per frame, to hold
// against the 16.7 ms of a frame at 60 Hz.
#include <benchmark/benchmark.h>

#include <memory>

#include "app/data/pixel_art_photo_holder.hpp"
#include "app/photo/capture_palette.hpp"
#include "app/photo/mosaic_capture.hpp"
#include "engine/core/node.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/material.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/texture2d.hpp"
#include "platform/headless/headless_runner.hpp"
#include "platform/sdl/scene_renderer.hpp"
#include "platform/sdl/sdl_render_target.hpp"
#include "platform/sdl/sdl_screen_capture.hpp"

namespace {

std::shared_ptr<engine::Texture2D> Feed(int w, int h) {
    auto t = std::make_shared<engine::Texture2D>(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            t->SetPixel32(x, y, {static_cast<std::uint8_t>(x * 255 / w), static_cast<std::uint8_t>(y * 255 / h),
                                 static_cast<std::uint8_t>((x + y) & 255), 255});
    t->Apply();
    return t;
}

void BM_PreviewBlocks(benchmark::State& state) {
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1)), n = static_cast<int>(state.range(2));
    platform::HeadlessRunner runner(1080, 1920);
    auto target = platform::SdlRenderTarget::Offscreen(108, 192);
    platform::SceneRenderer renderer(*target, nullptr);
    platform::SdlScreenCapture capture(*target, renderer);
    engine::ScreenCapture::Install(&capture);
    engine::Node* camNode = engine::Node::Create("virtuCamera");
    camNode->SetLocalPosition({1000, 0, -10});
    auto* cam = camNode->AddComponent<engine::Camera>();
    cam->enabled = false;
    engine::Node* backdrop = engine::Node::Create("backgroundTrans");
    backdrop->SetLocalPosition({1000, 0, 1});
    backdrop->SetLocalScale({-10.0f * w / h, 10, 1});
    auto* quad = backdrop->AddComponent<engine::QuadRenderer>();
    std::shared_ptr<engine::Texture2D> feed = Feed(w, h);
    quad->sharedMaterial = engine::Material::Create("CameraFeed", engine::Color::white(), feed);
    runner.Step();
    for (auto _ : state) {
        feed->Apply();  // a new camera frame to upload
        auto blocks = app::CaptureBlocks(*cam, n);
        benchmark::DoNotOptimize(blocks);
    }
    engine::ScreenCapture::Install(nullptr);
}
BENCHMARK(BM_PreviewBlocks)->Args({640, 480, 40})->Args({640, 480, 100})->Args({1920, 1080, 40})->Args({1920, 1080, 100})
    ->Unit(benchmark::kMillisecond);

void BM_ReduceAndMakeRecord(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const std::shared_ptr<engine::Texture2D> shot = Feed(n, n);
    const app::CapturePalette palette;
    for (auto _ : state) {
        engine::Texture2D image = *shot;
        palette.Reduce(image);
        app::PixelArtPhotoHolder record;
        record.Initialize(image, 45);
        benchmark::DoNotOptimize(record.fields.data());
    }
}
BENCHMARK(BM_ReduceAndMakeRecord)->Arg(100)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
