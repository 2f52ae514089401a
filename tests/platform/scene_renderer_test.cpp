#include "platform/sdl/scene_renderer.hpp"

#include <gtest/gtest.h>

#include <memory>

#include "engine/render/camera.hpp"
#include "engine/render/grid_renderer.hpp"
#include "engine/render/material.hpp"
#include "engine/render/particle_effect.hpp"
#include "engine/render/renderer.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/drawn_whole.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/mask.hpp"
#include "engine/ui/raw_image.hpp"
#include "engine/ui/text.hpp"
#include "platform/headless/headless_runner.hpp"
#include "platform/sdl/font_library.hpp"
#include "platform/sdl/sdl_render_target.hpp"
#include "platform/sdl/sdl_screen_capture.hpp"
#include "platform/sdl/ttf_font_metrics.hpp"

using namespace engine;

namespace {

platform::FontLibrary& Fonts() {
    static auto lib = std::make_unique<platform::FontLibrary>(platform::FontLibrary::FindSystemFaces());
    return *lib;
}

struct Rgb {
    int r, g, b;
};

Rgb At(const platform::PixelImage& img, int x, int yTop) {
    const std::uint8_t* p = img.At(x, yTop);
    return {p[0], p[1], p[2]};
}

bool Near(Rgb a, Rgb b, int tol = 3) {
    return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol;
}

// Pixels of one color inside a rectangle of the image (top-left origin).
int Count(const platform::PixelImage& img, Rgb c, int x0, int y0, int x1, int y1, int tol = 40) {
    int n = 0;
    for (int y = std::max(0, y0); y < std::min(img.height, y1); ++y)
        for (int x = std::max(0, x0); x < std::min(img.width, x1); ++x) n += Near(At(img, x, y), c, tol);
    return n;
}

// A 108 x 192 screen (a tenth of the reference canvas) drawn offscreen.
struct SceneFixture : ::testing::Test {
    platform::HeadlessRunner runner{108, 192};
    std::unique_ptr<platform::SdlRenderTarget> target = platform::SdlRenderTarget::Offscreen(108, 192);
    platform::SceneRenderer renderer{*target, &Fonts()};

    platform::PixelImage Frame() {
        runner.Step();
        renderer.Draw();
        return target->ReadAll();
    }

    Camera* MakeCamera(float size, Color bg, float depth = 0) {
        Node* n = Node::Create("Camera");
        n->SetLocalPosition({0, 0, -10});
        auto* c = n->AddComponent<Camera>();
        c->orthographicSize = size;
        c->backgroundColor = bg;
        c->depth = depth;
        return c;
    }
    QuadRenderer* MakeQuad(Vector3 pos, float scale, std::shared_ptr<Material> mat, Node* parent = nullptr) {
        Node* n = Node::Create("Quad", parent);
        n->SetLocalPosition(pos);
        n->SetLocalScale({scale, scale, 1});
        auto* q = n->AddComponent<QuadRenderer>();
        q->sharedMaterial = std::move(mat);
        return q;
    }
    Node* MakeCanvas() {
        Node* c = Node::Create("Canvas");
        c->AddComponent<Canvas>();
        c->AddComponent<CanvasScaler>();
        return c;
    }
    // Placed by its lower-left corner in reference units from the parent's lower-left corner.
    Node* Box(Node* parent, Rect r) {
        Node* n = Node::Create("Box", parent);
        auto* rt = RectTransform::Of(n);
        rt->SetAnchors({0, 0}, {0, 0});
        rt->SetPivot({0, 0});
        rt->SetAnchoredPosition(r.position());
        rt->SetSizeDelta(r.size());
        return n;
    }
};

TEST_F(SceneFixture, CameraClearsAndSharedMaterialsRecolorEveryQuadAtOnce) {
    MakeCamera(1.0f, {0, 0, 1});  // the screen is 2 units high, 1.125 wide
    auto mat = Material::Create("slot", {1, 0, 0});
    MakeQuad({-0.25f, 0, 0}, 0.4f, mat);
    MakeQuad({0.25f, 0, 0}, 0.4f, mat);
    auto img = Frame();
    EXPECT_TRUE(Near(At(img, 2, 2), {0, 0, 255}));
    EXPECT_TRUE(Near(At(img, 54 - 13, 96), {255, 0, 0}));  // 0.25 units = 24 pixels left of centre
    EXPECT_TRUE(Near(At(img, 54 + 13, 96), {255, 0, 0}));
    EXPECT_TRUE(Near(At(img, 54, 96), {0, 0, 255}));       // the gap between them

    mat->SetColor({0, 1, 0});
    img = Frame();
    EXPECT_TRUE(Near(At(img, 54 - 13, 96), {0, 255, 0}));
    EXPECT_TRUE(Near(At(img, 54 + 13, 96), {0, 255, 0}));
}

TEST_F(SceneFixture, ThousandsOfCellsGoInAFewBatchesAndOffScreenOnesAreCulled) {
    Camera* cam = MakeCamera(1.0f, {0, 0, 0});
    auto a = Material::Create("a", {1, 1, 1}), b = Material::Create("b", {0.5f, 0.5f, 0.5f});
    Node* board = Node::Create("Board");
    for (int x = 0; x < 60; ++x)  // column by column, as the board lays out its cells
        for (int y = 0; y < 60; ++y) MakeQuad({-3.0f + 0.1f * x, -3.0f + 0.1f * y, 0}, 0.09f, x < 30 ? a : b, board);
    auto img = Frame();
    EXPECT_TRUE(Near(At(img, 54 - 10, 96 + 10), {255, 255, 255}));
    EXPECT_TRUE(Near(At(img, 54 + 10, 96 + 10), {128, 128, 128}));
    // Only the cells inside the 1.125 x 2 view (about 12 x 21 of them) are sent, one call per
    // run of one color.
    EXPECT_GT(renderer.stats().worldParts, 230);
    EXPECT_LT(renderer.stats().worldParts, 300);
    EXPECT_LE(renderer.stats().batches, 3);
    cam->node()->SetLocalPosition({50, 50, -10});
    Frame();
    EXPECT_EQ(renderer.stats().worldParts, 0);
}

TEST_F(SceneFixture, CellNumbersDrawWhenReadableAndAreSkippedWhenTiny) {
    Camera* cam = MakeCamera(1.0f, {0, 0, 0});
    Node* cell = Node::Create("Cell");
    auto* t = Node::Create("Number", cell)->AddComponent<TextMesh>();
    t->text = "38";
    t->characterSize = 0.5f;
    t->color = {1, 1, 1};
    auto img = Frame();
    EXPECT_EQ(renderer.stats().digits, 2);
    EXPECT_GT(Count(img, {255, 255, 255}, 0, 0, 108, 192, 60), 40);
    cam->orthographicSize = 30.0f;  // the line is now under two pixels high
    img = Frame();
    EXPECT_EQ(renderer.stats().digits, 0);
    EXPECT_EQ(renderer.stats().hiddenDigits, 1);
    EXPECT_EQ(Count(img, {255, 255, 255}, 0, 0, 108, 192, 60), 0);
}

TEST_F(SceneFixture, LaterCamerasDrawOverEarlierOnesInTheirViewport) {
    MakeCamera(1.0f, {1, 0, 0}, 0);
    Camera* top = MakeCamera(1.0f, {0, 1, 0}, 1);
    top->rect = {0, 0, 1, 0.5f};  // the lower half of the screen
    auto img = Frame();
    EXPECT_TRUE(Near(At(img, 50, 10), {255, 0, 0}));
    EXPECT_TRUE(Near(At(img, 50, 180), {0, 255, 0}));
}

TEST_F(SceneFixture, InterfaceImagesTintTexturesAndMasksClipChildren) {
    Node* canvas = MakeCanvas();
    Box(canvas, {0, 0, 1080, 1920})->AddComponent<Image>()->color = {0.2f, 0.2f, 0.2f};
    auto tex = std::make_shared<Texture2D>(8, 8);
    tex->Fill({1, 1, 0});
    for (int i = 0; i < 16; ++i) tex->SetPixel(i % 4, i / 4, {0, 0, 1});  // lower-left quarter
    tex->Apply();
    Box(canvas, {0, 0, 200, 200})->AddComponent<RawImage>()->texture = tex;
    // A masked panel: its child reaches past it but shows only inside.
    Node* panel = Box(canvas, {500, 1000, 300, 300});
    panel->AddComponent<RectMask2D>();
    Box(panel, {-200, 0, 700, 300})->AddComponent<Image>()->color = {1, 0, 1};
    auto img = Frame();
    EXPECT_TRUE(Near(At(img, 2, 190), {0, 0, 255}));   // bottom-left of the raw image
    EXPECT_TRUE(Near(At(img, 18, 174), {255, 255, 0}));
    EXPECT_TRUE(Near(At(img, 60, 60), {51, 51, 51}));
    EXPECT_TRUE(Near(At(img, 65, 80), {255, 0, 255}));  // inside the mask
    EXPECT_TRUE(Near(At(img, 40, 80), {51, 51, 51}));   // the child's part left of the mask
}

TEST_F(SceneFixture, InterfaceChangesShowOnTheNextFrameThoughItsDrawListIsKept) {
    Node* canvas = MakeCanvas();
    Box(canvas, {0, 0, 1080, 1920})->AddComponent<Image>()->color = {0.2f, 0.2f, 0.2f};
    Node* box = Box(canvas, {0, 0, 200, 200});
    auto* image = box->AddComponent<Image>();
    image->color = {1, 0, 0};
    const Rgb grey{51, 51, 51}, red{255, 0, 0}, blue{0, 0, 255};
    auto img = Frame();
    EXPECT_TRUE(Near(At(img, 10, 182), red));
    RectTransform::Of(box)->SetAnchoredPosition({500, 1000});  // moved
    img = Frame();
    EXPECT_TRUE(Near(At(img, 10, 182), grey));
    EXPECT_TRUE(Near(At(img, 60, 90), red));
    image->color = {0, 0, 1};  // recoloured
    EXPECT_TRUE(Near(At(Frame(), 60, 90), blue));
    box->SetActive(false);  // hidden
    EXPECT_TRUE(Near(At(Frame(), 60, 90), grey));
    Box(canvas, {0, 0, 200, 200})->AddComponent<Image>()->color = {0, 0, 1};  // a new one
    EXPECT_TRUE(Near(At(Frame(), 10, 182), blue));
}

// Under an open dialog the dimmed screen is kept and copied back; anything that changes beneath
// it (a colour, a text, a move, a new texture) still shows on the next frame, exactly as drawn
// afresh.
TEST_F(SceneFixture, TheScreenUnderADialogIsKeptWhileItStaysTheSame) {
    Node* canvas = MakeCanvas();
    Box(canvas, {0, 0, 1080, 1920})->AddComponent<Image>()->color = {0.2f, 0.6f, 0.2f};
    Node* box = Box(canvas, {0, 0, 300, 300});
    auto* image = box->AddComponent<Image>();
    image->color = {1, 0, 0};
    auto* label = Box(canvas, {0, 1500, 1080, 300})->AddComponent<Text>();
    label->text = "Under";
    label->fontSize = 120;
    Box(canvas, {0, 0, 1080, 1920})->AddComponent<Image>()->color = {0, 0, 0, 0.5f};  // the scrim
    Box(canvas, {300, 700, 500, 500})->AddComponent<Image>()->color = {1, 1, 1};      // the card

    // The same frames from a renderer that starts afresh each time.
    auto fresh = [&] {
        platform::SceneRenderer other(*target, &Fonts());
        other.Draw();
        return target->ReadAll();
    };
    const auto first = Frame();
    EXPECT_EQ(Frame().rgba, first.rgba);
    EXPECT_EQ(Frame().rgba, first.rgba) << "copied back from the kept screen";
    EXPECT_EQ(renderer.stats().texts, 0) << "the label under the dialog is not drawn again";
    const Rgb dimRed{127, 0, 0};
    EXPECT_TRUE(Near(At(first, 10, 185), dimRed));

    image->color = {0, 0, 1};
    auto img = Frame();
    EXPECT_TRUE(Near(At(img, 10, 185), {0, 0, 127})) << "a change under the dialog shows at once";
    EXPECT_EQ(img.rgba, fresh().rgba);
    label->text = "Changed";
    Frame();
    img = Frame();
    EXPECT_EQ(img.rgba, fresh().rgba);
    RectTransform::Of(box)->SetAnchoredPosition({600, 0});
    Frame();
    img = Frame();
    EXPECT_TRUE(Near(At(img, 10, 185), {25, 76, 25}, 4));
    EXPECT_EQ(img.rgba, fresh().rgba);
}

// A DrawnWhole tile (a soft shadow, a card, a picture and a label) is copied from what it drew
// while it stays the same; a new picture (its progress), a moved tile, a label or what lies
// under it show on the next frame exactly as drawn without the copy.
TEST_F(SceneFixture, AWholeTileIsCopiedWhileItStaysTheSameAndDrawnAgainWhenItChanges) {
    Node* canvas = MakeCanvas();
    auto* page = Box(canvas, {0, 0, 1080, 1920})->AddComponent<Image>();
    page->color = {0.9f, 0.9f, 0.95f};
    Node* tile = Box(canvas, {100, 300, 500, 600});
    auto* whole = tile->AddComponent<DrawnWhole>();
    // A shadow fading out towards its edges, reaching past the card.
    auto soft = std::make_shared<Texture2D>(32, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const float e = static_cast<float>(std::min({x, y, 31 - x, 31 - y})) / 15.0f;
            soft->SetPixel(x, y, Color(0, 0, 0.2f, 0.6f * std::min(1.0f, e)));
        }
    soft->Apply();
    auto* shadow = Box(tile, {-40, -60, 580, 700})->AddComponent<Image>();
    shadow->sprite = Sprite::Create(soft);
    Box(tile, {0, 0, 500, 600})->AddComponent<Image>()->color = {1, 1, 1};
    auto picture = std::make_shared<Texture2D>(8, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) picture->SetPixel(x, y, Color(0.5f, 0.5f, 0.5f));
    picture->Apply();
    Box(tile, {50, 150, 400, 400})->AddComponent<RawImage>()->texture = picture;
    auto* label = Box(tile, {20, 20, 460, 120})->AddComponent<Text>();
    label->text = "12 %";
    label->fontSize = 90;
    label->color = {0.1f, 0.1f, 0.1f};

    // The same frame drawn item by item by a renderer of its own.
    auto fresh = [&] {
        whole->SetEnabled(false);
        platform::SceneRenderer other(*target, &Fonts());
        runner.Step();
        other.Draw();
        auto img = target->ReadAll();
        whole->SetEnabled(true);
        return img;
    };
    auto same = [&](const char* what) {
        Frame();
        const auto kept = Frame();  // copied from the first
        EXPECT_EQ(renderer.stats().keptWholes, 1) << what;
        EXPECT_EQ(kept.rgba, fresh().rgba) << what;
        return kept;
    };
    const auto first = same("at first");
    EXPECT_TRUE(Near(At(first, 30, 125), {127, 127, 127}));
    EXPECT_EQ(Frame().rgba, first.rgba);

    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) picture->SetPixel(x, y, x < 4 ? Color(1, 0, 0) : Color(0.5f, 0.5f, 0.5f));
    picture->Apply();  // more of the picture colored
    const auto painted = same("a picture colored further");
    EXPECT_TRUE(Near(At(painted, 20, 125), {255, 0, 0}));
    EXPECT_TRUE(Near(At(painted, 50, 125), {127, 127, 127}));
    label->text = "50 %";
    same("a new label");
    RectTransform::Of(tile)->SetAnchoredPosition({200, 500});
    same("moved by whole pixels");
    RectTransform::Of(tile)->SetAnchoredPosition({217, 507});
    same("moved within a pixel");
    page->color = {0.3f, 0.8f, 0.3f};
    same("over another colour");
    RectTransform::Of(tile)->SetAnchoredPosition({700, 1500});
    Frame();
    EXPECT_EQ(renderer.stats().keptWholes, 0) << "cut by the screen's edge";
    EXPECT_EQ(Frame().rgba, fresh().rgba) << "cut by the screen's edge";
}

TEST_F(SceneFixture, InterfaceTextDrawsWithItsSpanColoursAndUnderline) {
    Text::SetFontMetrics(std::make_shared<platform::TtfFontMetrics>(Fonts()));
    Node* canvas = MakeCanvas();
    Box(canvas, {0, 0, 1080, 1920})->AddComponent<Image>()->color = {0, 0, 0};
    // Room for every line the words wrap to (a line left out is not drawn).
    auto* label = Box(canvas, {40, 700, 1000, 600})->AddComponent<Text>();
    label->text = "Tag <color=#2EB8FFFF>#pixels</color> <u>here</u>";
    label->fontSize = 150;
    label->color = {1, 1, 1};
    auto img = Frame();
    Text::SetFontMetrics(nullptr);
    // The coloured span and the white text both leave ink in the label's band.
    EXPECT_GT(Count(img, {46, 184, 255}, 0, 60, 108, 102, 60), 15);
    EXPECT_GT(Count(img, {255, 255, 255}, 0, 60, 108, 102, 60), 15);
    EXPECT_GE(renderer.stats().texts, 3);
}

// A label too low for its second line shows the first alone; the cut-off words were once drawn
// on the end of that first line, past the label's edge.
TEST_F(SceneFixture, ALineLeftOutOfALowLabelIsNotDrawnOnTheLineKept) {
    Text::SetFontMetrics(std::make_shared<platform::TtfFontMetrics>(Fonts()));
    Node* canvas = MakeCanvas();
    Box(canvas, {0, 0, 1080, 1920})->AddComponent<Image>()->color = {0, 0, 0};
    auto* label = Box(canvas, {40, 900, 1000, 200})->AddComponent<Text>();
    label->fontSize = 150;
    label->color = {1, 1, 1};
    auto rightmostInk = [&](const char* text) {
        label->text = text;
        auto img = Frame();
        int last = -1;
        for (int x = 0; x < img.width; ++x)
            if (Count(img, {255, 255, 255}, x, 0, x + 1, img.height) > 0) last = x;
        return last;
    };
    const int alone = rightmostInk("Wide");
    const int cut = rightmostInk("Wide\nWords");
    Text::SetFontMetrics(nullptr);
    ASSERT_GT(alone, 4);
    EXPECT_EQ(cut, alone);
}

// Centred Arabic and Thai sit in the middle: their laid-out width is the shaped width they are
// drawn at, not the sum of their letters' own advances, also once a paragraph wraps.
TEST_F(SceneFixture, CentredArabicAndThaiLinesAreDrawnCentred) {
    Text::SetFontMetrics(std::make_shared<platform::TtfFontMetrics>(Fonts()));
    Node* canvas = MakeCanvas();
    Box(canvas, {0, 0, 1080, 1920})->AddComponent<Image>()->color = {0, 0, 0};
    auto* label = Box(canvas, {140, 200, 800, 1500})->AddComponent<Text>();
    label->fontSize = 90;
    label->color = {1, 1, 1};
    label->alignment = TextAnchor::MiddleCenter;
    for (const char* text : {"\u0641\u064a \u0623\u064a \u0633\u0646\u0629 \u0648\u064f\u0644\u062f\u062a\u061f",
                             "\u0e43\u0e0a\u0e49\u0e25\u0e39\u0e01\u0e28\u0e23\u0e2b\u0e21\u0e38\u0e19\u0e27\u0e07\u0e25\u0e49\u0e2d",
                             "\u0627\u0633\u062a\u062e\u062f\u0645 \u0627\u0644\u0623\u0633\u0647\u0645 \u0644\u062a\u062f\u0648\u064a\u0631 "
                             "\u0627\u0644\u0639\u062c\u0644\u0629 \u0625\u0644\u0649 \u0633\u0646\u0629 \u0645\u064a\u0644\u0627\u062f\u0643."}) {
        label->text = text;
        auto img = Frame();
        int first = -1, last = -1;
        for (int x = 0; x < img.width; ++x)
            if (Count(img, {255, 255, 255}, x, 0, x + 1, img.height, 120) > 0) {
                if (first < 0) first = x;
                last = x;
            }
        ASSERT_GE(first, 0) << text;
        EXPECT_NEAR((first + last) / 2.0f, 54.0f, 1.5f) << text;
        EXPECT_LE(last - first, 82) << text;  // within the label's 80 pixels, give or take a pixel
    }
    EXPECT_GE(label->GenerateLayout().lines.size(), 2u);  // the long line wrapped
    Text::SetFontMetrics(nullptr);
}

// A textured quad turned on its node keeps its picture, turned and mirrored with the node: the
// top-left quadrant of a four-colour texture lands where the turn takes it.
TEST_F(SceneFixture, ATurnedOrMirroredTextureIsDrawnTurnedWithItsNode) {
    Camera* cam = MakeCamera(1.0f, {0, 0, 0});
    auto tex = std::make_shared<Texture2D>(2, 2);
    const Color::Bytes red{255, 0, 0, 255}, green{0, 255, 0, 255}, blue{0, 0, 255, 255}, yellow{255, 255, 0, 255};
    tex->SetPixel32(0, 1, red);
    tex->SetPixel32(1, 1, green);
    tex->SetPixel32(0, 0, blue);
    tex->SetPixel32(1, 0, yellow);
    tex->Apply();
    QuadRenderer* q = MakeQuad({0, 0, 0}, 2.0f, Material::Create("turned", Color::white(), tex));
    struct Case {
        float degrees, scaleX, scaleY;
        Rgb topLeft, topRight, bottomLeft;
    } cases[] = {
        {0, 2, 2, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}},
        {90, 2, 2, {0, 255, 0}, {255, 255, 0}, {255, 0, 0}},     // a quarter turn to the left
        {-90, 2, 2, {0, 0, 255}, {255, 0, 0}, {255, 255, 0}},
        {270, 2, 2, {0, 0, 255}, {255, 0, 0}, {255, 255, 0}},
        {180, 2, 2, {255, 255, 0}, {0, 0, 255}, {0, 255, 0}},
        {90, 2, -2, {255, 255, 0}, {0, 255, 0}, {0, 0, 255}},    // mirrored, then turned
        {-90, -2, 2, {255, 255, 0}, {0, 255, 0}, {0, 0, 255}},
    };
    for (const Case& c : cases) {
        q->node()->SetLocalEulerAngles({0, 0, c.degrees});
        q->node()->SetLocalScale({c.scaleX, c.scaleY, 1});
        runner.Step();
        auto img = renderer.DrawCamera(*cam, 32, 32);
        EXPECT_TRUE(Near(At(img, 8, 8), c.topLeft)) << c.degrees << " " << c.scaleX << "," << c.scaleY;
        EXPECT_TRUE(Near(At(img, 24, 8), c.topRight)) << c.degrees << " " << c.scaleX << "," << c.scaleY;
        EXPECT_TRUE(Near(At(img, 8, 24), c.bottomLeft)) << c.degrees << " " << c.scaleX << "," << c.scaleY;
    }
}

TEST_F(SceneFixture, OneCameraDrawsIntoASquareImageOfAnySize) {
    Camera* cam = MakeCamera(1.0f, {0, 0, 0});
    auto mat = Material::Create("slot", {1, 0.5f, 0});
    MakeQuad({0.9f, 0, 0}, 0.2f, mat);  // off the portrait screen, inside a square view
    Frame();
    EXPECT_EQ(renderer.stats().worldParts, 0);
    auto img = renderer.DrawCamera(*cam, 64, 64);
    ASSERT_EQ(img.width, 64);
    EXPECT_TRUE(Near(At(img, 61, 32), {255, 128, 0}, 4));
    EXPECT_EQ(target->width(), 108);
}

}  // namespace

namespace {

TEST_F(SceneFixture, CaptureReadsABandOfTheFrameBottomRowFirstAndDrawsOnDemand) {
    platform::SdlScreenCapture capture(*target, renderer);
    MakeCamera(1.0f, {0, 0, 1});
    auto mat = Material::Create("slot", {1, 0, 0});
    MakeQuad({0, -0.875f, 0}, 0.25f, mat);  // the lowest 24 pixel rows, around the middle
    runner.Step();
    // Nothing was drawn for this frame yet: the capture draws it first.
    auto band = capture.ReadScreenPixels({0, 0, 108, 40});
    ASSERT_TRUE(band);
    EXPECT_EQ(band->width(), 108);
    EXPECT_EQ(band->height(), 40);
    EXPECT_EQ(band->GetPixel32(54, 12), (Color::Bytes{255, 0, 0, 255}));  // rows counted from the bottom
    EXPECT_EQ(band->GetPixel32(54, 39), (Color::Bytes{0, 0, 255, 255}));
    // Off the screen on the right: only what exists comes back.
    auto edge = capture.ReadScreenPixels({100, 0, 50, 10});
    ASSERT_TRUE(edge);
    EXPECT_EQ(edge->width(), 8);
    EXPECT_FALSE(capture.ReadScreenPixels({0, 0, 0, 10}));
}

}  // namespace

namespace {

TEST_F(SceneFixture, ParticlesDrawAsTintedSquaresWhereTheyAre) {
    MakeCamera(1.0f, {0, 0, 0});
    Node* n = Node::Create("Sparks");
    n->SetLocalPosition({0.3f, 0.5f, 0});
    auto* fx = n->AddComponent<ParticleEffect>();
    fx->playOnAwake = false;
    fx->startSpeed = 0.0f;
    fx->startSize = 0.2f;
    fx->startColor = {0, 1, 0};
    fx->Emit(3);
    auto img = Frame();
    EXPECT_TRUE(Near(At(img, 54 + 29, 96 - 48), {0, 255, 0}));
    EXPECT_TRUE(Near(At(img, 54, 96), {0, 0, 0}));
}

}  // namespace

namespace {

TEST_F(SceneFixture, SlicedImagesKeepTheirCornersAndStretchTheMiddle) {
    Node* canvas = MakeCanvas();
    // 100 x 100 texels: a 40-texel frame of blue edges with red corners, green inside.
    auto tex = std::make_shared<Texture2D>(100, 100);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x) {
            bool ex = x < 40 || x >= 60, ey = y < 40 || y >= 60;
            tex->SetPixel(x, y, ex && ey ? Color(1, 0, 0) : (ex || ey) ? Color(0, 0, 1) : Color(0, 1, 0));
        }
    tex->Apply();
    auto* img = Box(canvas, {0, 0, 1000, 1500})->AddComponent<Image>();
    auto sprite = Sprite::Create(tex);
    sprite->border = {40, 40, 40, 40};
    img->sprite = sprite;
    img->type = Image::Type::Sliced;
    auto shot = Frame();
    EXPECT_TRUE(Near(At(shot, 2, 189), {255, 0, 0}, 10));   // lower-left corner, 4 pixels square
    EXPECT_TRUE(Near(At(shot, 2, 120), {0, 0, 255}, 10));   // left edge, stretched up
    EXPECT_TRUE(Near(At(shot, 50, 120), {0, 255, 0}, 10));  // the middle
    EXPECT_TRUE(Near(At(shot, 97, 44), {255, 0, 0}, 10));   // upper-right corner
}

// A sliced image at places and sizes off the pixel grid: its nine pieces meet on whole pixels,
// with no lighter seam where a corner drawn at its texture's size meets the stretched middle.
TEST_F(SceneFixture, SlicedImagePiecesMeetWithoutASeamOffThePixelGrid) {
    Node* canvas = MakeCanvas();
    auto tex = std::make_shared<Texture2D>(80, 80);
    tex->Fill({1, 1, 1});
    tex->Apply();
    auto sprite = Sprite::Create(tex);
    sprite->border = {40, 40, 40, 40};
    for (int step = 0; step < 40; ++step) {
        const float x = 20.0f + static_cast<float>(step % 10) * 0.1f, w = 100.0f + static_cast<float>(step / 10) * 0.25f;
        for (const auto& c : canvas->children()) Node::Destroy(c.get());
        runner.Step();
        // Ten times the canvas scale: one unit a pixel, so the corners keep their texture's size.
        Node* box = Box(canvas, {x, 100.0f, w, 80.0f});
        box->SetLocalScale({10, 10, 1});
        auto* img = box->AddComponent<Image>();
        img->sprite = sprite;
        img->type = Image::Type::Sliced;
        img->color = {1, 0, 0, 1};
        auto shot = Frame();
        const int row = 192 - 50;  // the box runs from 10 to 90 pixels above the bottom
        int first = -1, last = -1;
        for (int px = 0; px < 108; ++px)
            if (Near(At(shot, px, row), {255, 0, 0}, 10)) {
                if (first < 0) first = px;
                last = px;
            }
        ASSERT_GE(first, 0) << x;
        for (int px = first; px <= last; ++px)
            EXPECT_TRUE(Near(At(shot, px, row), {255, 0, 0}, 10)) << "x " << x << " w " << w << " pixel " << px;
    }
}

}  // namespace

namespace {

// Copies, triangles and plain fills go through different paths; the drawing order holds across them.
TEST_F(SceneFixture, PartsOfEveryKindKeepTheirDrawingOrder) {
    MakeCamera(1.0f, {0, 0, 0});
    auto tex = std::make_shared<Texture2D>(4, 4);
    tex->Fill({0, 0, 1});
    tex->Apply();
    Node* back = Node::Create("Back");
    back->SetLocalPosition({0, 0, 2});
    auto* sprite = back->AddComponent<SpriteRenderer>();
    sprite->sprite = tex;
    sprite->size = {1, 1};
    MakeQuad({0.25f, 0, 1}, 0.5f, Material::Create("mid", {1, 0, 0}));  // nearer: over the sprite
    QuadRenderer* turned = MakeQuad({-0.25f, 0, 0}, 0.3f, Material::Create("front", {0, 1, 0}));
    turned->node()->SetLocalEulerAngles({0, 0, 45});  // nearest, and drawn as triangles
    auto img = Frame();
    EXPECT_TRUE(Near(At(img, 54 - 40, 96 + 40), {0, 0, 255}));  // only the sprite there
    EXPECT_TRUE(Near(At(img, 54 + 24, 96), {255, 0, 0}));       // the quad over the sprite
    EXPECT_TRUE(Near(At(img, 54 - 24, 96), {0, 255, 0}));       // the turned quad over both
}

}  // namespace

// A 4 x 2 grid of 24-pixel tiles centred on the screen: columns 0-1 on slot 0, 2-3 on slot 1.
struct GridFixture : SceneFixture {
    Camera* cam = MakeCamera(1.0f, {0, 0, 0});
    std::shared_ptr<Material> red = Material::Create("red", {1, 0, 0});
    std::shared_ptr<Material> green = Material::Create("green", {0, 1, 0});
    GridRenderer* grid = Node::Create("Grid")->AddComponent<GridRenderer>();

    GridFixture() {
        grid->slots = {red, green};
        grid->cellSize = 0.25f;
        grid->origin = {-0.5f, -0.25f};
        grid->emptyColor = {1, 1, 1, 1};
        grid->minLabelPixels = 1000;
        grid->minLinePixels = 1000;
        grid->Resize(4, 2);
        for (int x = 0; x < 4; ++x)
            for (int y = 0; y < 2; ++y) grid->SetTile(grid->Index(x, y), x < 2 ? 0 : 1, 0, GridRenderer::kNoLabel);
    }
    // Centre pixel of tile (x, y), top-left image coordinates.
    Rgb TileAt(const platform::PixelImage& img, int x, int y) const { return At(img, 6 + 24 * x + 12, 96 + 24 - 24 * y - 12); }
};

TEST_F(GridFixture, TilesShowTheirSlotAndASlotChangeRetintsEveryTileOnIt) {
    auto img = Frame();
    EXPECT_TRUE(Near(TileAt(img, 0, 0), {255, 0, 0}));
    EXPECT_TRUE(Near(TileAt(img, 1, 1), {255, 0, 0}));
    EXPECT_TRUE(Near(TileAt(img, 3, 1), {0, 255, 0}));
    EXPECT_TRUE(Near(At(img, 2, 96), {0, 0, 0}));  // outside the grid
    EXPECT_EQ(renderer.stats().uploadedTexels, 8);

    Frame();
    EXPECT_EQ(renderer.stats().uploadedTexels, 0);  // nothing changed, nothing uploaded

    red->SetColor({0, 0, 1});
    img = Frame();
    EXPECT_TRUE(Near(TileAt(img, 0, 0), {0, 0, 255}));
    EXPECT_TRUE(Near(TileAt(img, 1, 1), {0, 0, 255}));
    EXPECT_TRUE(Near(TileAt(img, 2, 0), {0, 255, 0}));

    grid->SetSlot(grid->Index(3, 0), GridRenderer::kNoSlot);
    img = Frame();
    EXPECT_TRUE(Near(TileAt(img, 3, 0), {255, 255, 255}));
    EXPECT_EQ(renderer.stats().uploadedTexels, 1);
}

TEST_F(GridFixture, LinesRunOnlyBesideOutlinedTilesAndOnlyWhenCellsAreBigEnough) {
    grid->lineColor = {0, 0, 1, 1};
    grid->lineWidthPixels = 2;
    grid->SetFlags(grid->Index(0, 0), GridRenderer::kOutline);
    grid->SetFlags(grid->Index(1, 0), GridRenderer::kOutline);
    const int boundaryX = 6 + 24, rowY = 96 + 12;  // between columns 0 and 1, in row 0
    auto img = Frame();
    EXPECT_TRUE(Near(At(img, boundaryX, rowY), {255, 0, 0}));  // too small for lines
    grid->minLinePixels = 12;
    img = Frame();
    EXPECT_TRUE(Near(At(img, boundaryX, rowY), {0, 0, 255}));
    EXPECT_TRUE(Near(At(img, boundaryX, rowY - 24), {255, 0, 0}));  // row 1 is not outlined
    EXPECT_TRUE(Near(At(img, 6 + 72, 96 + 12), {0, 255, 0}));           // nor is column 3

    // Halfway up the fade the line shows half its color over the cell's.
    grid->fullLinePixels = 36;
    img = Frame();
    EXPECT_TRUE(Near(At(img, boundaryX, rowY), {128, 0, 128}));
}

// Below its full size a label is drawn fainter: less of its ink departs from the tile.
TEST_F(GridFixture, LabelsBelowTheirFullSizeAreFaint) {
    grid->SetTile(grid->Index(0, 0), 0, GridRenderer::kLabel, 8);
    grid->minLabelPixels = 12;
    auto ink = [&](const platform::PixelImage& img) {
        int sum = 0;
        for (int y = 96; y < 120; ++y)
            for (int x = 6; x < 30; ++x) {
                const Rgb p = At(img, x, y);
                sum += std::abs(p.r - 255) + p.g + p.b;
            }
        return sum;
    };
    const int whole = ink(Frame());
    grid->fullLabelPixels = 48;  // 24-pixel tiles: about half way
    const int faint = ink(Frame());
    EXPECT_EQ(renderer.stats().digits, 1);
    EXPECT_GT(faint, 0);
    EXPECT_LT(faint, whole * 3 / 4);
}

TEST_F(GridFixture, LabelsDrawOnVisibleLabelledTilesFromTheirSize) {
    grid->SetTile(grid->Index(0, 0), 0, GridRenderer::kLabel, 7);
    grid->SetTile(grid->Index(3, 1), 1, GridRenderer::kLabel, 12);
    Frame();
    EXPECT_EQ(renderer.stats().digits, 0);
    grid->minLabelPixels = 12;
    Frame();
    EXPECT_EQ(renderer.stats().digits, 3);
    cam->node()->SetLocalPosition({-0.4f, 0, -10});  // the right column leaves the screen
    cam->orthographicSize = 0.3f;
    Frame();
    EXPECT_EQ(renderer.stats().digits, 1);
}
