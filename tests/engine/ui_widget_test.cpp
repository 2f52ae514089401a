/*
 * Drives toggles, a slider, a text input and a dropdown with simulated taps, drags and key
 * presses, then checks the widget's state and what its listener reported. Each test builds its
 * nodes with the fixture's Box, adds the widget component, and registers a listener that appends
 * to a local list. That list shows the order and number of reports, which the final state alone
 * would hide. Taps are checked at once, while typed text and key presses get one frame to take
 * effect first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/dropdown.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/toggle.hpp"
#include "ui_fixture.hpp"

using namespace engine;
using uitest::CanvasFixture;

using Widgets = CanvasFixture;

TEST_F(Widgets, TogglesInAGroupKeepOneOn) {
    Node* row = Box("Row", {0, 0, 600, 100}, nullptr, false);
    auto* group = row->AddComponent<ToggleGroup>();
    std::vector<Toggle*> t;
    std::vector<std::string> log;
    for (int i = 0; i < 3; ++i) {
        // The toggles lie side by side at x 0, 200 and 400, so a tap at x 50 hits the first and
        // one at 450 the third.
        Node* n = Box("T" + std::to_string(i), {200.0f * static_cast<float>(i), 0, 200, 100}, row);
        Node* mark = Box("Checkmark", {50, 25, 100, 50}, n);
        // The mark lies on top of its toggle, so it is kept out of pointer hit tests.
        mark->GetComponent<Image>()->raycastTarget = false;
        t.push_back(n->AddComponent<Toggle>());
        t.back()->SetGroup(group);
        // i is captured by value because it changes with the loop; the log is shared, so it
        // records the order across toggles.
        t.back()->onValueChanged.AddListener([&log, i](bool on) { log.push_back(std::to_string(i) + (on ? "+" : "-")); });
    }
    runner.Tap(50, 50);
    EXPECT_TRUE(t[0]->isOn());
    EXPECT_TRUE(t[0]->graphic()->enabled());
    EXPECT_FALSE(t[1]->graphic()->enabled());
    runner.Tap(450, 50);
    // The toggle being replaced reports off before the new one reports on.
    EXPECT_EQ(log, (std::vector<std::string>{"0+", "0-", "2+"}));
    runner.Tap(450, 50);  // the last one on cannot be switched off
    EXPECT_TRUE(t[2]->isOn());
    group->allowSwitchOff = true;
    runner.Tap(450, 50);
    EXPECT_FALSE(group->AnyTogglesOn());

    // A copy of the whole row makes a group of its own.
    Node* copy = Node::Instantiate(*row, canvas);
    auto* t0 = copy->GetChild(0)->GetComponent<Toggle>();
    EXPECT_EQ(t0->group(), copy->GetComponent<ToggleGroup>());
    EXPECT_EQ(t0->graphic(), copy->GetChild(0)->GetChild(0)->GetComponent<Image>());
    // All the original toggles are off by now; turning on the copy's first one must not reach back
    // to them.
    t0->SetIsOn(true);
    EXPECT_FALSE(t[0]->isOn());
}

TEST_F(Widgets, SliderFollowsThePointerWithinItsRange) {
    Node* s = Box("Slider", {100, 100, 400, 40});
    Node* area = Box("Handle Slide Area", {0, 0, 400, 40}, s, false);
    RectTransform::Of(area)->Stretch();
    Node* handle = Box("Handle", {0, 0, 40, 40}, area);
    auto* slider = s->AddComponent<Slider>();
    slider->minValue = 1;
    slider->maxValue = 9;
    slider->wholeNumbers = true;
    std::vector<float> seen;
    slider->onValueChanged.AddListener([&](float v) { seen.push_back(v); });

    // The slider spans x 100 to 500, so 300 is the fraction 0.5, and 1 + 0.5 * (9 - 1) = 5.
    runner.Tap(300, 120);  // halfway: jumps to 5
    EXPECT_FLOAT_EQ(slider->value(), 5);
    EXPECT_FLOAT_EQ(RectTransform::Of(handle)->anchorMin().x, 0.5f);
    // Dragging past the end stops at the maximum; every change is reported once.
    Drag(300, 120, 900, 120);
    EXPECT_FLOAT_EQ(slider->value(), 9);
    EXPECT_EQ(seen.front(), 5);
    EXPECT_EQ(seen.back(), 9);
    // Pointer positions that round to the same whole number must not be reported again.
    for (std::size_t i = 1; i < seen.size(); ++i) EXPECT_NE(seen[i], seen[i - 1]);

    slider->SetValue(3.4f);
    EXPECT_FLOAT_EQ(slider->value(), 3);
    slider->maxValue = 2;  // a narrower range keeps the value inside it
    EXPECT_FLOAT_EQ(slider->value(), 2);
    slider->interactable = false;
    // Near the left end this would pick 1 if the slider still took input, so a value of 2 shows
    // the tap was ignored.
    runner.Tap(110, 120);
    EXPECT_FLOAT_EQ(slider->value(), 2);
}

TEST_F(Widgets, InputFieldEditsTypedTextWithinItsRules) {
    Node* f = Box("Name", {100, 100, 400, 60});
    Node* label = Box("Text", {0, 0, 400, 60}, f, false);
    auto* text = label->AddComponent<Text>();
    Node* hint = Box("Placeholder", {0, 0, 400, 60}, f, false);
    hint->AddComponent<Text>()->text = "Your name";
    auto* field = f->AddComponent<InputField>();
    field->characterLimit = 5;
    std::vector<std::string> ended;
    field->onEndEdit.AddListener([&](const std::string& s) { ended.push_back(s); });

    runner.Tap(200, 130);
    ASSERT_TRUE(field->isFocused());
    EXPECT_EQ(InputField::focused(), field);
    runner.TypeText("h\xC3\xA9<b>llo!");  // the limit counts characters, not bytes
    runner.RunFrames(1);
    // h, é, <, b and > are five characters in six bytes; the rest of the typed text is dropped.
    EXPECT_EQ(field->text(), "h\xC3\xA9<b>");
    EXPECT_EQ(text->text.get(), "h\xC3\xA9<b>");
    EXPECT_FALSE(text->supportRichText);  // typed markup is shown, not applied
    EXPECT_FALSE(hint->GetComponent<Text>()->enabled());

    runner.KeyDown(KeyCode::Backspace);
    runner.RunFrames(1);
    runner.KeyUp(KeyCode::Backspace);
    EXPECT_EQ(field->text(), "h\xC3\xA9<b");
    runner.KeyDown(KeyCode::Return);
    runner.RunFrames(1);
    runner.KeyUp(KeyCode::Return);
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ended, std::vector<std::string>{"h\xC3\xA9<b"});

    // Escape gives back the text from before the edit; a press elsewhere just ends it.
    runner.Tap(200, 130);
    // The field holds four characters, so one more still fits the limit of five.
    runner.TypeText("x");
    runner.RunFrames(1);
    runner.PressBack();
    runner.RunFrames(1);
    EXPECT_EQ(field->text(), "h\xC3\xA9<b");
    runner.Tap(200, 130);
    runner.TypeText("z");
    runner.RunFrames(1);
    runner.Tap(900, 900);
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(field->text(), "h\xC3\xA9<bz");

    field->contentType = InputField::ContentType::IntegerNumber;
    field->SetText("-12a3");
    // The letter is dropped, while the leading minus and the digits stay.
    EXPECT_EQ(field->text(), "-123");
}

TEST_F(Widgets, DropdownListChoosesAndClosesOnAPressOutside) {
    Node* d = Box("Language", {100, 1000, 400, 80});
    Node* caption = Box("Label", {0, 0, 400, 80}, d, false);
    caption->AddComponent<Text>();
    auto* dd = d->AddComponent<Dropdown>();
    dd->AddOptions({"English", "Deutsch", "Magyar"});
    std::vector<int> chosen;
    dd->onValueChanged.AddListener([&](int v) { chosen.push_back(v); });
    runner.RunFrames(1);
    EXPECT_EQ(caption->GetComponent<Text>()->text.get(), "English");

    runner.Tap(300, 1040);
    ASSERT_TRUE(dd->isExpanded());
    // Items hang below the control, one control height each.
    Rect second = RectTransform::Of(dd->list()->Find("Viewport/Content/Item 1"))->screenRect();
    // Item 0 fills y 920 to 1000, right under the control, so the top of item 1 is at 920.
    EXPECT_NEAR(second.yMax(), 1000 - 80, 0.01);
    runner.Tap(300, second.center().y);
    EXPECT_FALSE(dd->isExpanded());
    // Showing the first option as the caption was not reported as a choice; the tap is the only
    // entry.
    EXPECT_EQ(chosen, std::vector<int>{1});
    EXPECT_EQ(caption->GetComponent<Text>()->text.get(), "Deutsch");

    runner.Tap(300, 1040);
    ASSERT_TRUE(dd->isExpanded());
    runner.Tap(900, 200);  // outside the list: closes without a choice
    EXPECT_FALSE(dd->isExpanded());
    EXPECT_EQ(chosen, std::vector<int>{1});
    // The list counts as closed right after the tap, but its node is looked for only after a frame
    // has run.
    runner.RunFrames(1);
    EXPECT_EQ(canvas->Find("Dropdown List"), nullptr);
}
