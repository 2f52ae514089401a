#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "platform/headless/headless_runner.hpp"

namespace uitest {

// A reference-sized screen (one reference unit = one pixel) with a root canvas. Box places a
// node by its lower-left corner: in screen pixels under the canvas, from the parent's lower-left
// corner below that.
struct CanvasFixture : ::testing::Test {
    platform::HeadlessRunner runner{1080, 1920};
    engine::Node* canvas = nullptr;

    void SetUp() override {
        canvas = engine::Node::Create("Canvas");
        canvas->AddComponent<engine::Canvas>();
        canvas->AddComponent<engine::CanvasScaler>();
    }
    engine::Node* Box(const std::string& name, engine::Rect r, engine::Node* parent = nullptr, bool image = true) {
        engine::Node* n = engine::Node::Create(name, parent ? parent : canvas);
        auto* rt = engine::RectTransform::Of(n);
        rt->SetAnchors({0, 0}, {0, 0});
        rt->SetPivot({0, 0});
        rt->SetAnchoredPosition(r.position());
        rt->SetSizeDelta(r.size());
        if (image) n->AddComponent<engine::Image>();
        return n;
    }
    // Press, move in `steps` frames to (x1, y1), release.
    void Drag(float x0, float y0, float x1, float y1, int steps = 4, int id = 0) {
        runner.TouchDown(id, x0, y0);
        runner.RunFrames(1);
        for (int i = 1; i <= steps; ++i) {
            float t = static_cast<float>(i) / static_cast<float>(steps);
            runner.TouchMove(id, x0 + (x1 - x0) * t, y0 + (y1 - y0) * t);
            runner.RunFrames(1);
        }
        runner.TouchUp(id);
        runner.RunFrames(1);
    }
};

}  // namespace uitest
