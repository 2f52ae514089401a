#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

#include "app/data/picture_ref.hpp"
#include "app/data/pixel_art_photo_holder_multi.hpp"
#include "app/gallery/bonus_content_so.hpp"
#include "app/gallery/photo_tile_controller.hpp"
#include "engine/core/behaviour.hpp"
#include "engine/core/instance_slot.hpp"
#include "engine/render/color.hpp"

namespace engine {
class Image;
class LayoutContext;
class Node;
class Text;
}  // namespace engine

namespace app {

class Utils;
class OrderChangeSettingsSO;

// The gallery: owns every picture list of the app for the life of the main scene, builds the tab
// bar, the all-categories rows and the category pages, and opens pictures on the board. One
// instance, registered in `allCategoriesController`. It sits on the gallery screen, so its first
// build runs when the gallery first shows.
class AllCategoriesController : public engine::BehaviourT<AllCategoriesController>, public engine::InstanceSlot<AllCategoriesController> {
public:
    static constexpr engine::Instance<AllCategoriesController> allCategoriesController{};

    // Text numbers the gallery shows.
    static constexpr int kTextAll = 1;
    static constexpr int kTextFirstCategory = 2;
    static constexpr int kTextSeeMore = 15;

    Utils* utils = nullptr;  // the process-wide one when null
    OrderChangeSettingsSO* orderChangeSettings = nullptr;
    int numberOfImagesToLoaadOnEntry = 4;
    // Tile name of the picture chosen in My Works.
    std::string nameOfImageForColoring;
    engine::Color activeCategoryTitleColor = engine::Color::white();
    int numberOfCategoriesToShow = 10;
    bool isSingleCategoryApp = false;
    // Tile name of the picture last opened; the board names its analytics after it.
    std::string nameOfCurrentPhoto;
    std::vector<PixelArtPhotoHolderMulti> multiHolder;
    PixelArtPhotoHolderMulti customPhotosHolder;
    PixelArtPhotoHolderMulti bonusPhotosHolder;
    PixelArtPhotoHolderMulti specialEventPhotosHolder;
    engine::Node* titlesContent = nullptr;
    std::vector<engine::Node*> categories;
    std::vector<engine::Text*> categoriesTitels;
    engine::Node* LineDividerForHeader = nullptr;
    std::vector<engine::Text*> seeMoreTexts;
    engine::Node* tileTemplate = nullptr;
    std::vector<engine::Node*> contentHoldsersForGalery;
    engine::Node* panelAllCategories = nullptr;
    engine::Node* tabTemplate = nullptr;
    engine::Node* categotyTitleHolder = nullptr;
    std::vector<std::string> categoryNames;
    engine::Node* pageTileTemplate = nullptr;
    std::vector<engine::Node*> imagesHolderSingleCategory;
    std::vector<engine::Node*> categoriesPanels;
    engine::Node* myWorkHolder = nullptr;
    engine::Node* specialEventAllCatPanel = nullptr;
    engine::Node* specialEventSingleCatPanel = nullptr;
    engine::Image* specialCategoryIcon = nullptr;
    std::vector<engine::Node*> regularCategoriesTitles;
    // Single-category layout: a picture's difficulty group by its index.
    std::map<int, int> myDictionary;
    BonusContentSO* bonusSettings = nullptr;

    AllCategoriesController() = default;
    AllCategoriesController(const AllCategoriesController& other) = default;

    // The first build: pool, tab bar, every list and the first tiles of each category. Runs once,
    // when the controller starts if `buildOnStart` (the gallery screen's controller; one made
    // only to hold lists leaves it off); calling it again does nothing.
    void FirstBuild();
    bool buildOnStart = false;
    // Layout attribute: buildOnStart.
    void ReadLayout(const pugi::xml_node& xml, engine::LayoutContext& ctx);
    bool built() const { return built_; }

    // Reads every list: a regular category and bonus content from the saved copy when one
    // exists, else from the built-in resource; the user's list from its file or empty.
    void LoadLists();

    // Tabs: "All", "SpecialEvent" or a category's list name.
    void OpenSingleCaregory(const std::string& name);
    void OpenAllCategories();
    // Opens the picture whose tile is named `name` on the board. A name without digits, or one
    // that addresses no picture, is logged and changes nothing.
    void OpenStartColoring(const std::string& name);
    // Opens the picture of that category code and index as a tap on its tile does; "" or why not.
    std::string OpenPictureByCode(int code, int index);
    // My Works tiles: chooses the tile's picture for the action dialog and opens it. A name
    // without an index or one addressing no picture (an empty slot) does nothing.
    void OpenChooseActionDialogMyWorks(const std::string& name);
    // A new own picture takes the next slot (slots are never reused), gets its tile, opens on
    // the board and the list is saved.
    void AddCustomHolderToMulti(const std::shared_ptr<PixelArtPhotoHolder>& record);
    // Empties the own picture's slot (the others keep theirs), saves, removes its tile, re-sorts.
    void DeleteCustomPhoto(const std::string& name);
    // Restart: clears the progress and edit time, saves the list, refreshes the tiles and opens
    // the picture. An out-of-range index or an empty slot does nothing.
    void ResetPhoto(int i, int j);
    void ResetBonusPhoto(int k);
    void ResetCustomPhoto(int k);

    // Whole-list writes; the integer arguments of the custom and bonus forms are not used.
    // Storage failures reach the caller as engine::StorageError.
    void SaveCategory(int i);
    void SaveCustomCategory(int index);
    void SaveBonusCategory(int index);
    void SaveSpecialEventCategory(std::string_view name);

    // Tile operations. A null record or a slot without its setting is skipped and logged.
    void GeneratePhoto(const std::shared_ptr<PixelArtPhotoHolder>& record, int category, int index);
    void RefreshPhoto(const std::shared_ptr<PixelArtPhotoHolder>& record, int category, int index);
    void FindNextPhotoForShowingInGallery(int group, int position);
    void GenerateBonusPhoto(const std::shared_ptr<PixelArtPhotoHolder>& record, int index);
    void RefreshBonusPhoto(const std::shared_ptr<PixelArtPhotoHolder>& record, int index);
    void GenerateCustomPhoto(const std::shared_ptr<PixelArtPhotoHolder>& record, int index);
    void RefreshCustomPhoto(const std::shared_ptr<PixelArtPhotoHolder>& record, int index);

    // Loads the running event's list and builds its first tiles.
    void InitializeCategoriesContentForSpecialEvent();

    // The name of regular picture `index` of `category`: the list name followed by the index.
    std::string TileName(int category, int index) const;

    // Whether picture `index` of category `category` has had its tiles built (by the first
    // build or the content loader), so a late order change never builds one twice.
    bool IsGenerated(int category, int index) const;

    // Names and offsets.
    // The category code a tile name stands for: 100, 300 or 200 by its marker, else the last
    // category whose list name it contains (category layout) or 0 (single-category layout);
    // `previous` when nothing matches.
    static int CategoryCodeOf(std::string_view name, const std::vector<std::string>& categoryNames, bool singleLayout,
                              int previous);
    // The value of the first run of decimal digits; nothing without digits or past int32.
    static std::optional<int> IndexOf(std::string_view name);
    // The tab strip's x offset that brings category i's tab into view.
    // The same place for tabs that hug their labels: the tab before the opened one starts where
    // the rule above puts it for 320-unit tabs, within the strip's scroll range.
    static float TabStripOffsetFor(float previousTabLeft, float contentWidth, float viewportWidth);
    static float TabStripOffset(int category, bool specialEvent);
    // A tab label: the text upper-cased by the rules of the current language.
    static std::string TabLabel(const std::string& text);

    // The one mapping from a category code to its list (picture_lists.cpp): 100 the own
    // pictures, 200 bonus content, 300 the special event, else the regular category (list 0 in a
    // single-category app). Null when there is no such list.
    PixelArtPhotoHolderMulti* ListOf(int code);
    const PixelArtPhotoHolderMulti* ListOf(int code) const;
    static int RegularList(int code);
    // The name the list is saved and shipped under; empty for none.
    std::string ListNameOf(int code) const;
    // The picture that code and index address, or null.
    std::shared_ptr<PixelArtPhotoHolder> RecordAt(int code, int index) const;
    std::shared_ptr<PixelArtPhotoHolder> RecordAt(PictureRef where) const { return RecordAt(where.code, where.index); }
    // Puts the record back into its slot; false (logged) when the slot holds another picture
    // or the record cannot be stored.
    bool PutBack(PictureRef where, const std::shared_ptr<PixelArtPhotoHolder>& record);
    // The picture's tiles and edit time follow its record.
    void RefreshPicture(PictureRef where, const std::shared_ptr<PixelArtPhotoHolder>& record);
    // Writes the whole list the code names; storage failures reach the caller.
    void SaveListOf(int code, int index = 0);
    // Restart from My Works: progress cleared, saved, tiles refreshed, the picture opened.
    void ResetPicture(PictureRef where);
    // The picture a tile name addresses (code and index as a tap reads them), or null.
    std::shared_ptr<PixelArtPhotoHolder> RecordOfTile(std::string_view name) const;

    void SetCurrentCategoryId(const std::string& name);

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    // The view that hides while the gallery shows: LineDividerForHeader, else the header's rule.
    engine::Node* HeaderDivider() const;

private:
    Utils& Storage() const;
    void BuildTabBar();
    engine::Node* MakeTab(const std::string& label, const std::string& name, bool active);
    void ActivatedCategoryAll();
    void MarkTab(engine::Node* tab, bool active);
    void SetStripOffset(float x);
    // Where the strip scrolls for this tab, from where the tabs lie; `fallback` before any layout.
    float StripOffsetBefore(engine::Node* tab, float fallback) const;
    // The row and page of a picture: its category, or in the single-category layout its
    // difficulty group (recorded in myDictionary).
    int GroupOf(int category, int index, const PixelArtPhotoHolder* record);
    const BonusContentSO::BonusContentSettings* BonusSetting(int k) const;
    // Makes (if missing) and updates the My Works tile when `keep`, else removes it.
    void RefreshMyWorksTile(const std::string& name, const PixelArtPhotoHolder& record,
                            const PhotoTileController::Thumbnail& thumb, bool keep);
    int RowCount() const;
    engine::Node* Row(int group) const;
    engine::Node* Page(int group) const;
    void MarkGenerated(int category, int index);

    bool built_ = false;
    engine::Node* allTab_ = nullptr;
    std::vector<std::vector<bool>> generated_;
};

}  // namespace app
