/*
 * Checks that a screen written as XML becomes a working tree of UI nodes, and that a badly written
 * one is refused with a useful message. The fixture sets up a screen of half the reference size
 * and a resource folder holding one small image, so a sprite name in the XML can resolve to real
 * art. The first test follows a full screen from parsed fields through canvas layout to a scroller
 * filled from a template. The second reads the error text of broken snippets, then the log of a
 * valid layout whose art is absent.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/log.hpp"
#include "engine/io/resources.hpp"
#include "engine/render/texture2d.hpp"
#include "engine/scene/layout.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/layout_group.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/text.hpp"
#include "io_temp_dir.hpp"
#include "platform/headless/headless_runner.hpp"

using namespace engine;

namespace {

struct LayoutFile : ::testing::Test {
    platform::HeadlessRunner runner{540, 960};
    engine_test::TempDir res;
    void SetUp() override {
        // The 8 x 4 size is what the test later looks for in the header's sprite, so changing it
        // here breaks that check.
        Texture2D t(8, 4);
        t.Fill(Color::white());
        auto png = t.EncodeToPNG();
        res.Write("UI/button.png", std::string(png.begin(), png.end()));
        Resources::SetRoot(res.path());
    }
    // The root is set through a static call and would outlast the fixture. TearDown runs before
    // the members are destroyed, so the root is reset while the temporary folder object still
    // exists.
    void TearDown() override { Resources::ResetRoot(); }
};

// Sizes are in reference units. The slider's handle path starts at the slider's own node and names
// nodes declared after the Slider element, so it can be resolved only once those children exist.
const char* kScreen = R"(<layout>
  <node name="Canvas">
    <Canvas sortingOrder="2"/>
    <CanvasScaler referenceResolution="1080,1920" match="0.5"/>
    <node name="Header">
      <RectTransform anchors="stretch-top" pivot="0.5,1" size="0,200"/>
      <Image sprite="UI/button" color="#FF000080"/>
      <node name="Title">
        <RectTransform anchors="stretch" offsets="20,10,20,10"/>
        <Text text="&lt;b&gt;Hello&lt;/b&gt;" size="48" color="#FFFFFF" align="middle-center"/>
      </node>
    </node>
    <node name="Palette">
      <RectTransform anchors="stretch-bottom" pivot="0.5,0" size="0,300"/>
      <ScrollRect vertical="false" movement="clamped"/>
      <node name="Viewport">
        <RectTransform anchors="stretch"/>
        <RectMask2D/>
        <node name="Content">
          <RectTransform anchors="0,0,0,1" pivot="0,0.5"/>
          <HorizontalLayoutGroup spacing="10" padding="5" childForceExpandWidth="false"/>
          <ContentSizeFitter horizontalFit="preferredSize"/>
        </node>
      </node>
    </node>
    <node name="Size">
      <RectTransform anchors="center" size="600,40"/>
      <Slider min="1" max="9" value="4" wholeNumbers="true" handle="Area/Handle"/>
      <node name="Area"><RectTransform anchors="stretch"/><node name="Handle"><RectTransform size="40,40"/><Image/></node></node>
    </node>
  </node>
  <template name="Entry">
    <RectTransform size="120,120"/>
    <Image/>
    <Button/>
    <LayoutElement preferredWidth="120"/>
  </template>
</layout>)";

}  // namespace

TEST_F(LayoutFile, LoadsAScreenOfWidgets) {
    auto result = Layout::LoadString(kScreen, "screen.xml");
    Node* canvas = result.root();
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->GetComponent<Canvas>()->sortingOrder, 2);

    auto* header = canvas->Find("Header")->GetComponent<Image>();
    ASSERT_TRUE(header->sprite);
    EXPECT_EQ(header->sprite->rect.size(), Vector2(8, 4));
    // The last two of the eight hex digits are alpha: 80 is 128 out of 255, about 0.502.
    EXPECT_NEAR(header->color.a, 128.0f / 255.0f, 1e-6);
    auto* title = canvas->Find("Header/Title")->GetComponent<Text>();
    // The XML entities are decoded, so the tags arrive as literal characters of the text.
    EXPECT_EQ(title->text.get(), "<b>Hello</b>");
    EXPECT_EQ(title->fontSize.get(), 48);
    EXPECT_EQ(title->alignment, TextAnchor::MiddleCenter);

    // Half the reference size on every side: the header's 200 units are 100 pixels at the top.
    Canvas::ForceUpdateCanvases();
    Rect h = RectTransform::Of(canvas->Find("Header"))->screenRect();
    EXPECT_NEAR(h.yMax(), 960, 1e-3);
    EXPECT_NEAR(h.height, 100, 1e-3);
    EXPECT_NEAR(h.width, 540, 1e-3);
    // The title's margins are halved too: 20 units on the left become 10 pixels, and the height is
    // (200 - 10 - 10) / 2 = 90.
    Rect t = RectTransform::Of(canvas->Find("Header/Title"))->screenRect();
    EXPECT_NEAR(t.x, 10, 1e-3);
    EXPECT_NEAR(t.height, 90, 1e-3);

    auto* slider = canvas->Find("Size")->GetComponent<Slider>();
    EXPECT_FLOAT_EQ(slider->value(), 4);
    EXPECT_EQ(slider->handleRect(), RectTransform::Of(canvas->Find("Size/Area/Handle")));

    // Palette entries come from the template, as the board builds its bar; the scroller finds
    // its content by name and the content grows with the entries.
    auto* scroll = canvas->Find("Palette")->GetComponent<ScrollRect>();
    Node* content = canvas->Find("Palette/Viewport/Content");
    EXPECT_EQ(scroll->content(), RectTransform::Of(content));
    EXPECT_FALSE(scroll->vertical);
    // Each copy is switched on explicitly, and the width below counts all twelve.
    for (int i = 0; i < 12; ++i) Node::Instantiate(*result.Template("Entry"), content)->SetActive(true);
    runner.RunFrames(1);
    // Padding, entries and the eleven gaps between them add up to 1560 units. That is wider than
    // the 1080-unit viewport, which leaves the scroller 480 units to move through in the next
    // step.
    EXPECT_FLOAT_EQ(RectTransform::Of(content)->rect().width, 5 + 12 * 120 + 11 * 10 + 5);
    scroll->SetHorizontalNormalizedPosition(1);
    EXPECT_FLOAT_EQ(scroll->horizontalNormalizedPosition(), 1);
}

TEST_F(LayoutFile, MistakesNameTheLineAndMissingArtOnlyWarns) {
    // Returns the loader's message, or an empty string when the load succeeds. An accepted mistake
    // therefore fails its case, because no expected fragment is found in an empty string.
    auto error = [](const std::string& xml) -> std::string {
        try {
            Layout::LoadString(xml, "bad.xml");
        } catch (const LayoutError& e) {
            return e.what();
        }
        return "";
    };
    // Each row pairs a faulty layout with a fragment its message must contain. The first has a
    // line break before the bad attribute, so the reported line has to be 2.
    struct {
        const char* xml;
        const char* says;
    } cases[] = {
        {"<layout>\n<node><Image colour=\"#fff\"/></node></layout>", "bad.xml:2"},
        {"<layout><node><Image color=\"#12345\"/></node></layout>", "is not a colour"},
        {"<layout><node><Text align=\"middle\"/></node></layout>", "is not one of"},
        {"<layout><node><RectTransform anchors=\"1,2,3\"/></node></layout>", "anchors"},
        {"<layout><node><Image sprite=\"../secret\"/></node></layout>", "is not a resource name"},
        {"<layout><node><GridLayoutGroup constraintCount=\"0\"/></node></layout>", "constraintCount"},
    };
    for (const auto& c : cases) EXPECT_NE(error(c.xml).find(c.says), std::string::npos) << c.xml << " -> " << error(c.xml);

    std::string logged;
    // The sink writes into a local string, so the previous one goes back as soon as the load is
    // done.
    auto old = Log::SetSink([&](LogLevel, std::string_view m) { logged += std::string(m); });
    auto r = Layout::LoadString("<layout><node name=\"n\"><Image sprite=\"UI/missing\"/></node></layout>", "art.xml");
    Log::SetSink(old);
    EXPECT_FALSE(r.root()->GetComponent<Image>()->sprite);
    EXPECT_NE(logged.find("UI/missing"), std::string::npos);
}
