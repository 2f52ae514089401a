/*
 * Loads the batch tool's window from its layout and joins three controllers to the widgets they
 * read and drive. Views are assigned first for each controller, then its widgets get listeners
 * that call back into it through plain pointers. Once the wiring is done, the opening state is set
 * and the root is switched on. The lookup helpers throw on a missing node or widget, so a layout
 * that has drifted from the code fails during loading.
 */
#include "app/scenes/batch_tool_scene.hpp"

#include <string>

#include "app/photo/converted_image_controller.hpp"
#include "app/photo/converted_photos_screen_controller.hpp"
#include "app/photo/mutual_controller.hpp"
#include "app/photo/slider_value_text.hpp"
#include "app/photo/start_screen_controller.hpp"
#include "engine/core/node.hpp"
#include "engine/io/resources.hpp"
#include "engine/render/render_layout.hpp"
#include "engine/scene/layout.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/dropdown.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/toggle.hpp"
#include "engine/ui/ui_layout.hpp"

namespace app {

namespace {

// Puts the missing path in the error. A null `from` is treated like a missing node, so the caller
// need not test it first.
engine::Node* Require(engine::Node* from, const std::string& path) {
    engine::Node* n = from ? from->Find(path) : nullptr;
    if (!n) throw engine::LayoutError("batch tool: no node " + path);
    return n;
}

// A node that exists without the wanted component gets its own message, which separates a wrong
// path from a wrong widget.
template <class T>
T* Part(engine::Node* from, const std::string& path) {
    T* part = Require(from, path)->GetComponent<T>();
    if (!part) throw engine::LayoutError("batch tool: " + path + " lacks its widget");
    return part;
}

// Goes through Part, so a missing button stops the load and does not leave a dead control. The
// listener is added to those already there, so wiring the same button twice would call it twice.
template <class F>
void OnClick(engine::Node* from, const std::string& path, F&& fn) {
    Part<engine::Button>(from, path)->onClick.AddListener(std::forward<F>(fn));
}

}  // namespace

void RegisterBatchToolBehaviours() {
    // The static flag makes the body run once per program, so each load can call this without
    // registering the names again.
    static const bool done = [] {
        engine::RegisterRenderLayout();
        engine::RegisterUiLayoutElements();
        engine::LayoutRegistry::RegisterBehaviour<MutualController>("MutualController");
        engine::LayoutRegistry::RegisterBehaviour<StartScreenController>("StartScreenController");
        engine::LayoutRegistry::RegisterBehaviour<ConvertedPhotosScreenController>("ConvertedPhotosScreenController");
        engine::LayoutRegistry::RegisterBehaviour<ConvertedImageController>("ConvertedImageController");
        engine::LayoutRegistry::RegisterBehaviour<SliderValueText>("SliderValueText");
        return true;
    }();
    (void)done;
}

BatchToolParts LoadBatchTool(engine::Node* parent) {
    RegisterBatchToolBehaviours();
    engine::LayoutResult layout = engine::Layout::Load(engine::Resources::Root() / "layouts" / "batch_tool.xml", parent);
    BatchToolParts parts;
    parts.root = layout.root(0);
    // The name is checked as well as the pointer, because a different first node would make the
    // lookups below fail with misleading messages.
    if (!parts.root || parts.root->name != "BatchTool")
        throw engine::LayoutError("batch tool: the layout's first node is not BatchTool");
    engine::Node* root = parts.root;
    // The three controllers share the root node; they are tested together before the first one is
    // dereferenced.
    parts.mutual = root->GetComponent<MutualController>();
    parts.input = root->GetComponent<StartScreenController>();
    parts.results = root->GetComponent<ConvertedPhotosScreenController>();
    if (!parts.mutual || !parts.input || !parts.results)
        throw engine::LayoutError("batch tool: a controller is missing on BatchTool");
    engine::Node* canvas = Require(root, "Canvas");

    MutualController& mutual = *parts.mutual;
    // Position in this list is the screen number: 0 input, 1 results, 2 saved. The tab images
    // below follow the same order, so a change to one list needs the same change in the other.
    mutual.screens = {Require(canvas, "InputScreen"), Require(canvas, "ResultsScreen"), Require(canvas, "SavedScreen")};
    mutual.buttons = {Part<engine::Image>(canvas, "Header/Tabs/Tab0"), Part<engine::Image>(canvas, "Header/Tabs/Tab1"),
                      Part<engine::Image>(canvas, "Header/Tabs/Tab2")};
    mutual.savedHolder = Require(canvas, "SavedScreen/Card/Previews/Viewport/Content");
    // Templates are asked for from the layout result by name, not found by path in the node tree.
    mutual.graySlotTemplate = layout.Template("GraySlot");
    mutual.savedSummary = Part<engine::Text>(canvas, "SavedScreen/Card/Summary");

    StartScreenController& input = *parts.input;
    engine::Node* card = Require(canvas, "InputScreen/Card");
    input.panelImage = {Part<engine::Image>(card, "FilesPanel"), Part<engine::Image>(card, "DifficultiesPanel"),
                        Part<engine::Image>(card, "OutputPanel")};
    input.filesField = Part<engine::Text>(card, "FilesPanel/Field");
    input.outputFolderField = Part<engine::Text>(card, "OutputPanel/Field");
    input.convertButtonImage = Part<engine::Image>(card, "ConvertButton");
    input.statusText = Part<engine::Text>(card, "Status");
    input.loadingPanel = Require(canvas, "LoadingPanel");
    input.progressFill = Part<engine::Image>(canvas, "LoadingPanel/Card/Track/Fill");
    input.progressText = Part<engine::Text>(canvas, "LoadingPanel/Card/Progress");
    input.resultsHolder = Require(canvas, "ResultsScreen/Results/Viewport/Content");
    input.resultSlotTemplate = layout.Template("ResultSlot");
    // Unlike Require, the template lookups above do not throw here by themselves, so both results
    // are tested in one place.
    if (!mutual.graySlotTemplate || !input.resultSlotTemplate) throw engine::LayoutError("batch tool: a template is missing");

    StartScreenController* in = &input;
    auto* slider = Part<engine::Slider>(card, "SizeSlider");
    // The starting value is copied by hand, since the listener added next has not been called for
    // it. The cast drops fractions: 12.7 would become 12.
    input.gridSizeSliderValue = static_cast<int>(slider->value());
    slider->onValueChanged.AddListener([in](float v) { in->SliderValueChanged(v); });
    Require(card, "SizeSlider/Value")->GetComponent<SliderValueText>()->slider = slider;
    // Each checkbox has its own handler, so the number in the path has to match the number in the
    // method name.
    Part<engine::Toggle>(card, "DifficultiesPanel/Check0")->onValueChanged.AddListener([in](bool on) { in->CheckmarkChanged0(on); });
    Part<engine::Toggle>(card, "DifficultiesPanel/Check1")->onValueChanged.AddListener([in](bool on) { in->CheckmarkChanged1(on); });
    Part<engine::Toggle>(card, "DifficultiesPanel/Check2")->onValueChanged.AddListener([in](bool on) { in->CheckmarkChanged2(on); });
    Part<engine::Toggle>(card, "DifficultiesPanel/Check3")->onValueChanged.AddListener([in](bool on) { in->CheckmarkChanged3(on); });
    OnClick(card, "BrowseFilesButton", [in] { in->BrowseForFilesSelected(); });
    OnClick(card, "BrowseFolderButton", [in] { in->BrowseForOutputFolderClicked(); });
    OnClick(card, "ConvertButton", [in] { in->ConvertButtonClicked(); });

    ConvertedPhotosScreenController& results = *parts.results;
    engine::Node* bar = Require(canvas, "ResultsScreen/Bar");
    // This node carries two components: the image used here and the input field whose text is
    // bound below.
    results.panelImage0 = Part<engine::Image>(bar, "NamePanel");
    results.newFileGroup = Require(bar, "NewFileGroup");
    results.overwriteGroup = Require(bar, "OverwriteGroup");
    results.statusText = Part<engine::Text>(canvas, "ResultsScreen/Status");
    // The closures capture this pointer by value; capturing the local reference by reference would
    // leave them tied to this function's scope.
    ConvertedPhotosScreenController* out = &results;
    Part<engine::InputField>(bar, "NamePanel")->onValueChanged.AddListener([out](const std::string& t) { out->JSONNameChanged(t); });
    Part<engine::Dropdown>(bar, "Mode")->onValueChanged.AddListener([out](int v) { out->DropDownChanged(v); });
    OnClick(bar, "SaveButton", [out] { out->SaveButtonClicked(); });
    OnClick(bar, "BackButton", [out] { out->BackButtonClicked(); });

    MutualController* m = &mutual;
    OnClick(canvas, "SavedScreen/Card/StartOverButton", [m] { m->StartOver(); });
    OnClick(canvas, "SavedScreen/Card/GoBackButton", [m] { m->GoBack(); });

    // Sent through the same method as a real choice of files, with an empty list, so the opening
    // state needs no code of its own.
    input.FilesSelected({});  // empty fields show their hints
    // Follows the empty selection, so the button is judged against that state.
    input.CheckConvertButton();
    mutual.ChangeScreen(0);
    // Activation comes last, so nothing it sets off can meet a controller that is only partly
    // wired.
    root->SetActive(true);
    return parts;
}

// Uses the default null parent, which makes the window a root of the scene being built. The
// returned parts are not needed, as the listeners hold their own pointers.
void BuildBatchToolScene(engine::SceneBuild&) { LoadBatchTool(); }

}  // namespace app
