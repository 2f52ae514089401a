/*
 * Runs a dialog asking for a rating: its parts are found by name, its texts are filled in on each
 * enable, and both buttons end by closing the dialogs through DialogController. The rate button
 * also hands over to CommunicationController and turns off the side menu's rate item. Other
 * controllers are reached through their instance slots and skipped when absent.
 */
#include "app/shell/rate_us_dialog.hpp"

#include "app/services/communication_controller.hpp"
#include "app/shell/dialog_controller.hpp"
#include "app/shell/language.hpp"
#include "app/shell/shell_parts.hpp"
#include "app/shell/side_menu_controller.hpp"
#include "app/shell/xml_parser_controller.hpp"

namespace app {

namespace {
constexpr int kTextHeader = 32;
constexpr int kTextBody = 35;
}  // namespace

void RateUsDialog::Awake() {
    if (!RateUs) RateUs = FindButton(node(), "RateUs");
    if (!CloseDialog) CloseDialog = FindButton(node(), "CloseDialog");
    if (!RateText) RateText = FindText(node(), "RateText");
    if (!headerText) headerText = FindText(node(), "headerText");
}

void RateUsDialog::Start() {
    BindClick(RateUs, [this] { RateUsClicked(); });
    BindClick(CloseDialog, [this] { CloseClicked(); });
}

void RateUsDialog::OnEnable() {
    // Fetched on every enable, not once in Start, so a language change between two showings
    // reaches both texts.
    if (RateText) RateText->text = Language::AppNameReplacer(XmlParserController::ReturnLocalizedText(kTextBody));
    if (headerText) headerText->text = Language::AppNameReplacer(XmlParserController::ReturnLocalizedText(kTextHeader));
    if (CommunicationController::communicationController)
        CommunicationController::communicationController->LogEventToAnalytics(rateDialogShownEvent);
}

void RateUsDialog::Activate(bool show) {
    if (node()) node()->SetActive(show);
}

void RateUsDialog::RateUsClicked() {
    PlayClick();
    if (CommunicationController* bridge = CommunicationController::communicationController) {
        bridge->RateApp();
        bridge->LogEventToAnalytics(rateDialogClickedEvent);
    }
    if (DialogController::dialogController) DialogController::dialogController->DeactivateAllDialogs();
    // An existing drawer has to hide its item as well as store the choice. With no drawer only the
    // 0 is stored, and SideMenuController::OnEnable reads it later.
    if (SideMenuController::sideMenuController) {
        SideMenuController::sideMenuController->EnableRateButton(false);
    } else {
        SideMenuController::StoreRateButton(false);
    }
}

void RateUsDialog::CloseClicked() {
    PlayClick();
    if (DialogController::dialogController) DialogController::dialogController->DeactivateAllDialogs();
}

}  // namespace app
