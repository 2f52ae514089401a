/*
 * Checks how an orthographic camera maps between screen pixels, viewport fractions and world
 * units, and which cameras the global list holds. The tests make a headless runner for a known
 * screen size, put a camera on a node, and compare converted points with values worked out by hand
 * or converted back. The sums rest on orthographicSize being half the view's height, with the
 * aspect giving the half width.
 */
#include <gtest/gtest.h>

#include "engine/core/node.hpp"
#include "engine/render/camera.hpp"
#include "platform/headless/headless_runner.hpp"

using engine::Camera;
using engine::Node;
using engine::Rect;
using engine::Vector3;

namespace {

void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// The viewport is in fractions of the screen, rotationZ in degrees, and size is half the view's
// height in world units.
struct CameraCase {
    const char* what;
    Rect viewport;
    Vector3 position;
    float rotationZ;
    float size;
};

class CameraTest : public ::testing::TestWithParam<CameraCase> {
protected:
    platform::HeadlessRunner runner{1080, 1920};
};

}  // namespace

TEST(CameraBasics, CornersOfAFullScreenViewport) {
    platform::HeadlessRunner runner{1080, 1920};
    auto* n = Node::Create("cam");
    n->SetLocalPosition({1, 2, -10});
    auto* cam = n->AddComponent<Camera>();
    cam->orthographicSize = 5;
    EXPECT_FLOAT_EQ(cam->aspect(), 1080.0f / 1920.0f);
    // Half width 5 * 0.5625 = 2.8125; z is the distance in front of the camera.
    ExpectNear(cam->ScreenToWorldPoint({0, 0, 10}), {1 - 2.8125f, 2 - 5, 0});
    // A negative z lies behind the camera: -10 - 10 = -20.
    ExpectNear(cam->ScreenToWorldPoint({1080, 1920, -10}), {1 + 2.8125f, 2 + 5, -20});
    ExpectNear(cam->ScreenToWorldPoint({540, 960, 0}), {1, 2, -10});
    // World y 7 is 2 + 5, the top edge, so pixel 1920; the depth is -2 - (-10) = 8.
    ExpectNear(cam->WorldToScreenPoint({1, 7, -2}), {540, 1920, 8});
    auto ray = cam->ScreenPointToRay({540, 0, 0});
    // The ray starts on the near plane, not at the camera's own z.
    ExpectNear(ray.origin, {1, -3, -10 + cam->nearClipPlane});
    ExpectNear(ray.direction, {0, 0, 1});
}

TEST(CameraBasics, ViewportRectShrinksTheAspectAndOffsetsThePixels) {
    platform::HeadlessRunner runner{1000, 1000};
    auto* cam = Node::Create("cam")->AddComponent<Camera>();
    cam->rect = {0.5f, 0.0f, 0.5f, 1.0f};  // right half: 500 x 1000
    cam->orthographicSize = 2;
    EXPECT_FLOAT_EQ(cam->aspect(), 0.5f);
    EXPECT_EQ(cam->pixelRect(), Rect(500, 0, 500, 1000));
    // Half width is 2 * 0.5 = 1, so the viewport's lower left pixel is (-1, -2), and 250 pixels
    // make one unit.
    ExpectNear(cam->ScreenToWorldPoint({500, 0, 0}), {-1, -2, 0});
    ExpectNear(cam->ScreenToWorldPoint({750, 500, 0}), {0, 0, 0});
    // A point left of the viewport maps outside the view, not clamped into it.
    ExpectNear(cam->ScreenToWorldPoint({250, 500, 0}), {-2, 0, 0});
}

// Sends points through the conversions and back, including one outside the screen, {-50, 2500}.
// The pixel tolerance is wider than the world one because small views magnify float error: in the
// "board" case 1920 pixels cover 0.18 units, about 10667 pixels a unit, so an error of 1e-6
// already shows as 0.01 pixel.
TEST_P(CameraTest, ScreenWorldRoundTrips) {
    const CameraCase& c = GetParam();
    auto* n = Node::Create("cam");
    n->SetLocalPosition(c.position);
    n->SetLocalEulerAngles({0, 0, c.rotationZ});
    auto* cam = n->AddComponent<Camera>();
    cam->rect = c.viewport;
    cam->orthographicSize = c.size;
    const Vector3 screens[] = {{0, 0, 10}, {1080, 1920, 7.5f}, {123.5f, 1700, 1}, {540, 960, 0}, {-50, 2500, 3}};
    for (Vector3 s : screens) {
        Vector3 w = cam->ScreenToWorldPoint(s);
        ExpectNear(cam->WorldToScreenPoint(w), s, 2e-2f);
        ExpectNear(cam->worldToScreenMatrix().MultiplyPoint(w), s, 2e-2f);
        Vector3 v = cam->ScreenToViewportPoint(s);
        ExpectNear(cam->ViewportToWorldPoint(v), w);
        ExpectNear(cam->ViewportToScreenPoint(v), s, 2e-2f);
    }
    // The viewport's centre always lands on the camera's own position.
    Vector3 centre = cam->ViewportToWorldPoint({0.5f, 0.5f, 0});
    // Depth 0 is the camera's own plane, so neither rotation nor size can move this point.
    ExpectNear(centre, c.position);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CameraTest,
    ::testing::Values(CameraCase{"full", {0, 0, 1, 1}, {0, 0, -10}, 0, 2.36f},
                      CameraCase{"board", {0, 0, 1, 1}, {0.3f, -0.8f, -9.5f}, 0, 0.09f},
                      CameraCase{"upperHalf", {0, 0.5f, 1, 0.5f}, {5, 5, -1}, 0, 3},
                      CameraCase{"inset", {0.1f, 0.2f, 0.3f, 0.4f}, {-2, 1, 4}, 0, 1},
                      CameraCase{"turned", {0, 0, 1, 1}, {1, 1, -10}, 90, 2},
                      CameraCase{"tilted", {0.25f, 0, 0.5f, 1}, {0, 0, 0}, 30, 4}),
    [](const auto& info) { return std::string(info.param.what); });

TEST(CameraBasics, TurnedCameraMapsScreenRightToWorldUp) {
    platform::HeadlessRunner runner{1000, 1000};
    auto* n = Node::Create("cam");
    n->SetLocalEulerAngles({0, 0, 90});
    auto* cam = n->AddComponent<Camera>();
    cam->orthographicSize = 1;
    // The right edge is one unit along the camera's own x, which a turn of 90 degrees points along
    // world y.
    ExpectNear(cam->ScreenToWorldPoint({1000, 500, 0}), {0, 1, 0});
    Rect r = cam->worldViewRect();
    EXPECT_NEAR(r.xMin(), -1, 1e-4);
    EXPECT_NEAR(r.yMax(), 1, 1e-4);
}

TEST(CameraBasics, CameraListFollowsDepthAndShowing) {
    platform::HeadlessRunner runner;
    auto* overlay = Node::Create("overlay")->AddComponent<Camera>();
    overlay->depth = 2;
    auto* board = Node::Create("board")->AddComponent<Camera>();
    board->depth = -1;
    auto* mainNode = Node::Create("main");
    auto* mainCam = mainNode->AddComponent<Camera>();
    mainCam->isMain = true;
    auto* also = Node::Create("alsoZero")->AddComponent<Camera>();
    // mainCam and also share a depth, so the one created first comes first.
    EXPECT_EQ(Camera::allCameras(), (std::vector<Camera*>{board, mainCam, also, overlay}));
    EXPECT_EQ(Camera::main(), mainCam);

    mainNode->SetActive(false);
    board->enabled = false;
    EXPECT_EQ(Camera::allCameras(), (std::vector<Camera*>{also, overlay}));
    // The remaining cameras are not marked isMain, and none is taken as a substitute.
    EXPECT_EQ(Camera::main(), nullptr);

    mainNode->SetActive(true);
    auto* copy = Node::Instantiate(*mainNode);
    EXPECT_EQ(Camera::main(), mainCam);  // the first made wins
    Node::Destroy(mainNode);
    // The destroy needs a frame to be carried out before the copy, which has isMain too, can take
    // over.
    runner.RunFrames(1);
    EXPECT_EQ(Camera::main(), copy->GetComponent<Camera>());
}
