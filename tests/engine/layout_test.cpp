/*
 * Loads XML layouts from strings and data files and checks the node trees, callbacks and error
 * texts that come out. The fixture registers two component elements, Tag and Probe, while Speedy
 * is registered as a behaviour by a macro at namespace scope. Probe writes its callbacks to a
 * shared journal, which SetUp clears and the tests read through probe::Take. Bad input surfaces as
 * LayoutError, caught directly or turned into text by ErrorOf.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/scene/layout.hpp"
#include "platform/headless/headless_runner.hpp"
#include "probe.hpp"

using engine::Layout;
using engine::LayoutContext;
using engine::LayoutError;
using engine::Node;

namespace {

const std::string kData = std::string(PIXELART_SOURCE_DIR) + "/tests/engine/data/";

class Tag : public engine::ComponentT<Tag> {
public:
    std::string text;
};

class Speedy : public engine::BehaviourT<Speedy> {
public:
    float speed = 1.0f;
    // Holds whether the node had a parent when Awake ran; the template test reads it on the
    // instantiated copy.
    bool childrenPresentAtAwake = false;
    void ReadLayout(const pugi::xml_node& xml, LayoutContext& ctx) {
        // The list has to include type because the behaviour element carries it beside speed.
        ctx.AllowOnly(xml, {"type", "speed"});
        // The current value is passed as the fallback, so a layout without speed keeps 1.
        speed = ctx.Float(xml, "speed", speed);
    }

protected:
    void Awake() override { childrenPresentAtAwake = node()->parent() != nullptr; }
};

REGISTER_BEHAVIOUR(Speedy);

class Layouts : public ::testing::Test {
protected:
    // GoogleTest runs this once before the first test of the suite, so the registrations also
    // serve the tests that follow.
    static void SetUpTestSuite() {
        engine::LayoutRegistry::RegisterComponent("Tag", [](Node& n, const pugi::xml_node& x, LayoutContext& ctx) {
            ctx.AllowOnly(x, {"text"});
            n.AddComponent<Tag>()->text = ctx.RequireString(x, "text");
        });
        engine::LayoutRegistry::RegisterComponent("Probe", [](Node& n, const pugi::xml_node& x, LayoutContext& ctx) {
            n.AddComponent<probe::Probe>(ctx.String(x, "tag", "p"));
        });
    }
    void SetUp() override { probe::Journal().clear(); }
    platform::HeadlessRunner runner;
};

// Returns the message of a failed load. A load that succeeds gives "no error", which contains none
// of the expected texts, so the table test fails on it.
std::string ErrorOf(std::string_view xml) {
    try {
        Layout::LoadString(xml, "test.xml");
    } catch (const LayoutError& e) {
        return e.what();
    }
    return "no error";
}

}  // namespace

TEST_F(Layouts, FileWithIncludeTemplateAndBehaviours) {
    auto res = Layout::Load(kData + "screen.xml");
    ASSERT_EQ(res.roots.size(), 2u);
    Node* screen = res.root();
    EXPECT_EQ(screen->name, "Screen");
    EXPECT_FLOAT_EQ(screen->localScale.y, 2.0f);
    EXPECT_FLOAT_EQ(screen->localEulerAngles.z, 45.0f);
    Node* card = screen->Find("Card");
    ASSERT_NE(card, nullptr) << "the include put its nodes here";
    EXPECT_FLOAT_EQ(card->localPosition.y, 2.0f);
    EXPECT_EQ(card->GetComponent<Tag>()->text, "card");
    EXPECT_NE(screen->Find("Card/Title"), nullptr);
    Node* hidden = screen->Find("Hidden");
    EXPECT_FALSE(hidden->activeSelf());
    EXPECT_FLOAT_EQ(hidden->GetComponent<Speedy>()->speed, 2.5f);

    Node* row = res.Template("Row");
    ASSERT_NE(row, nullptr);
    EXPECT_FALSE(row->activeSelf());
    // The template is inactive and the copy starts the same way, so Awake waits for SetActive,
    // when the copy already hangs under screen.
    Node* copy = Node::Instantiate(*row, screen);
    copy->SetActive(true);
    EXPECT_TRUE(copy->GetComponent<Speedy>()->childrenPresentAtAwake);
    EXPECT_FLOAT_EQ(copy->localPosition.y, -100.0f);
}

TEST_F(Layouts, BehavioursWakeOnlyOnceTheWholeTreeIsBuilt) {
    auto* parent = Node::Create("parent");
    Layout::LoadString(R"(<layout>
        <node name="a"><Probe tag="a"/><node name="b"><Probe tag="b"/></node></node>
    </layout>)", "t.xml", parent);
    // The journal pairs Awake with OnEnable node by node, parent a before its child b.
    EXPECT_EQ(probe::Take(), "a:Awake a:OnEnable b:Awake b:OnEnable");
    EXPECT_NE(parent->Find("a/b"), nullptr);
}

TEST_F(Layouts, ErrorsNameFileLineAndProblem) {
    struct Case {
        const char* xml;
        const char* expected;
    };
    // The expected texts are fragments searched for in the message. Lines count from 1: Gizmo
    // stands after two line breaks, hence test.xml:3.
    const Case cases[] = {
        {"<layout>\n<node name=\"a\">\n  <Gizmo/>\n</node></layout>", "test.xml:3: unknown element <Gizmo>"},
        {"<layout>\n<node pos=\"1,x\"/></layout>", "test.xml:2: attribute pos: \"1,x\" is not a list of numbers"},
        {"<layout><node scale=\"1,2,3,4\"/></layout>", "test.xml:1: attribute scale: \"1,2,3,4\" needs 1 to 3 numbers"},
        {"<layout><node active=\"yes\"/></layout>", "is not true or false"},
        {"<layout><node colour=\"red\"/></layout>", "<node> has no attribute colour"},
        {"<layout><node><behaviour type=\"Nope\"/></node></layout>", "unknown behaviour type \"Nope\""},
        {"<layout><node><behaviour type=\"Speedy\" speed=\"fast\"/></node></layout>", "attribute speed"},
        {"<layout><node><Tag/></node></layout>", "<Tag> needs the attribute text"},
        {"<layout><template/></layout>", "<template> needs the attribute name"},
        {"<layout><template name=\"t\"/><template name=\"t\"/></layout>", "template named \"t\" already exists"},
        {"<layout><Tag text=\"x\"/></layout>", "cannot stand at the top"},
        {"<screen/>", "starts with <layout>"},
        {"<layout>\n\n<node></layout>", "test.xml:3:"},
        {"<layout><include file=\"missing.xml\"/></layout>", "cannot read layout file"},
    };
    for (const auto& c : cases) EXPECT_NE(ErrorOf(c.xml).find(c.expected), std::string::npos) << ErrorOf(c.xml);
}

TEST_F(Layouts, FailedLoadAttachesNothing) {
    auto* parent = Node::Create("parent");
    // The first node is valid and carries a Probe; the error comes only in the second. The empty
    // journal shows that the first one was never woken, and the parent stays without children.
    EXPECT_THROW(Layout::LoadString("<layout><node name=\"ok\"><Probe/></node><node><Bad/></node></layout>",
                                    "t.xml", parent),
                 LayoutError);
    EXPECT_EQ(parent->childCount(), 0);
    EXPECT_EQ(probe::Take(), "");
}

TEST_F(Layouts, IncludeCycleIsAnError) {
    try {
        Layout::Load(kData + "cycle_a.xml");
        FAIL() << "expected an include cycle error";
    } catch (const LayoutError& e) {
        EXPECT_NE(std::string(e.what()).find("include cycle"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("cycle_b.xml:2"), std::string::npos) << e.what();
    }
}
