/*
 * Fills one row of the credits with its texts and keeps the two links until a button asks for
 * them. The setters look up the row's labels themselves, so a row can be filled before it has
 * woken.
 */
#include "app/shell/one_credit.hpp"

#include "app/services/communication_controller.hpp"
#include "app/shell/shell_parts.hpp"

namespace app {

namespace {

void Open(const std::string& url) {
    // An entry without a link still clicks, but opens nothing.
    if (url.empty()) return;
    if (CommunicationController::communicationController) CommunicationController::communicationController->OpenLink(url);
}

}  // namespace

void OneCredit::FindParts() {
    // Fields already set are skipped, which makes repeated calls harmless.
    if (!nameOfPhoto) nameOfPhoto = FindText(node(), "nameOfPhoto");
    if (!nameOfAuthor) nameOfAuthor = FindText(node(), "nameOfAuthor");
    if (!nameOfLicence) nameOfLicence = FindText(node(), "nameOfLicence");
    if (!changesNote) changesNote = FindText(node(), "changesNote");
}

void OneCredit::Awake() { FindParts(); }

void OneCredit::Start() {
    BindClick(FindButton(node(), "AuthorButton"), [this] { AuthorClicked(); });
    BindClick(FindButton(node(), "LicenceButton"), [this] { LicenceClicked(); });
}

void OneCredit::InitializeCredit(const std::string& photoName, const std::string& authorName, const std::string& authorLink,
                                 const std::string& licenceName, const std::string& licenceLink) {
    FindParts();
    if (nameOfPhoto) nameOfPhoto->text = photoName;
    if (nameOfAuthor) nameOfAuthor->text = authorName;
    if (nameOfLicence) nameOfLicence->text = licenceName;
    // The click handlers read these members when pressed, so refilling a row changes its links
    // without binding again.
    authorURL = authorLink;
    licenceURL = licenceLink;
}

// "cropped" is shown as "Changes: cropped"; an empty string blanks the label, so no earlier note
// remains.
void OneCredit::SetChanges(const std::string& changes) {
    FindParts();
    if (!changesNote) return;
    // The note is data of the build, in English like the names and licences beside it.
    changesNote->text = changes.empty() ? std::string() : "Changes: " + changes;
}

void OneCredit::AuthorClicked() {
    PlayClick();
    Open(authorURL);
}

void OneCredit::LicenceClicked() {
    PlayClick();
    Open(licenceURL);
}

}  // namespace app
