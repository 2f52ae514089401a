/*
 * Finds the record and title of one picture by category code and index, without needing a running
 * gallery. LoadPicture turns the code into a list name, loads that list and picks the entry. When
 * one of these steps finds nothing usable, it returns early with `error` set and no record.
 */
#include "app/finish/print_sheet_source.hpp"

#include <exception>
#include <optional>

#include "app/data/category_code.hpp"
#include "app/data/pixel_art_photo_holder.hpp"
#include "app/data/utils.hpp"
#include "app/gallery/calendar_catalogue.hpp"
#include "app/gallery/category_names.hpp"
#include "app/gallery/picture_titles.hpp"
#include "app/shell/xml_parser_controller.hpp"

namespace app::print_sheet {

namespace {
constexpr int kTextOwnPicture = 125;
constexpr int kTextFirstCategory = 2;
}  // namespace

Source LoadPicture(int code, int index) {
    Source out;
    std::string list;
    if (code == CategoryCode::CUSTOM_PHOTOS) {
        list = Utils::CUSTOM_PHOTOS_LIST;
    } else if (code == CategoryCode::BONUS_CONTENT) {
        list = Utils::BONUS_CONTENT_LIST;
    } else if (code == CategoryCode::SPECIAL_EVENT) {
        // The loop does not stop at a match, so the last active event wins when several run.
        for (const SpecialEventSO& e : CalendarCatalogue::ShippedEvents())
            if (e.IsEventActive()) list = e.specialEventName;
        if (list.empty()) {
            out.error = "no special event runs today";
            return out;
        }
    } else if (code >= 0 && code < static_cast<int>(std::size(kCategoryNames))) {
        list = kCategoryNames[code];
    } else {
        out.error = "there is no category " + std::to_string(code);
        return out;
    }
    // Uses the app's Utils instance if there is one. Otherwise `owned` holds a temporary one,
    // declared out here so that it lives until the function returns.
    std::optional<Utils> owned;
    const Utils* utils = Utils::utils;
    if (!utils) utils = &owned.emplace();
    std::optional<PixelArtPhotoHolderMulti> pictures;
    try {
        pictures = utils->LoadSavedOrBuiltIn(list);
    } catch (const std::exception& ex) {
        out.error = "the list " + list + " cannot be read: " + ex.what();
        return out;
    }
    // An empty entry in the list counts as no picture. The sign is tested before the cast, which
    // would turn -1 into a huge index.
    if (!pictures || index < 0 || static_cast<std::size_t>(index) >= pictures->newHolder.size() ||
        !pictures->newHolder[static_cast<std::size_t>(index)]) {
        out.error = "no picture at category " + std::to_string(code) + ", index " + std::to_string(index);
        return out;
    }
    out.record = pictures->newHolder[static_cast<std::size_t>(index)];
    if (code == CategoryCode::CUSTOM_PHOTOS)
        out.title = XmlParserController::ReturnLocalizedText(kTextOwnPicture);
    else
        out.title = PictureTitles::Shipped().Of(list, index);
    // A regular category's picture without a title gets a text chosen by its category: code 3 uses
    // text 2 + 3 = 5.
    if (out.title.empty() && CategoryCode::IsRegular(code)) out.title = XmlParserController::ReturnLocalizedText(kTextFirstCategory + code);
    return out;
}

}  // namespace app::print_sheet
