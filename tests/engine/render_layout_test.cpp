/*
 * Checks that XML layouts build working render and animation components, and that bad ones fail
 * with a useful message. The fixture registers the element types and a state behaviour before a
 * layout is loaded, and empties the material library around each test. One test loads a full
 * board, compares the attributes with the components' fields, then runs frames to see the parts
 * act together. The others feed in broken elements, expecting a LayoutError that names file and
 * line, and try the color parser alone.
 */
#include <gtest/gtest.h>

#include "engine/anim/anim_layout.hpp"
#include "engine/anim/animator.hpp"
#include "engine/core/node.hpp"
#include "engine/render/box_collider.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/material_library.hpp"
#include "engine/render/particle_effect.hpp"
#include "engine/render/physics.hpp"
#include "engine/render/render_layout.hpp"
#include "engine/render/renderer.hpp"
#include "engine/scene/layout.hpp"
#include "platform/headless/headless_runner.hpp"

using namespace engine;

namespace {

// A global, because the layout creates the CountCloses object from its type name and the test
// holds no pointer to it. A test sets it to 0 before counting.
int closes = 0;
class CountCloses : public StateMachineBehaviour {
public:
    void OnStateExit(Animator&, const AnimatorStateInfo&) override { ++closes; }
};

class RenderLayout : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterRenderLayout();
        RegisterAnimLayout();
        RegisterRenderLayout();  // twice is harmless
        // The name has to be known before kBoard is loaded, since its StateBehaviour element asks
        // for this type.
        StateBehaviourRegistry::Register<CountCloses>("CountCloses");
        // The library is global, so slots left by another test could otherwise be found here under
        // the same name.
        MaterialLibrary::Clear();
    }
    void TearDown() override { MaterialLibrary::Clear(); }
    platform::HeadlessRunner runner{1080, 1920};
};

// The numbers are chosen for the checks below. The rate is 0, so particles come from the bursts
// alone; both quads name the same material; and Close lasts 0.5 s and leaves by exit time, without
// a condition.
const char* kBoard = R"(<layout>
  <node name="Pan" pos="0,0,-9.5">
    <Camera size="2.36" rect="0,0.1,1,0.8" depth="-1" background="#102030" cullingMask="0,2" main="true"/>
  </node>
  <node name="Cell" pos="0.5,0,-2">
    <BoxCollider size="0.05,0.05,0" center="0,0.01,0"/>
    <node name="Inside"><QuadRenderer material="Shade" order="0"/></node>
    <node name="Border"><QuadRenderer material="Shade" order="1" color="1,1,1,0.5"/></node>
    <node name="Number"><TextMesh text="12" characterSize="0.03" anchor="LowerRight" alignment="right" order="2" color="#000000"/></node>
  </node>
  <node name="Splash">
    <ParticleEffect playOnAwake="false" rate="0" lifetime="0.5,1" speed="3" bursts="0:40 0.2:10" colorOverLifetime="0:#ffffff 1:1,1,1,0" max="200" layer="2" seed="9"/>
    <Animator default="Idle">
      <Parameter name="mask" type="int"/>
      <Parameter name="go" type="trigger"/>
      <State name="Idle"/>
      <State name="Close" length="0.5">
        <Track path="Mask" property="scale" keys="0:1 0.5:0"/>
        <StateBehaviour type="CountCloses"/>
      </State>
      <Transition from="Idle" to="Close"><Condition param="mask" mode="equals" value="1"/></Transition>
      <Transition from="Close" to="Idle" exitTime="1"/>
    </Animator>
    <node name="Mask"/>
  </node>
</layout>)";

}  // namespace

TEST_F(RenderLayout, BuildsEveryPartWithItsAttributes) {
    Layout::LoadString(kBoard, "board.xml");
    auto* cam = Node::FindInScenes("Pan")->GetComponent<Camera>();
    ASSERT_NE(cam, nullptr);
    EXPECT_FLOAT_EQ(cam->orthographicSize, 2.36f);
    EXPECT_EQ(cam->rect, Rect(0, 0.1f, 1, 0.8f));
    // The attribute lists layer numbers, which become bits of the mask.
    EXPECT_EQ(cam->cullingMask, LayerBit(0) | LayerBit(2));
    EXPECT_EQ(Camera::main(), cam);
    // Six hex digits carry no alpha, so it is filled in as ff.
    EXPECT_EQ(cam->backgroundColor.ToBytes(), (Color::Bytes{0x10, 0x20, 0x30, 0xff}));

    Node* cell = Node::FindInScenes("Cell");
    auto* inside = cell->Find("Inside")->GetComponent<QuadRenderer>();
    auto* border = cell->Find("Border")->GetComponent<QuadRenderer>();
    // The same object is expected, not just equal colors, so that recoloring the slot reaches both
    // quads.
    EXPECT_EQ(inside->sharedMaterial, border->sharedMaterial);
    EXPECT_EQ(inside->sharedMaterial, MaterialLibrary::Find("Shade"));
    EXPECT_EQ(border->sortingOrder, 1);
    EXPECT_FLOAT_EQ(border->color.a, 0.5f);
    auto* text = cell->Find("Number")->GetComponent<TextMesh>();
    EXPECT_EQ(text->text, "12");
    EXPECT_EQ(text->anchor, TextAnchor::LowerRight);
    EXPECT_EQ(text->alignment, TextAlignment::Right);

    // The collider is where the layout put it, seen through the layout's camera.
    Vector3 s = cam->WorldToScreenPoint({0.5f, 0.01f, -2});
    // The collider's centre is the cell's position plus its own offset, (0.5, 0.01, -2). Going
    // from world to screen and back along a ray tests the camera's inset rect and the collider
    // together. The hit lies 7.5 from the camera, well within the 30 allowed.
    auto hit = RaycastFromCamera(*cam, {s.x, s.y}, 30);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->node, cell);

    Node* splash = Node::FindInScenes("Splash");
    auto* fx = splash->GetComponent<ParticleEffect>();
    EXPECT_FALSE(fx->isPlaying());
    EXPECT_EQ(fx->bursts.size(), 2u);
    EXPECT_FLOAT_EQ(fx->startLifetime.max, 1.0f);
    EXPECT_EQ(fx->colorOverLifetime.size(), 2u);
    fx->Play();
    runner.RunFrames(1, 0.1);
    // After 0.1 s only the burst at 0 has fired, the next being due at 0.2, and no particle is
    // older than the shortest lifetime of 0.5 s.
    EXPECT_EQ(fx->particleCount(), 40);

    auto* anim = splash->GetComponent<Animator>();
    closes = 0;
    anim->SetInteger("mask", 1);
    runner.RunFrames(1, 0.1);
    EXPECT_TRUE(anim->IsInState("Close"));
    // Must be reset before Close ends, or the condition would still hold in Idle and start Close
    // again.
    anim->SetInteger("mask", 0);
    // Six frames make 0.6 s, enough to pass the state's 0.5 s and take the exit transition.
    runner.RunFrames(6, 0.1);
    EXPECT_TRUE(anim->IsInState("Idle"));
    EXPECT_EQ(closes, 1);
    // Idle has no track for the scale, so the last value written by Close stays.
    EXPECT_FLOAT_EQ(splash->Find("Mask")->localScale.x, 0.0f);
}

TEST_F(RenderLayout, BadInputFailsWithTheLine) {
    struct Case {
        const char* body;
        const char* message;
    };
    // Each message is a fragment to be found in the error text, so the rest of the wording may
    // change freely.
    const Case cases[] = {
        {"<Camera size=\"0\"/>", "size must be above 0"},
        {"<Camera zoom=\"2\"/>", "has no attribute zoom"},
        {"<Camera cullingMask=\"1,40\"/>", "cullingMask"},
        {"<QuadRenderer color=\"red\"/>", "is not a color"},
        {"<QuadRenderer color=\"1,1\"/>", "is not a color"},
        {"<BoxCollider size=\"a,b\"/>", "not a list of numbers"},
        {"<TextMesh anchor=\"Middle\"/>", "anchor"},
        {"<SpriteRenderer sprite=\"no/such/picture\"/>", "no texture"},
        {"<ParticleEffect bursts=\"0-3\"/>", "time:value"},
        {"<ParticleEffect max=\"100000000\"/>", "max must be"},
        {"<Animator><State name=\"A\"/><Transition from=\"A\" to=\"B\" exitTime=\"1\"/></Animator>", "undeclared state \"B\""},
        {"<Animator><State name=\"A\"/><Transition from=\"A\" to=\"A\"><Condition param=\"x\"/></Transition></Animator>",
         "undeclared parameter \"x\""},
        {"<Animator><State name=\"A\"><Track property=\"wobble\" keys=\"0:1\"/></State></Animator>", "unknown property"},
        {"<Animator><State name=\"A\"><Track property=\"pos.x\" keys=\"0;1\"/></State></Animator>", "time:value"},
        {"<Animator><State name=\"A\"><StateBehaviour type=\"Nope\"/></State></Animator>", "unknown state behaviour"},
        {"<Animator><State name=\"A\"/><State name=\"A\"/></Animator>", "declared twice"},
        {"<Animator><State name=\"Any\"/></Animator>", "every state"},
        {"<Animator default=\"Z\"><State name=\"A\"/></Animator>", "default state"},
        {"<Animator><State name=\"A\"/><Transition from=\"A\" to=\"A\"/></Animator>", "needs a <Condition>"},
        {"<Animator><Clip/></Animator>", "not <Clip>"},
    };
    for (const Case& c : cases) {
        std::string xml = std::string("<layout>\n<node name=\"n\">\n") + c.body + "\n</node>\n</layout>";
        try {
            Layout::LoadString(xml, "bad.xml");
            // Reached only when the load did not throw; the loop then goes on to the next case.
            ADD_FAILURE() << "loaded: " << c.body;
        } catch (const LayoutError& e) {
            std::string what = e.what();
            EXPECT_NE(what.find("bad.xml:3"), std::string::npos) << what;
            EXPECT_NE(what.find(c.message), std::string::npos) << what;
        }
    }
    EXPECT_EQ(Node::FindInScenes("n"), nullptr);  // nothing of a failed load is attached
}

TEST(LayoutColors, AcceptedForms) {
    struct Case {
        const char* text;
        // No value means that the text must be refused.
        std::optional<Color> expected;
    };
    // Hex needs six or eight digits, and 0x80 is 128 of 255. A list needs three or four finite
    // numbers; spaces around them are ignored and a missing alpha becomes 1.
    const Case cases[] = {
        {"#ff0000", Color(1, 0, 0, 1)},
        {"#00ff0080", Color(0, 1, 0, 128 / 255.0f)},
        {" 0.5, 0.25 ,1 ", Color(0.5f, 0.25f, 1, 1)},
        {"0,0,0,0", Color(0, 0, 0, 0)},
        {"#fff", std::nullopt},
        {"#gg0000", std::nullopt},
        {"1,2", std::nullopt},
        {"1,2,3,4,5", std::nullopt},
        {"1,,3", std::nullopt},
        {"nan,0,0", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseLayoutColor(c.text), c.expected) << c.text;
}
