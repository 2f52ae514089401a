/*
 * Compares the credits screen with the shipped data it is built from, and follows links from a
 * press to the program that opens them. The CreditsTest cases open the screen through the side
 * menu and read the same JSON resources as their yardstick. Further tests feed broken data
 * straight to CreditsCont and try the link rule on its own, in the desktop's opener and through
 * the app's controller. The last one times a toast on the runner's clock.
 */
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <thread>

#include "app/services/web_link.hpp"
#include "app/shell/credits_cont.hpp"
#include "app/shell/credits_controller.hpp"
#include "app/shell/one_credit.hpp"
#include "app/shell/toast_controller.hpp"
#include "app/shell/xml_parser_controller.hpp"
#include "engine/core/log.hpp"
#include "engine/io/resources.hpp"
#include "engine/core/screen.hpp"
#include "engine/ui/keyboard_focus.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "engine/ui/selectable.hpp"
#include "engine/ui/text.hpp"
#include "platform/desktop/desktop_device_library.hpp"
#include "tests/shell/shell_fixture.hpp"

namespace app::test {
namespace {

class CreditsTest : public ShellTest {
protected:
    CreditsCont& List() { return *CreditsController::creditsController->credits; }
    // The 0.3 s lets the screen finish opening. A failed assertion here leaves only this helper,
    // so the calling test goes on.
    void Open() {
        OpenDrawer();
        Press("SideMenu/Panel/Inner/Items/CreditsButton");
        runner->RunSeconds(0.3);
        ASSERT_TRUE(Showing("Credits"));
    }
};

TEST_F(CreditsTest, OneRowPerShippedCreditInOrderAndTheRowsFollowTheScroll) {
    auto text = engine::Resources::LoadText("attribution.json");
    ASSERT_TRUE(text) << "the build ships the attribution data";
    nlohmann::json doc = nlohmann::json::parse(*text);
    // The decoration art's credits follow the pictures'.
    auto decor = engine::Resources::LoadText("Decor/credits.json");
    ASSERT_TRUE(decor) << "the build ships the decoration credits";
    // Appending fixes the expected order, because the list is compared index by index. If the
    // pictures had 10 entries and the decorations 3, the decorations would be 10 to 12 and the
    // photos would start at 13.
    for (const auto& e : nlohmann::json::parse(*decor)) doc.push_back(e);
    // Then the sample photos'.
    auto photos = engine::Resources::LoadText("Photos/credits.json");
    ASSERT_TRUE(photos) << "the sample photos' credits are shipped";
    for (const auto& e : nlohmann::json::parse(*photos)) doc.push_back(e);
    Open();
    CreditsCont& list = List();
    ASSERT_EQ(list.count(), static_cast<int>(doc.size()));
    for (int i = 0; i < list.count(); ++i) {
        const auto& e = doc[static_cast<std::size_t>(i)];
        ASSERT_EQ(list.GetPictureName(i), e["name"].get<std::string>()) << i;
        ASSERT_EQ(list.GetAuthorName(i), e["author"].get<std::string>()) << i;
        ASSERT_EQ(list.GetAuthorURL(i), e["authorUrl"].get<std::string>()) << i;
        ASSERT_EQ(list.GetLicence(i), e["licence"].get<std::string>()) << i;
        ASSERT_EQ(list.GetLicenceURL(i), e["licenceUrl"].get<std::string>()) << i;
        // The CC BY licences ask to be told what was changed in the art; our own art has nothing to tell.
        const std::string licence = e["licence"].get<std::string>();
        if (licence.starts_with("CC BY")) ASSERT_FALSE(list.GetChanges(i).empty()) << i;
        if (licence == "CC0 1.0") ASSERT_EQ(list.GetChanges(i), "") << i;
    }
    EXPECT_EQ(View("Credits/creditsText")->GetComponent<engine::Text>()->text.get(), XmlParserController::ReturnLocalizedText(30));

    // Only the rows that fit are made; each shows the entry at its place.
    auto shown = [&] {
        // A row is not tied to one credit: `entry` says which one it shows at present, so each
        // visible row is checked against the list at that index.
        std::vector<int> entries;
        for (OneCredit* row : list.rows())
            if (row->node()->activeSelf()) {
                EXPECT_EQ(row->nameOfPhoto->text.get(), list.GetPictureName(row->entry));
                EXPECT_EQ(row->nameOfAuthor->text.get(), list.GetAuthorName(row->entry));
                EXPECT_EQ(row->authorURL, list.GetAuthorURL(row->entry));
                EXPECT_EQ(row->licenceURL, list.GetLicenceURL(row->entry));
                const std::string changes = list.GetChanges(row->entry);
                EXPECT_EQ(row->changesNote->text.get(), changes.empty() ? "" : "Changes: " + changes);
                entries.push_back(row->entry);
            }
        // Rows need not stand in list order after a scroll. Sorting makes front() the first entry
        // shown and back() the last.
        std::sort(entries.begin(), entries.end());
        return entries;
    };
    // The bound holds however many credits ship, which a list with one row per credit would not
    // manage as it grows.
    EXPECT_LT(list.rows().size(), 20u);
    EXPECT_EQ(shown().front(), 0);
    list.scroll->SetVerticalNormalizedPosition(0.0f);  // the end of the list
    // The rows take up their new entries while frames run, so they are read only after these.
    runner->RunFrames(2);
    EXPECT_EQ(shown().back(), list.count() - 1);

    // An author's row opens the author's page (back at the top, where the first row shows).
    list.scroll->SetVerticalNormalizedPosition(1.0f);
    runner->RunFrames(2);
    Press("Credits/List/Viewport/Content/Credit0/AuthorButton");
    Press("Credits/List/Viewport/Content/Credit0/LicenceButton");
    ASSERT_EQ(library->opened.size(), 2u);
    // rfind with position 0 can match only at the very start, so this tests the beginning of the
    // address.
    EXPECT_EQ(library->opened[0].rfind("http", 0), 0u);
}

TEST_F(CreditsTest, EveryLicenceInUseHasAButtonThatShowsItsText) {
    Open();
    const std::vector<std::string> licences = List().Licences();
    ASSERT_FALSE(licences.empty());
    engine::Node* buttons = View("Credits/Licences");
    // Equal counts rule out a button without a licence, which the loop below would not notice.
    ASSERT_EQ(buttons->childCount(), static_cast<int>(licences.size()));
    for (const std::string& l : licences) {
        SCOPED_TRACE(l);
        const std::string path = "Credits/Licences/Licence " + l;
        // Each button shows whole on the screen and is in the keyboard's walk.
        const std::vector<engine::Selectable*> reachable = engine::KeyboardFocus::Reachable();
        // The button's node carries the licence's name, so the name from Licences() is enough to
        // find it.
        engine::Node* button = View(path.c_str());
        const engine::Rect r = engine::RectTransform::Of(button)->screenRect();
        EXPECT_TRUE(r.x >= 0 && r.x + r.width <= static_cast<float>(engine::Screen::width)) << r.x << " + " << r.width;
        EXPECT_TRUE(std::any_of(reachable.begin(), reachable.end(), [&](engine::Selectable* s) { return s->node() == button; }));
        Press(path.c_str());
        ASSERT_TRUE(Showing("Credits/LicenceViewer"));
        std::string body = View("Credits/LicenceViewer/Card/Text/Viewport/Content/Body")->GetComponent<engine::Text>()->text.get();
        const std::string shipped = CreditsCont::LicenceText(l);
        // Every licence the built-in pictures use ships its text.
        EXPECT_FALSE(shipped.empty());
        // The shipped text when there is one, else the licence's own address.
        if (!shipped.empty())
            EXPECT_EQ(body, shipped);
        else
            EXPECT_EQ(body.rfind("https://", 0), 0u) << body;
        // Back closes the text first, then the screen.
        Back();
        EXPECT_FALSE(Showing("Credits/LicenceViewer"));
        EXPECT_TRUE(Showing("Credits"));
    }
    Back();
    EXPECT_FALSE(Showing("Credits"));
}

TEST(CreditsContTest, BrokenOrPartialAttributionDataGivesWhatCanBeRead) {
    engine::ScopedLogCapture log;
    CreditsCont c;
    // The result is the number of entries taken, so text that cannot be parsed gives 0 and an
    // error in the log.
    EXPECT_EQ(c.LoadAttribution("not json"), 0);
    EXPECT_TRUE(log.Contains("not a list", engine::LogLevel::Error));
    // Of four elements two are kept: the one without a name and the bare 7 are dropped. The kept
    // ones close ranks, so "C" is entry 1, not 3.
    EXPECT_EQ(c.LoadAttribution(R"([{"name":"A","author":"B"},{"author":"no name"},7,{"name":"C","licence":"X","licenceUrl":"https://x.example"}])"), 2);
    EXPECT_EQ(c.GetAuthorName(0), "B");
    // A missing field reads as an empty text and does not cost the entry its place. An index past
    // the end, such as 5 below, reads as empty too.
    EXPECT_EQ(c.GetLicenceURL(0), "");
    EXPECT_EQ(c.GetLicence(1), "X");
    EXPECT_EQ(c.GetPictureName(5), "");
    // A licence name never reaches outside the licences folder.
    EXPECT_EQ(CreditsCont::LicenceText("../../etc/passwd"), "");
    EXPECT_EQ(CreditsCont::LicenceText(".hidden"), "");
}

TEST(WebLinkTest, OnlyHttpAndHttpsAddressesWithAHostAreOpened) {
    struct Case {
        const char* url;
        bool ok;
    };
    // The scheme may be in capitals. Refused are other schemes, an empty host, a user name before
    // the host, blanks and line breaks, and anything placed before the scheme, such as a leading
    // dash that a command could take for an option.
    const Case cases[] = {
        {"https://creativecommons.org/licenses/by/4.0/", true},
        {"http://example.org", true},
        {"HTTPS://Example.org/a?b=c#d", true},
        {"", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"-x https://example.org", false},
        {"https://", false},
        {"https:///path", false},
        {"https://user@evil.example/", false},
        {"https://exa mple.org", false},
        {"https://example.org/\n--option", false},
        {"ftp://example.org", false},
    };
    for (const Case& c : cases) EXPECT_EQ(IsWebLink(c.url), c.ok) << c.url;
    // Well formed but 3014 characters long, so its length alone is the reason for refusal.
    EXPECT_FALSE(IsWebLink("https://e.org/" + std::string(3000, 'a')));
}

TEST(DesktopLinksTest, TheOpenerGetsTheAddressAsOneArgumentAndHeadlessRunsOnlyLog) {
    engine_test::TempDir dir;
    platform::DesktopDeviceLibrary lib;
    const std::string out = (dir / "arg").string();
    // Stands in for the desktop's opener: writes its one argument to a file.
    lib.openerCommand = {"sh", "-c", "printf '%s' \"$1\" > '" + out + "'", "opener"};
    // Full of characters that a shell would act on: a substitution, a semicolon, an ampersand and
    // quotes. The file can match only if the address arrives as "$1" unchanged. The word "opener"
    // in the command fills $0, which makes the appended address the first argument.
    const std::string tricky = "https://example.org/?q=$(touch%20x);rm&b='c'";
    ASSERT_TRUE(lib.OpenUrl(tricky));
    // OpenUrl does not wait for the command to finish, so the file is polled for up to 200 × 10 ms
    // = 2 s.
    for (int i = 0; i < 200 && dir.Read("arg").empty(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(dir.Read("arg"), tricky);

    engine::ScopedLogCapture log;
    EXPECT_FALSE(lib.OpenUrl("file:///etc/passwd"));
    EXPECT_TRUE(log.Contains("only http and https", engine::LogLevel::Warn));
    lib.logLinksOnly = true;
    // A command that fails whenever it is run. OpenUrl still has to report success, since in this
    // mode it only writes the address to the log.
    lib.openerCommand = {"false"};
    EXPECT_TRUE(lib.OpenUrl("https://example.org/x"));
    EXPECT_TRUE(log.Contains("open link https://example.org/x"));
}

TEST_F(ShellTest, RefusedLinksNeverReachTheDevice) {
    engine::ScopedLogCapture log;
    // The refusal is checked twice: in the result, and in the fixture's device library, which
    // lists each address it was asked to open.
    EXPECT_FALSE(CommunicationController::communicationController->OpenLink("javascript:alert(1)"));
    EXPECT_TRUE(library->opened.empty());
}

TEST_F(ShellTest, AToastFadesInStaysAndGoes) {
    ToastController& toast = *ToastController::toastController;
    toast.Show("Saved");
    runner->RunSeconds(0.1);
    ASSERT_TRUE(toast.showing());
    EXPECT_EQ(View("ToastLayer/Toast/Message")->GetComponent<engine::Text>()->text.get(), "Saved");
    // At 0.1 s the fade is still under way, so alpha lies strictly between its ends. At 1.1 s it
    // must be exactly 1.
    const float fadingIn = toast.fade->alpha;
    EXPECT_GT(fadingIn, 0.0f);
    EXPECT_LT(fadingIn, 1.0f);
    runner->RunSeconds(1.0);
    EXPECT_EQ(toast.fade->alpha, 1.0f);
    // Shown 1.1 s after the first message. The checks at 1.9 s and 2.1 s from here place a toast's
    // life between those two. Had the clock not started over, the toast would have been gone about
    // 1 s after this call.
    toast.Show("Copied!");  // a new message starts over
    runner->RunSeconds(1.9);
    EXPECT_TRUE(toast.showing());
    runner->RunSeconds(0.2);
    EXPECT_FALSE(toast.showing());
}

}  // namespace
}  // namespace app::test
