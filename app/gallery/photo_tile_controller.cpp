/*
 * Works out what a picture tile shows and writes it into the tile's nodes. MakeThumbnail draws the
 * record one pixel per cell and counts painted and empty cells on the way; SetSettings takes these
 * counts, gets the number of paintable cells from them and derives difficulty, minutes and percent
 * through the static rules. Before touching a label, the instance methods call FindParts, which
 * keeps pointers into the node the controller sits on. A part the tile lacks leaves a null
 * pointer, and its label is then skipped.
 */
#include "app/gallery/photo_tile_controller.hpp"

#include <string>

#include "app/gallery/all_categories_controller.hpp"
#include "app/shell/xml_parser_controller.hpp"
#include "engine/core/node.hpp"
#include "engine/render/texture2d.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/raw_image.hpp"
#include "engine/ui/text.hpp"

namespace app {

namespace {

void Show(engine::Node* n, bool on) {
    if (n) n->SetActive(on);
}

void SetText(engine::Text* t, std::string s) {
    if (t) t->text = std::move(s);
}

}  // namespace

// The average number of cells per color, q, picks the factor for widths 80, 100 and 150 only; 30
// and 50 have one fixed factor, and an unlisted width gives 20 whatever the palette. Width 80 with
// 40 colors and 6000 cells has q = 150, so the factor is 46 and the result 40 * 46 / 60 + 1 = 31.
int PhotoTileController::EstimatedMinutes(int width, int paletteLength, int cells) {
    if (paletteLength <= 0 || cells <= 0) return 0;
    const int q = cells / paletteLength;
    int a = 0;
    switch (width) {
        case 30: a = 19; break;
        case 50: a = 37; break;
        case 80: a = q < 200 ? 46 : 89; break;
        case 100: a = q < 200 ? 52 : 110; break;
        case 150: a = q < 500 ? 92 : 157; break;
        default: return 20;
    }
    return static_cast<int>(static_cast<long long>(paletteLength) * a / 60 + 1);
}

int PhotoTileController::DifficultyLevel(int cells) {
    if (cells < 1000) return 0;
    if (cells < 5000) return 1;
    return 2;
}

// Exactly 14 minutes forms a group of its own. The flat 20 minutes of an unlisted width lands in
// group 3.
int PhotoTileController::DifficultyGroup(int minutes) {
    if (minutes < 7) return 0;
    if (minutes < 14) return 1;
    if (minutes == 14) return 2;
    if (minutes < 23) return 3;
    return 4;
}

// Rounds down, so 999 of 1000 cells give 99. The product is taken in 64 bits because painted * 100
// leaves the int range above about 21 million cells.
int PhotoTileController::Percent(int painted, int cells) {
    if (cells <= 0) return 0;
    return static_cast<int>(static_cast<long long>(painted) * 100 / cells);
}

PhotoTileController::Thumbnail PhotoTileController::MakeThumbnail(const PixelArtPhotoHolder& r) {
    Thumbnail t;
    const int w = r.width > 0 ? r.width : 0;
    const int h = r.height > 0 ? r.height : 0;
    t.texture = std::make_shared<engine::Texture2D>(w, h);
    t.texture->filterMode = engine::FilterMode::Point;
    t.texture->wrapMode = engine::WrapMode::Clamp;
    // A record whose arrays are shorter than its grid shows its missing cells as holes.
    const std::size_t cells = std::min({r.CellCount(), r.fields.size(), r.isColored.size()});
    std::vector<engine::Color::Bytes> px(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), engine::Color::Bytes{0, 0, 0, 0});
    for (int x = 0; x < w; ++x)
        for (int y = 0; y < h; ++y) {
            // The record's arrays go by CellIndex, the pixel buffer row by row as y * w + x, so
            // the two indices are not interchangeable.
            const std::size_t c = PixelArtPhotoHolder::CellIndex(x, y, h);
            const int k = c < cells ? r.fields[c] : -1;
            // A cell past the arrays, a negative field and a field beyond the palette all count as
            // empty, so they drop out of the paintable cells and can't keep a picture from being
            // finished.
            if (k < 0 || static_cast<std::size_t>(k) >= r.colors.size()) {
                ++t.transparent;
                continue;
            }
            const engine::Color& col = r.colors[static_cast<std::size_t>(k)];
            engine::Color::Bytes& out = px[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)];
            if (r.isColored[c]) {
                out = col.ToBytes();
                ++t.painted;
            } else {
                const std::uint8_t g = engine::Color::ToByte((col.r + col.g + col.b) / 3.0f);
                out = {g, g, g, 255};
            }
        }
    t.texture->SetPixels32(px);
    t.texture->Apply();
    return t;
}

void PhotoTileController::SetThumbnail(engine::Node* tile, const std::shared_ptr<engine::Texture2D>& texture) {
    if (!tile) return;
    if (engine::Node* part = tile->GetChild(1))
        if (auto* raw = part->GetComponent<engine::RawImage>()) raw->texture = texture;
}

void PhotoTileController::FindParts() {
    engine::Node* n = node();
    // Repeated calls on the same node end here, so parts swapped in that node later are not picked
    // up.
    if (!n || partsOf_ == n) return;
    partsOf_ = n;
    auto text = [n](const char* path) -> engine::Text* {
        engine::Node* c = n->Find(path);
        return c ? c->GetComponent<engine::Text>() : nullptr;
    };
    resolutionText = text("Caption/Resolution");
    // Narrow tiles keep the time and the progress in their caption.
    const bool inCaption = n->Find("Caption/EstimatedTime") != nullptr;
    completedText = text(inCaption ? "Caption/Completed" : "Completed");
    estimatedTimeObj = n->Find(inCaption ? "Caption/EstimatedTime" : "EstimatedTime");
    estimatedTimeText = text(inCaption ? "Caption/EstimatedTime/Text" : "EstimatedTime/Text");
    checkmarkObj = n->Find("Checkmark");
    badgeNewItem = n->Find("BadgeNew");
    // A copied controller can bring the template's badges along; left in place, they would come
    // first and shift the levels.
    difficultyObjs.clear();
    if (engine::Node* d = n->Find("Caption/Difficulty"))
        for (const auto& badge : d->children()) difficultyObjs.push_back(badge.get());
    engine::Node* fill = n->Find("ProgressBar/Fill");
    progressFill_ = fill ? fill->GetComponent<engine::Image>() : nullptr;
}

void PhotoTileController::SetSettings(const PixelArtPhotoHolder& record, int painted, int transparent) {
    FindParts();
    const long long area = static_cast<long long>(record.width) * record.height;
    // A 50 x 50 picture with 500 empty cells leaves 2000, which is level 1 and, with 20 colors, 20
    // * 37 / 60 + 1 = 13 minutes.
    const int n = static_cast<int>(std::max(0LL, area - transparent));
    const int level = DifficultyLevel(n);
    for (std::size_t i = 0; i < difficultyObjs.size(); ++i)
        if (engine::Node* label = difficultyObjs[i]->GetChild(0))
            if (auto* t = label->GetComponent<engine::Text>())
                t->text = XmlParserController::ReturnLocalizedText(kDifficultyText + static_cast<int>(i));
    SetText(estimatedTimeText,
            std::to_string(EstimatedMinutes(record.width, static_cast<int>(record.colors.size()), n)) + "min.");
    SetText(resolutionText, std::to_string(record.width) + "x" + std::to_string(record.height));

    const int percent = Percent(painted, n);
    // Decided from the counts, not from record.isFinished; the n > 0 test keeps a picture without
    // paintable cells from passing as finished.
    const bool done = n > 0 && painted >= n;
    engine::Node* bar = progressFill_ ? progressFill_->node()->parent() : nullptr;
    if (done) {
        Show(completedText ? completedText->node() : nullptr, false);
        Show(estimatedTimeObj, false);
        Show(checkmarkObj, true);
        Show(bar, false);
    } else if (record.isStarted) {
        Show(estimatedTimeObj, false);
        SetText(completedText, std::to_string(percent) + "%");
        Show(completedText ? completedText->node() : nullptr, true);
        Show(checkmarkObj, false);
        Show(bar, true);
        if (progressFill_) progressFill_->fillAmount = static_cast<float>(percent) / 100.0f;
    } else {
        Show(estimatedTimeObj, true);
        Show(completedText ? completedText->node() : nullptr, false);
        Show(checkmarkObj, false);
        Show(bar, false);
    }
    const bool single = AllCategoriesController::allCategoriesController &&
                        AllCategoriesController::allCategoriesController->isSingleCategoryApp;
    for (std::size_t i = 0; i < difficultyObjs.size(); ++i)
        difficultyObjs[i]->SetActive(!single && static_cast<int>(i) == level);
}

void PhotoTileController::SetIsNew() {
    FindParts();
    Show(badgeNewItem, true);
    if (engine::Node* label = badgeNewItem ? badgeNewItem->Find("Text") : nullptr)
        if (auto* t = label->GetComponent<engine::Text>())
            t->text = AllCategoriesController::TabLabel(XmlParserController::ReturnLocalizedText(kNewBadgeText));
}

void PhotoTileController::SetNotNew() {
    FindParts();
    Show(badgeNewItem, false);
}

}  // namespace app
