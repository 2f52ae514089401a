/*
 * Builds the gallery and keeps it in step with the pictures: it loads the picture lists, makes the
 * tabs and tiles, opens a tapped picture on the board and redraws its tiles after an edit. A
 * tile's name ties this together, being a list name or marker followed by the picture's index;
 * `TileName` writes it, and `CategoryCodeOf` and `IndexOf` read it back. `FirstBuild` has to run
 * before the rest, since it makes the tabs and fills the lists that the other methods look in. The
 * picture being opened is shared with the board through `PixelArt::currentCategory` and
 * `PixelArt::currentImage`.
 */
#include "app/gallery/all_categories_controller.hpp"

#include <algorithm>
#include <charconv>

#include <unicode/locid.h>
#include <unicode/unistr.h>

#include "app/board/pixel_art.hpp"
#include "app/board/pixel_coloring_screen_controller.hpp"
#include "app/data/category_code.hpp"
#include "app/data/settings_keys.hpp"
#include "app/data/utils.hpp"
#include "app/finish/choosing_background_view.hpp"
#include "app/finish/choosing_frame_view.hpp"
#include "app/finish/custimize_controls.hpp"
#include "app/gallery/bonus_content_so.hpp"
#include "app/gallery/constants.hpp"
#include "app/gallery/gallery_tiles.hpp"
#include "app/gallery/my_works_choose_action_dialog.hpp"
#include "app/gallery/order_change_settings_so.hpp"
#include "app/gallery/special_category_controller.hpp"
#include "app/shell/footer_controller.hpp"
#include "app/shell/header_controller.hpp"
#include "app/shell/language.hpp"
#include "app/shell/project_settings.hpp"
#include "app/shell/screen_controler.hpp"
#include "app/shell/xml_parser_controller.hpp"
#include "engine/core/log.hpp"
#include "engine/core/node.hpp"
#include "engine/io/storage_error.hpp"
#include "engine/scene/layout.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"

namespace app {

namespace {

using gallery_tiles::Tap;

// Name prefixes of tiles that belong to no numbered category. `CategoryCodeOf` looks for them
// inside the tile name, so changing one changes how such tiles are both named and found.
constexpr const char* kCustomMarker = "customImage";
constexpr const char* kSpecialMarker = "SpecialEvent";
constexpr const char* kBonusMarker = "BonusContent";
// The single-category layout shows its one list in this many difficulty rows and pages.
constexpr int kDifficultyGroups = 5;
// Regular category whose tiles wear the special event's box frame.
constexpr int kSpecialFrameCategory = 10;

// With no settings object about, the colour comes from a default-made one, so both cases share one
// source for the default.
engine::Color InactiveTitleColor() {
    if (ProjectSettings::projectSettings) return ProjectSettings::projectSettings->InactiveCategoryTitleColor;
    return ProjectSettings{}.InactiveCategoryTitleColor;
}

void Show(engine::Node* n, bool on) {
    if (n) n->SetActive(on);
}

// Null for a negative or too large index, so a layout with fewer rows, panels or titles than
// categories is no error as long as the caller accepts null.
template <class T>
T* At(const std::vector<T*>& v, int i) {
    return i >= 0 && static_cast<std::size_t>(i) < v.size() ? v[static_cast<std::size_t>(i)] : nullptr;
}

// The ICU locale of an interface language, so case mapping follows that language's rules.
const char* LocaleOf(std::string_view member) {
    static constexpr std::pair<std::string_view, const char*> kLocales[] = {
        {"ENGLISH", "en"}, {"FRENCH", "fr"},   {"SPANISH", "es"},   {"RUSSIAN", "ru"},   {"PORTUGUESE", "pt"},
        {"GERMAN", "de"},  {"ARABIC", "ar"},   {"ITALIAN", "it"},   {"THAI", "th"},      {"POLISH", "pl"},
        {"SERBIAN", "sr"}, {"CROATIAN", "hr"}, {"CHINESE", "zh"},   {"BULGARIAN", "bg"}, {"TURKISH", "tr"},
        {"KOREAN", "ko"},  {"JAPANESE", "ja"}, {"VIETNAMESE", "vi"}, {"NORWEGIAN", "nb"}, {"SWEDISH", "sv"},
        {"DANISH", "da"},  {"DUTCH", "nl"},
    };
    for (const auto& [name, locale] : kLocales)
        if (name == member) return locale;
    // A language without an entry gets English case rules.
    return "en";
}

// A heart in three colors on an empty ground: the first category's picture when no list could
// be read, so the gallery and the board still have something to show. It is never saved.
std::shared_ptr<PixelArtPhotoHolder> StandInPicture() {
    // Top row first; a dot is an empty cell and a digit is a palette number, so every digit must
    // be below the size of `colors`.
    static const char* rows[] = {
        "............",  //
        "..11....11..",  //
        ".1221..1221.",  //
        "122221122221",  //
        "122222222221",  //
        "122222222221",  //
        ".1222222221.",  //
        "..12222221..",  //
        "...122221...",  //
        "....1221....",  //
        ".....11.....",  //
        "000000000000",
    };
    auto r = std::make_shared<PixelArtPhotoHolder>();
    r->width = 12;
    r->height = 12;
    r->colors = {{0.45f, 0.75f, 0.45f, 1.0f}, {0.55f, 0.08f, 0.16f, 1.0f}, {0.93f, 0.27f, 0.38f, 1.0f}};
    r->fields.assign(r->CellCount(), -1);
    r->isColored.assign(r->CellCount(), 0);
    for (int row = 0; row < 12; ++row)
        for (int x = 0; x < 12; ++x) {
            char c = rows[row][x];
            // Cells count from the bottom, so text row 0 goes to cell row 11 and the last line,
            // the ground, to cell row 0.
            if (c != '.') r->fields[PixelArtPhotoHolder::CellIndex(x, 11 - row, 12)] = static_cast<std::int16_t>(c - '0');
        }
    return r;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Names and offsets

int AllCategoriesController::CategoryCodeOf(std::string_view name, const std::vector<std::string>& names,
                                            bool singleLayout, int previous) {
    // `previous` comes back when the name holds neither a marker nor a list name, so an unknown
    // name leaves the category as it was.
    int code = previous;
    bool marked = true;
    if (name.find(kCustomMarker) != std::string_view::npos)
        code = CategoryCode::CUSTOM_PHOTOS;
    else if (name.find(kSpecialMarker) != std::string_view::npos)
        code = CategoryCode::SPECIAL_EVENT;
    else if (name.find(kBonusMarker) != std::string_view::npos)
        code = CategoryCode::BONUS_CONTENT;
    else
        marked = false;
    // The single layout has one list, so every unmarked name means category 0, whatever difficulty
    // row the tile sits in.
    if (singleLayout) return marked ? code : 0;
    // The loop does not stop at a hit, so the last matching name wins: with the names "Cat" and
    // "Cats", the tile "Cats12" gives 1. A match also replaces a marker's code. Empty names are
    // passed over because an empty string is found in every name.
    for (std::size_t i = 0; i < names.size(); ++i)
        if (!names[i].empty() && name.find(names[i]) != std::string_view::npos) code = static_cast<int>(i);
    return code;
}

std::optional<int> AllCategoriesController::IndexOf(std::string_view name) {
    // Takes the first run of digits, so "Cats12" gives 12. List names must hold no digits of their
    // own, or those would be read as the index.
    auto first = std::find_if(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (first == name.end()) return std::nullopt;
    auto last = std::find_if(first, name.end(), [](char c) { return c < '0' || c > '9'; });
    int value = 0;
    auto r = std::from_chars(&*first, &*first + (last - first), value);
    // A number too large for an int ends here and counts as no index.
    if (r.ec != std::errc{}) return std::nullopt;
    return value;
}

float AllCategoriesController::TabStripOffset(int category, bool specialEvent) {
    // One tab is 320 units wide; the special tab shifts the category tabs by one.
    if (specialEvent) return std::clamp(-309.0f - 320.0f * static_cast<float>(category), -2752.0f, 0.0f);
    return std::clamp(11.0f - 320.0f * static_cast<float>(category), -2354.0f, 0.0f);
}

float AllCategoriesController::TabStripOffsetFor(float previousTabLeft, float contentWidth, float viewportWidth) {
    // The strip may move left only until its right end meets the viewport's. A strip narrower than
    // the viewport gives 0 here, which pins it in place and keeps the clamp's lower bound from
    // passing its upper one.
    const float farthest = std::min(0.0f, viewportWidth - contentWidth);
    // The earlier tab's left edge is put 35 units into the viewport. With that edge at 355, a
    // strip of 2000 and a viewport of 1080, the offset is -320, well within the limit of -920.
    return std::clamp(35.0f - previousTabLeft, farthest, 0.0f);
}

// Case mapping goes through ICU because it depends on the language and can change the length: a
// Turkish "i" becomes a dotted capital, and a German sharp s becomes "SS". A byte-wise upper case
// would handle neither.
std::string AllCategoriesController::TabLabel(const std::string& text) {
    icu::UnicodeString u = icu::UnicodeString::fromUTF8(text);
    u.toUpper(icu::Locale(LocaleOf(Language::SELECTED_LANGUAGE)));
    std::string out;
    u.toUTF8String(out);
    return out;
}

// ---------------------------------------------------------------------------------------------
// Lists

Utils& AllCategoriesController::Storage() const {
    // The controller's own storage comes first, then the shared one, then a fallback made on first
    // use and kept, so callers always get a usable reference.
    if (utils) return *utils;
    if (Utils::utils) return *Utils::utils;
    static Utils fallback;
    return fallback;
}

void AllCategoriesController::LoadLists() {
    Utils& u = Storage();
    // One entry for every list name and every category row, whichever are more. A list that is not
    // loaded stays as an empty entry, so a category code is always the index of its own list.
    multiHolder.assign(std::max(categoryNames.size(), categories.size()), {});
    // The single layout reads just the first list, even when more names are set, because its rows
    // are difficulties of that list and not categories. A negative category count is taken as
    // none.
    const std::size_t lists = isSingleCategoryApp ? std::min<std::size_t>(1, categoryNames.size())
                                                  : std::min(categoryNames.size(), static_cast<std::size_t>(std::max(0, numberOfCategoriesToShow)));
    for (std::size_t i = 0; i < lists; ++i) {
        if (auto list = u.LoadSavedOrBuiltIn(categoryNames[i])) {
            multiHolder[i] = std::move(*list);
        } else {
            // The empty entry stays in place, so the lists after it keep their numbers.
            engine::Log::Warn("category {} has no pictures", categoryNames[i]);
        }
    }
    if (!multiHolder.empty() && multiHolder.front().newHolder.empty()) {
        engine::Log::Warn("no pictures for the first category; showing a stand-in picture");
        multiHolder.front().newHolder.assign(1, StandInPicture());
        multiHolder.front().isStandIn = true;
    }
    // Own and bonus pictures may well not exist yet, so a list that cannot be loaded is taken as
    // an empty one, without a warning.
    customPhotosHolder = u.LoadSavedOrBuiltIn(Utils::CUSTOM_PHOTOS_LIST).value_or(PixelArtPhotoHolderMulti{});
    bonusPhotosHolder = u.LoadSavedOrBuiltIn(Utils::BONUS_CONTENT_LIST).value_or(PixelArtPhotoHolderMulti{});
    if (Constants::specialEventActive && !Constants::specialEventCategoryName.empty())
        specialEventPhotosHolder =
            u.LoadSavedOrBuiltIn(Constants::specialEventCategoryName).value_or(PixelArtPhotoHolderMulti{});
    if (orderChangeSettings) {
        orderChangeSettings->pictureCounts.clear();
        for (const auto& list : multiHolder) orderChangeSettings->pictureCounts.push_back(static_cast<int>(list.newHolder.size()));
    }
}

void AllCategoriesController::SaveCategory(int i) {
    // The index needs both a name to save under and a list to save. Throwing the storage error
    // type lets a caller handle a bad index like a failed write.
    if (i < 0 || static_cast<std::size_t>(i) >= categoryNames.size() || static_cast<std::size_t>(i) >= multiHolder.size())
        throw engine::StorageError("no picture list for category " + std::to_string(i));
    Storage().SaveDataToBYTES(categoryNames[static_cast<std::size_t>(i)], multiHolder[static_cast<std::size_t>(i)]);
}

// The number is ignored: own pictures share one list, which is written whole. The same goes for
// the bonus pictures below.
void AllCategoriesController::SaveCustomCategory(int) { Storage().SaveDataToBYTES(Utils::CUSTOM_PHOTOS_LIST, customPhotosHolder); }

void AllCategoriesController::SaveBonusCategory(int) { Storage().SaveDataToBYTES(Utils::BONUS_CONTENT_LIST, bonusPhotosHolder); }

// The caller gives the name to save under; the contents are whatever event list was loaded last.
void AllCategoriesController::SaveSpecialEventCategory(std::string_view name) {
    Storage().SaveDataToBYTES(name, specialEventPhotosHolder);
}

// ---------------------------------------------------------------------------------------------
// First build

void AllCategoriesController::Start() {
    // Without the layout's `buildOnStart`, the gallery stays unbuilt until `FirstBuild` is called
    // from elsewhere.
    if (buildOnStart) FirstBuild();
}

void AllCategoriesController::ReadLayout(const pugi::xml_node& xml, engine::LayoutContext& ctx) {
    ctx.AllowOnly(xml, {"type", "buildOnStart"});
    buildOnStart = ctx.Bool(xml, "buildOnStart", false);
}

void AllCategoriesController::FirstBuild() {
    if (built_) return;
    // Set before the work, so a call that comes back here during the build returns at once and
    // does not make the tiles twice.
    built_ = true;
    if (ProjectSettings* settings = ProjectSettings::projectSettings) {
        numberOfCategoriesToShow = settings->numberOfCategories;
        isSingleCategoryApp = settings->isSingleCategoryApp;
    }
    // Tabs, titles and lists below index `categoryNames` by category without a check of their own,
    // so the count must not exceed the names.
    if (numberOfCategoriesToShow > static_cast<int>(categoryNames.size())) {
        engine::Log::Warn("{} categories configured but only {} list names; showing those", numberOfCategoriesToShow,
                          categoryNames.size());
        numberOfCategoriesToShow = static_cast<int>(categoryNames.size());
    }
    const int rows = RowCount();
    // Rows the layout has beyond those in use are hidden.
    for (int i = 0; i < static_cast<int>(categories.size()); ++i) Show(categories[static_cast<std::size_t>(i)], i < rows);

    BuildTabBar();

    LoadLists();
    // Follows `LoadLists`, because it takes one entry for each list loaded there.
    generated_.assign(multiHolder.size(), {});
    auto setTitle = [this](int row, int count) {
        // Category titles sit one after another in the text table, so row 2 uses the text number
        // `kTextFirstCategory` + 2. The number in brackets is the configured count, not the length
        // of the loaded list; a row without a configured count shows 0.
        if (engine::Text* t = At(categoriesTitels, row))
            t->text = XmlParserController::ReturnLocalizedText(kTextFirstCategory + row) + " (" + std::to_string(count) + ")";
    };
    auto configuredCount = [](int i) {
        const ProjectSettings* s = ProjectSettings::projectSettings;
        const std::vector<int>& counts = s ? s->numberOfPhotosInCategories : ProjectSettings{}.numberOfPhotosInCategories;
        return i >= 0 && static_cast<std::size_t>(i) < counts.size() ? counts[static_cast<std::size_t>(i)] : 0;
    };
    const int lists = isSingleCategoryApp ? std::min(1, numberOfCategoriesToShow) : numberOfCategoriesToShow;
    for (int i = 0; i < lists; ++i) {
        if (!isSingleCategoryApp) setTitle(i, configuredCount(i));
        const auto& list = multiHolder[static_cast<std::size_t>(i)].newHolder;
        for (int p = 0; p < numberOfImagesToLoaadOnEntry; ++p) {
            // `p` is the place on screen and `j` the picture's index in its list. The tile is
            // named after `j`, so a changed display order never changes which picture a tile
            // opens.
            const int j = orderChangeSettings ? orderChangeSettings->GetIndex(i, p) : p;
            if (j < 0 || static_cast<std::size_t>(j) >= list.size()) {
                engine::Log::Warn("category {} has no picture at position {}", categoryNames[static_cast<std::size_t>(i)], p);
                continue;
            }
            GeneratePhoto(list[static_cast<std::size_t>(j)], i, j);
        }
    }
    // In the single layout the titles belong to difficulty rows, of which there can be more than
    // lists, so they are set apart from the loop above.
    if (isSingleCategoryApp)
        for (int g = 0; g < rows; ++g) setTitle(g, configuredCount(g));

    // The event's own controller is initialized before any tiles are handed to it.
    if (Constants::specialEventActive)
        if (SpecialCategoryController* special = SpecialCategoryController::instance) {
            special->InitializeSpecialEvent();
            InitializeCategoriesContentForSpecialEvent();
        }

    // An empty slot makes no tile but still uses up its number, so `k` stays the picture's index
    // in the saved list.
    for (std::size_t k = 0; k < customPhotosHolder.newHolder.size(); ++k)
        if (customPhotosHolder.newHolder[k]) GenerateCustomPhoto(customPhotosHolder.newHolder[k], static_cast<int>(k));

    std::size_t withoutSetting = 0;
    for (std::size_t a = 0; a < bonusPhotosHolder.newHolder.size(); ++a) {
        if (!bonusPhotosHolder.newHolder[a]) continue;
        // Bonus pictures and their settings are paired by position, so a picture past the end of
        // the settings has no category to go to.
        if (!bonusSettings || a >= bonusSettings->bonusList.size()) {
            ++withoutSetting;
            continue;
        }
        // A picture still locked gets no tile at all.
        if (bonusSettings->bonusList[a].isUnlocked) GenerateBonusPhoto(bonusPhotosHolder.newHolder[a], static_cast<int>(a));
    }
    // One line for all of them: a list longer than its settings is one fault, not many.
    if (withoutSetting > 0)
        engine::Log::Warn("{} bonus pictures have no release setting and are not shown", withoutSetting);

    for (engine::Text* t : seeMoreTexts)
        if (t) t->text = XmlParserController::ReturnLocalizedText(kTextSeeMore);

    // The board's pool of cells is made once, here: room for the initial pool and for the
    // largest picture in the lists, so no later open meets fresh memory.
    if (PixelArt* board = PixelArt::pixelArt) board->ReserveForLists();
}

void AllCategoriesController::InitializeCategoriesContentForSpecialEvent() {
    SpecialCategoryController* special = SpecialCategoryController::instance;
    if (!special || Constants::specialEventCategoryName.empty()) return;
    // Reads the list afresh, replacing what `LoadLists` put there, so this can also be called
    // later without a full build.
    specialEventPhotosHolder = Storage().LoadSavedOrBuiltIn(Constants::specialEventCategoryName).value_or(PixelArtPhotoHolderMulti{});
    const auto& list = specialEventPhotosHolder.newHolder;
    for (int k = 0; k < numberOfImagesToLoaadOnEntry && static_cast<std::size_t>(k) < list.size(); ++k)
        special->GeneratePhotoSpecialEvent(list[static_cast<std::size_t>(k)], k);
}

int AllCategoriesController::RowCount() const {
    // The single layout shows at most five rows, and no more than there are list names, because
    // `BuildTabBar` takes a name for each row.
    return isSingleCategoryApp ? std::min(kDifficultyGroups, static_cast<int>(categoryNames.size())) : numberOfCategoriesToShow;
}

// A group is a category in the usual layout and a difficulty in the single one, so callers go
// through `GroupOf` before asking for a row or page. Both give null for a group the layout has no
// holder for.
engine::Node* AllCategoriesController::Row(int group) const { return At(contentHoldsersForGalery, group); }
engine::Node* AllCategoriesController::Page(int group) const { return At(imagesHolderSingleCategory, group); }

// ---------------------------------------------------------------------------------------------
// Tabs

engine::Node* AllCategoriesController::MakeTab(const std::string& label, const std::string& name, bool active) {
    // Relies on the template's shape: child 0 is the mark shown under an active tab and child 1
    // holds the label. Without a template or a holder there is no tab, and the callers keep the
    // null.
    if (!tabTemplate || !categotyTitleHolder) return nullptr;
    engine::Node* tab = engine::Node::Instantiate(*tabTemplate, categotyTitleHolder);
    tab->name = name;
    if (engine::Node* l = tab->GetChild(1))
        if (auto* t = l->GetComponent<engine::Text>()) t->text = TabLabel(label);
    auto* button = tab->GetComponent<engine::Button>();
    if (!button) button = tab->AddComponent<engine::Button>();
    // Drops whatever the copy brought along from the template, so a tap does only what is added
    // below.
    button->onClick.RemoveAllListeners();
    // The event tab carries its list name but must send the marker: `OpenSingleCaregory` knows the
    // event by that alone, and the list name would match no regular category and leave every panel
    // hidden.
    const std::string target = name == Constants::specialEventCategoryName && Constants::specialEventActive &&
                                       !Constants::specialEventCategoryName.empty()
                                   ? std::string(kSpecialMarker)
                                   : name;
    // The controller is looked up at the tap, not captured, so a tab that outlives it does nothing
    // instead of reaching a destroyed object.
    button->onClick.AddListener([target] {
        if (AllCategoriesController* g = AllCategoriesController::allCategoriesController) g->OpenSingleCaregory(target);
    });
    MarkTab(tab, active);
    tab->SetActive(true);
    return tab;
}

void AllCategoriesController::MarkTab(engine::Node* tab, bool active) {
    if (!tab) return;
    Show(tab->GetChild(0), active);
    if (engine::Node* l = tab->GetChild(1))
        if (auto* t = l->GetComponent<engine::Text>()) t->color = active ? activeCategoryTitleColor : InactiveTitleColor();
}

void AllCategoriesController::BuildTabBar() {
    Show(specialEventAllCatPanel, Constants::specialEventActive);
    if (Constants::specialEventActive && specialCategoryIcon && Constants::specialCategoryIconSprite)
        specialCategoryIcon->sprite = Constants::specialCategoryIconSprite;

    // The order of these calls is the order in the bar: all, then the event, then the categories.
    // `StripOffsetBefore` depends on it when it looks for the tab ahead of another.
    allTab_ = MakeTab(XmlParserController::ReturnLocalizedText(kTextAll), "All", false);
    if (Constants::specialEventActive) {
        engine::Node* tab = MakeTab(XmlParserController::ReturnLocalizedText(Constants::specialEventXmlIndex),
                                    Constants::specialEventCategoryName, false);
        if (SpecialCategoryController* special = SpecialCategoryController::instance) special->specialCategoryTitle = tab;
    }
    regularCategoriesTitles.clear();
    const int tabs = RowCount();
    // A tab that could not be made is stored as null, so the position in this list is still the
    // category number.
    for (int i = 0; i < tabs; ++i)
        regularCategoriesTitles.push_back(MakeTab(XmlParserController::ReturnLocalizedText(kTextFirstCategory + i),
                                                  categoryNames[static_cast<std::size_t>(i)], false));
    ActivatedCategoryAll();
}

// Marks the tab for all categories but clears no other; whoever switches from another tab has to
// unmark that one.
void AllCategoriesController::ActivatedCategoryAll() {
    if (HeaderController* header = HeaderController::headerController) Show(header->backButton, false);
    MarkTab(allTab_, true);
}

float AllCategoriesController::StripOffsetBefore(engine::Node* tab, float fallback) const {
    auto* content = engine::RectTransform::Of(titlesContent);
    auto* viewport = titlesContent ? engine::RectTransform::Of(titlesContent->parent()) : nullptr;
    // The caller's fixed offset is used when a needed node is absent or, further down, when the
    // strip has no width yet because it has not been laid out.
    if (!content || !viewport || !tab || !categotyTitleHolder) return fallback;
    // The tab before this one in the bar, whose left edge the strip lines up.
    engine::Node* previous = nullptr;
    for (const auto& child : categotyTitleHolder->children()) {
        if (child.get() == tab) break;
        // Hidden tabs and tabs about to be destroyed take no visible place, so they do not count
        // as the one before.
        if (child->activeSelf() && !child->isPendingDestroy()) previous = child.get();
    }
    // The first visible tab has none before it and lines up on itself.
    auto* rt = engine::RectTransform::Of(previous ? previous : tab);
    if (!rt || content->rect().width <= 0.0f) return fallback;
    // The anchored position is that of the pivot, so the pivot's share of the width is taken off:
    // at x = 480, pivot 0.5 and width 320, the left edge is at 320.
    const float left = rt->anchoredPosition().x - rt->pivot().x * rt->rect().width;
    return TabStripOffsetFor(left, content->rect().width, viewport->rect().width);
}

void AllCategoriesController::SetStripOffset(float x) {
    // Only x changes, so the strip keeps the height the layout gave it.
    if (auto* rt = engine::RectTransform::Of(titlesContent)) rt->SetAnchoredPosition({x, rt->anchoredPosition().y});
}

void AllCategoriesController::OpenAllCategories() {
    Show(panelAllCategories, true);
    ActivatedCategoryAll();
}

// Takes one of three kinds of name: "All", the event marker or an exact list name. Each path sets
// the footer, the strip and every regular panel and tab, so it works from whichever tab was open
// before. A name that matches nothing leaves all regular panels hidden and no tab marked.
void AllCategoriesController::OpenSingleCaregory(const std::string& name) {
    FooterController* footer = FooterController::footerController;
    SpecialCategoryController* special = SpecialCategoryController::instance;
    const int tabs = static_cast<int>(regularCategoriesTitles.size());
    if (name == "All") {
        if (footer) footer->SetActiveState(0);
        SetStripOffset(0.0f);
        for (int i = 0; i < tabs; ++i) {
            Show(At(categoriesPanels, i), false);
            MarkTab(regularCategoriesTitles[static_cast<std::size_t>(i)], false);
        }
        if (Constants::specialEventActive && special) special->DeactivateSpecialEventCategory();
        OpenAllCategories();
        return;
    }
    if (name == kSpecialMarker) {
        if (footer) footer->SetActiveState(3);
        MarkTab(allTab_, false);
        // The event tab is second in the bar, so it is in view with the strip at its start.
        SetStripOffset(0.0f);
        if (special) special->ActivateSpecialEventCategory();
        if (HeaderController* header = HeaderController::headerController) Show(header->backButton, false);
        for (int i = 0; i < tabs; ++i) {
            Show(At(categoriesPanels, i), false);
            MarkTab(regularCategoriesTitles[static_cast<std::size_t>(i)], false);
        }
        return;
    }
    if (footer) footer->SetActiveState(3);
    MarkTab(allTab_, false);
    if (Constants::specialEventActive && special) special->DeactivateSpecialEventCategory();
    for (int i = 0; i < tabs; ++i) {
        engine::Node* tab = regularCategoriesTitles[static_cast<std::size_t>(i)];
        // The whole name must match here, unlike in `CategoryCodeOf`, which finds a list name
        // inside a longer tile name.
        if (static_cast<std::size_t>(i) < categoryNames.size() && name == categoryNames[static_cast<std::size_t>(i)]) {
            // The measured place of the tabs is preferred; the offset worked out from fixed tab
            // widths serves only until the bar can be measured.
            SetStripOffset(StripOffsetBefore(tab, TabStripOffset(i, Constants::specialEventActive)));
            Show(At(categoriesPanels, i), true);
            MarkTab(tab, true);
            if (HeaderController* header = HeaderController::headerController) Show(header->backButton, false);
        } else {
            Show(At(categoriesPanels, i), false);
            MarkTab(tab, false);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Showing the gallery and opening a picture

engine::Node* AllCategoriesController::HeaderDivider() const {
    if (LineDividerForHeader) return LineDividerForHeader;
    // Without a divider of its own the header's bottom rule gives way, so the tab bar continues
    // the header's block. Reached through the slot, which is clear once the header is gone.
    HeaderController* header = HeaderController::headerController;
    return header && header->background ? header->background->node() : nullptr;
}

// The header, footer and finishing panels are shared with other screens, so their state is set
// again each time the gallery appears. Each is reached through its slot and may be absent.
void AllCategoriesController::OnEnable() {
    if (FooterController* footer = FooterController::footerController) footer->SetActiveState(0);
    Show(HeaderDivider(), false);
    if (HeaderController* header = HeaderController::headerController) {
        Show(header->backButton, false);
        Show(header->burgerButton, true);
    }
    if (CustimizeControls* c = CustimizeControls::custimizeControls) c->Activate(false);
    if (ChoosingFrameView* v = ChoosingFrameView::choosingFrameView) Show(v->node(), false);
    if (ChoosingBackgroundView* v = ChoosingBackgroundView::choosingBackgroundView) Show(v->node(), false);
}

void AllCategoriesController::OnDisable() {
    // Gives the header its divider back, undoing `OnEnable`. The back button is left alone, since
    // opening a picture switches it on itself.
    Show(HeaderDivider(), true);
    if (HeaderController* header = HeaderController::headerController) Show(header->burgerButton, false);
}

void AllCategoriesController::SetCurrentCategoryId(const std::string& name) {
    PixelArt::currentCategory = CategoryCodeOf(name, categoryNames, isSingleCategoryApp, PixelArt::currentCategory);
}

void AllCategoriesController::OpenStartColoring(const std::string& name) {
    const std::optional<int> index = IndexOf(name);
    // Every check comes before the first change of state, so an ignored tap leaves the current
    // picture and screen as they were.
    if (!index) {
        engine::Log::Warn("tile name '{}' holds no picture index; ignored", name);
        return;
    }
    // Kept in a local until the record is known to exist; writing it straight to the board's
    // category would leave that pointing at no picture.
    const int code = CategoryCodeOf(name, categoryNames, isSingleCategoryApp, PixelArt::currentCategory);
    if (!RecordAt(code, *index)) {
        engine::Log::Warn("tile '{}' names no picture (code {}, index {}); ignored", name, code, *index);
        return;
    }
    nameOfCurrentPhoto = name;
    if (CustimizeControls* c = CustimizeControls::custimizeControls) c->Activate(false);
    if (PixelArt* board = PixelArt::pixelArt) Show(board->continueButtonOnFinieshedColoring, false);
    // Both halves of the picture's address are set before the coloring screen is activated, so
    // anything that runs on activation finds the new picture.
    PixelArt::currentCategory = code;
    PixelArt::currentImage = *index;
    // Must come before the coloring screen is activated, or it would switch that screen off again.
    if (ScreenControler* screens = ScreenControler::screenController) screens->DeactivateAllScreens();
    if (PixelColoringScreenController* coloring = PixelColoringScreenController::pixelColoringScreenController)
        coloring->ActivateScreen(true);
    // Follows the screen change, because the gallery hides this button whenever it is enabled.
    if (HeaderController* header = HeaderController::headerController) Show(header->backButton, true);
    // The action dialog keeps its own copy of the pair, which has to follow the board's.
    MyWorksChooseActionDialog::currentCategory = code;
    MyWorksChooseActionDialog::currentPhoto = *index;
}

std::string AllCategoriesController::OpenPictureByCode(int code, int index) {
    // An empty result means the picture was opened; otherwise the text says which one is absent,
    // and nothing has changed.
    if (!RecordAt(code, index))
        return "no picture at category " + std::to_string(code) + ", index " + std::to_string(index);
    // The code is turned back into a tile name so that this goes through exactly the steps of a
    // tap. Own picture 4, for instance, becomes "customImage4".
    const std::string i = std::to_string(index);
    if (code == CategoryCode::CUSTOM_PHOTOS)
        OpenStartColoring(kCustomMarker + i);
    else if (code == CategoryCode::BONUS_CONTENT)
        OpenStartColoring(kBonusMarker + i);
    else if (code == CategoryCode::SPECIAL_EVENT)
        OpenStartColoring(kSpecialMarker + i);
    else
        OpenStartColoring(TileName(code, index));
    return {};
}

// ---------------------------------------------------------------------------------------------
// Tile operations, regular pictures

bool AllCategoriesController::IsGenerated(int category, int index) const {
    // Any index outside the table simply counts as not built, so callers need no bounds check.
    if (category < 0 || static_cast<std::size_t>(category) >= generated_.size() || index < 0) return false;
    const auto& g = generated_[static_cast<std::size_t>(category)];
    return static_cast<std::size_t>(index) < g.size() && g[static_cast<std::size_t>(index)];
}

void AllCategoriesController::MarkGenerated(int category, int index) {
    if (category < 0 || index < 0) return;
    // The table grows to fit: marking category 2, index 7 makes room for at least three categories
    // and eight pictures in the third, with the new entries unset. Negative numbers were turned
    // away above, as the casts would make them huge.
    if (static_cast<std::size_t>(category) >= generated_.size()) generated_.resize(static_cast<std::size_t>(category) + 1);
    auto& g = generated_[static_cast<std::size_t>(category)];
    if (static_cast<std::size_t>(index) >= g.size()) g.resize(static_cast<std::size_t>(index) + 1, false);
    g[static_cast<std::size_t>(index)] = true;
}

int AllCategoriesController::GroupOf(int category, int index, const PixelArtPhotoHolder* record) {
    if (!isSingleCategoryApp) return category;
    // The difficulty needs a pass over all the cells, so it is worked out once for each picture
    // and then remembered. This also keeps a picture in the same group, where its tiles can be
    // found again.
    if (auto it = myDictionary.find(index); it != myDictionary.end()) return it->second;
    // Without a record group 0 is only a guess, so it is not remembered and a later call with the
    // record can still work it out.
    if (!record) return 0;
    const auto thumbCells = [&] {
        std::size_t n = 0;
        for (std::size_t c = 0; c < record->fields.size() && c < record->CellCount(); ++c)
            if (record->fields[c] >= 0) ++n;
        return static_cast<int>(n);
    }();
    const int minutes = PhotoTileController::EstimatedMinutes(record->width, static_cast<int>(record->colors.size()), thumbCells);
    const int group = PhotoTileController::DifficultyGroup(minutes);
    myDictionary[index] = group;
    return group;
}

std::string AllCategoriesController::TileName(int category, int index) const {
    // In the single layout every category number leads to the one list. With the names "Cats" and
    // "Cars", category 1 and index 7 give "Cars7". A number with no list name gives the index
    // alone.
    const std::size_t list = isSingleCategoryApp ? 0 : static_cast<std::size_t>(category);
    return (list < categoryNames.size() ? categoryNames[list] : std::string()) + std::to_string(index);
}

void AllCategoriesController::GeneratePhoto(const std::shared_ptr<PixelArtPhotoHolder>& record, int i, int j) {
    if (!record) {
        engine::Log::Warn("category {} has an empty slot {}; no tile", i, j);
        return;
    }
    const std::string name = TileName(i, j);
    const int g = GroupOf(i, j, record.get());
    // The page is searched, not the row, because every picture built here is given a page tile
    // while the row takes only a few.
    if (gallery_tiles::Find(Page(g), name)) return;  // built already
    const auto thumb = PhotoTileController::MakeThumbnail(*record);
    const bool frame = i == kSpecialFrameCategory;
    // The row is a short preview of unfinished pictures: one is added while it has three tiles or
    // fewer, so this stops at four. The rest are found on the page.
    if (!record->isFinished && gallery_tiles::Count(Row(g)) <= 3)
        gallery_tiles::Make(tileTemplate, Row(g), name, Tap::OpenColoring, *record, thumb, frame);
    gallery_tiles::Make(pageTileTemplate, Page(g), name, Tap::OpenColoring, *record, thumb, frame, record->isFinished);
    // A started picture also has a tile among the user's works. It has the same name, but a tap on
    // it offers actions instead of opening the picture at once.
    if (record->isStarted) gallery_tiles::Make(pageTileTemplate, myWorkHolder, name, Tap::MyWorksActions, *record, thumb, frame);
    MarkGenerated(i, j);
}

void AllCategoriesController::RefreshMyWorksTile(const std::string& name, const PixelArtPhotoHolder& record,
                                                 const PhotoTileController::Thumbnail& thumb, bool keep) {
    gallery_tiles::RefreshMyWorks(pageTileTemplate, myWorkHolder, name, record, thumb, keep);
}

void AllCategoriesController::RefreshPhoto(const std::shared_ptr<PixelArtPhotoHolder>& record, int i, int j) {
    if (i < 0 || static_cast<std::size_t>(i) >= categoryNames.size()) return;
    // The time of the edit is noted even when there is no record to draw, so it comes before that
    // check.
    SettingsKeys::SetTimeNow(SettingsKeys::TimeOfEditRegular(categoryNames[static_cast<std::size_t>(i)], j));
    if (!record) return;
    const std::string name = TileName(i, j);
    const auto thumb = PhotoTileController::MakeThumbnail(*record);
    const int g = GroupOf(i, j, record.get());
    // The place in display order, from which the single layout goes on looking for a picture to
    // fill the gap.
    const int p = orderChangeSettings ? orderChangeSettings->GetIndexInverse(i, j) : j;
    if (engine::Node* tile = gallery_tiles::Find(Row(g), name)) {
        gallery_tiles::Update(tile, *record, thumb);
        if (record->isFinished) {
            // A finished picture gives up its place in the row, and the next unfinished one takes
            // it.
            gallery_tiles::Remove(tile);
            FindNextPhotoForShowingInGallery(g, p);
        }
    }
    if (engine::Node* tile = gallery_tiles::Find(Page(g), name)) {
        gallery_tiles::Update(tile, *record, thumb);
        // The page tile is hidden, not removed, unlike the row tile above.
        if (record->isFinished) tile->SetActive(false);
    }
    RefreshMyWorksTile(name, *record, thumb, record->isStarted);
}

void AllCategoriesController::FindNextPhotoForShowingInGallery(int group, int position) {
    engine::Node* row = Row(group);
    if (!row) return;
    const int category = isSingleCategoryApp ? 0 : group;
    if (category < 0 || static_cast<std::size_t>(category) >= multiHolder.size()) return;
    const auto& list = multiHolder[static_cast<std::size_t>(category)].newHolder;
    const int n = static_cast<int>(list.size());
    // The usual layout searches its list from the start, while the single one goes on from behind
    // the finished picture. Say picture 0 of five is finished and the row shows 1, 2 and 3: the
    // usual search passes 0 as finished, the others as already shown, and adds 4.
    for (int q = isSingleCategoryApp ? position + 1 : 0; q < n; ++q) {
        const int j = orderChangeSettings ? orderChangeSettings->GetIndex(category, q) : q;
        if (j < 0 || j >= n || !list[static_cast<std::size_t>(j)]) continue;
        const PixelArtPhotoHolder& record = *list[static_cast<std::size_t>(j)];
        if (record.isFinished) continue;
        // One list feeds all the difficulty rows, so only a picture of the same difficulty may
        // fill the gap.
        if (isSingleCategoryApp && GroupOf(category, j, &record) != group) continue;
        const std::string name = TileName(category, j);
        if (gallery_tiles::Find(row, name)) continue;
        gallery_tiles::Make(tileTemplate, row, name, Tap::OpenColoring, record, PhotoTileController::MakeThumbnail(record),
                            group == kSpecialFrameCategory);
        // One gap takes one tile. If the loop ends without finding a picture, the row just becomes
        // shorter.
        return;
    }
}

// ---------------------------------------------------------------------------------------------
// Bonus and own pictures

const BonusContentSO::BonusContentSettings* AllCategoriesController::BonusSetting(int k) const {
    // The result points into the settings list, so it must not be kept across a change to that
    // list. Null means the slot has no setting.
    if (!bonusSettings || k < 0 || static_cast<std::size_t>(k) >= bonusSettings->bonusList.size()) return nullptr;
    return &bonusSettings->bonusList[static_cast<std::size_t>(k)];
}

void AllCategoriesController::GenerateBonusPhoto(const std::shared_ptr<PixelArtPhotoHolder>& record, int k) {
    const auto* setting = BonusSetting(k);
    if (!record || !setting) {
        engine::Log::Warn("bonus slot {} has {}; no tile", k, record ? "no release setting" : "no picture");
        return;
    }
    const int c = setting->categoryIndex;
    const std::string name = kBonusMarker + std::to_string(k);
    const auto thumb = PhotoTileController::MakeThumbnail(*record);
    // The mark goes only on a picture whose release is active and which the user has not begun.
    const bool isNew = setting->isActive && !record->isStarted;
    // A finished picture is given no row, so it takes no place in the preview and pushes nothing
    // out.
    engine::Node* row = record->isFinished ? nullptr : Row(c);
    if (engine::Node* tile = gallery_tiles::Make(tileTemplate, row, name, Tap::OpenColoring, *record, thumb, false)) {
        tile->SetAsFirstSibling();
        gallery_tiles::SetNew(tile, isNew);
        // The row keeps its length: its last entry goes (in an empty row, the new tile itself).
        for (int i = row->childCount() - 1; i >= 0; --i)
            if (engine::Node* last = row->GetChild(i); !last->isPendingDestroy()) {
                gallery_tiles::Remove(last);
                break;
            }
    }
    if (engine::Node* tile = gallery_tiles::Make(pageTileTemplate, Page(c), name, Tap::OpenColoring, *record, thumb, false,
                                                 record->isFinished))
        gallery_tiles::SetNew(tile, isNew);
    if (record->isStarted) gallery_tiles::Make(pageTileTemplate, myWorkHolder, name, Tap::MyWorksActions, *record, thumb, false);
}

void AllCategoriesController::RefreshBonusPhoto(const std::shared_ptr<PixelArtPhotoHolder>& record, int k) {
    SettingsKeys::SetTimeNow(SettingsKeys::TimeOfEditBonus(k));
    if (!record) return;
    const std::string name = kBonusMarker + std::to_string(k);
    const auto thumb = PhotoTileController::MakeThumbnail(*record);
    // Comes before the setting is looked up, since this tile needs no category and should follow
    // even when the setting is absent.
    RefreshMyWorksTile(name, *record, thumb, true);
    const auto* setting = BonusSetting(k);
    if (!setting) {
        engine::Log::Warn("bonus slot {} has no release setting; only its My Works tile follows", k);
        return;
    }
    for (engine::Node* holder : {Row(setting->categoryIndex), Page(setting->categoryIndex)})
        if (engine::Node* tile = gallery_tiles::Find(holder, name)) {
            gallery_tiles::Update(tile, *record, thumb);
            // An edited picture is no longer new, whatever its setting says.
            gallery_tiles::SetNew(tile, false);
        }
}

void AllCategoriesController::GenerateCustomPhoto(const std::shared_ptr<PixelArtPhotoHolder>& record, int k) {
    if (!record) return;
    // Own pictures belong to no category, so this is their only tile; they have no row or page.
    engine::Node* tile = gallery_tiles::Make(pageTileTemplate, myWorkHolder, kCustomMarker + std::to_string(k), Tap::MyWorksActions,
                                             *record, PhotoTileController::MakeThumbnail(*record), false);
    // A picture made from a photo carries the camera mark.
    if (engine::Node* mark = tile ? tile->Find("PhotoMark") : nullptr) mark->SetActive(true);
}

void AllCategoriesController::RefreshCustomPhoto(const std::shared_ptr<PixelArtPhotoHolder>& record, int k) {
    // Noted ahead of the record check, as for regular and bonus pictures.
    SettingsKeys::SetTimeNow(SettingsKeys::TimeOfEditCustom(k));
    if (!record) return;
    // The last argument is always true here, unlike for regular pictures, where it depends on the
    // picture being started: an own picture has its tile among the user's works from the first
    // build, started or not.
    RefreshMyWorksTile(kCustomMarker + std::to_string(k), *record, PhotoTileController::MakeThumbnail(*record), true);
}

}  // namespace app
