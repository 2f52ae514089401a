/*
 * Runs the credits screen: fills in references left unset, makes one button per licence in use and
 * shows texts in a single reused viewer panel. Awake has to resolve the references before Start
 * binds clicks to them and reads the credit list. A licence button goes through ShowLicence, which
 * picks the text, to ShowDocument, which fills and opens the viewer. Whether a licence is open is
 * asked of the viewer's node, so there is no flag to keep in step.
 */
#include "app/shell/credits_controller.hpp"

#include <string>

#include "app/shell/credits_cont.hpp"
#include "app/shell/dialog_controller.hpp"
#include "app/shell/screen_controler.hpp"
#include "app/shell/shell_parts.hpp"
#include "app/shell/xml_parser_controller.hpp"
#include "engine/core/node.hpp"
#include "engine/ui/scroll_rect.hpp"

namespace app {

namespace {
constexpr int kTextCredits = 30;
constexpr int kTextCloseLicence = 27;
}  // namespace

// Only `screen` is copied; a new field that a copy must keep has to be listed here too.
CreditsController::CreditsController(const CreditsController& other)
    : engine::BehaviourT<CreditsController>(other), engine::InstanceSlot<CreditsController>(other), screen(other.screen) {}

void CreditsController::Awake() {
    engine::Node* self = ScreenNode();
    if (!creditsText) creditsText = FindText(self, "creditsText");
    if (!backButton) backButton = FindButton(self, "backButton");
    if (!credits) credits = self ? self->GetComponentInChildren<CreditsCont>(true) : nullptr;
    // Has to come before the title and body, which are searched for inside the viewer.
    if (!licenceViewer) licenceViewer = FindNode(self, "LicenceViewer");
    if (!licenceTitle) licenceTitle = FindText(licenceViewer, "Title");
    if (!licenceBody) licenceBody = FindText(licenceViewer, "Body");
}

void CreditsController::Start() {
    BindClick(backButton, [this] { BackButtonClicked(); });
    BindClick(FindButton(licenceViewer, "CloseButton"), [this] {
        PlayClick();
        ShowNode(licenceViewer, false);
    });
    if (engine::Text* close = FindText(licenceViewer, "CloseLabel")) close->text = XmlParserController::ReturnLocalizedText(kTextCloseLicence);
    if (!credits || !licenceButtonTemplate || !licenceButtonsParent) return;
    for (const std::string& name : credits->Licences()) {
        engine::Node* b = engine::Node::Instantiate(*licenceButtonTemplate, licenceButtonsParent);
        b->name = "Licence " + name;
        b->SetActive(true);
        if (engine::Text* label = FindText(b, "Label")) label->text = name;
        // `name` is captured by value: the loop's reference points into a temporary list that is
        // gone by the time of a click.
        BindClick(b->GetComponent<engine::Button>(), [this, name] {
            PlayClick();
            ShowLicence(name);
        });
    }
}

void CreditsController::OnEnable() {
    if (creditsText) creditsText->text = XmlParserController::ReturnLocalizedText(kTextCredits);
}

void CreditsController::ActivateScreen(bool show) {
    if (show && DialogController::dialogController) DialogController::dialogController->DeactivateAllDialogs();
    // Leaving closes the viewer too, so the screen does not reopen on an old licence.
    if (!show) ShowNode(licenceViewer, false);
    if (engine::Node* n = ScreenNode()) n->SetActive(show);
}

void CreditsController::BackButtonClicked() {
    // One press undoes one level: with a licence open the screen itself stays, and the next press
    // hides it.
    if (licenceShown()) {
        ShowNode(licenceViewer, false);
    } else if (engine::Node* n = ScreenNode()) {
        n->SetActive(false);
    }
    PlayClick();
}

bool CreditsController::licenceShown() const { return IsShowing(licenceViewer); }

void CreditsController::ShowLicence(const std::string& licenceName) {
    if (!licenceViewer) return;
    std::string text = CreditsCont::LicenceText(licenceName);
    // Empty means the name had a character LicenceText refuses or no file was found. The loop runs
    // to the end, so the last entry with this licence supplies the URL.
    if (text.empty()) {
        // No text shipped for it: the licence's own page says it all.
        for (int i = 0; credits && i < credits->count(); ++i)
            if (credits->GetLicence(i) == licenceName) text = credits->GetLicenceURL(i);
    }
    ShowDocument(licenceName, text);
}

void CreditsController::ShowDocument(const std::string& title, const std::string& body) {
    if (!licenceViewer) return;
    if (licenceTitle) licenceTitle->text = title;
    if (licenceBody) licenceBody->text = body;
    // The viewer is reused, so without this a new text would open where the previous one was
    // scrolled to; 1 is the top.
    if (auto* scroll = licenceViewer->GetComponentInChildren<engine::ScrollRect>(true)) scroll->SetVerticalNormalizedPosition(1.0f);
    licenceViewer->SetActive(true);
}

}  // namespace app
