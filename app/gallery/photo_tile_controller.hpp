#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "app/data/pixel_art_photo_holder.hpp"
#include "engine/core/behaviour.hpp"

namespace engine {
class Image;
class Node;
class Text;
class Texture2D;
}  // namespace engine

namespace app {

// The labels of one picture tile: size, progress, estimated time, difficulty, finished mark and
// the "new" badge. The tile's parts are found by name inside its node:
//   Frame (part 0), Thumbnail (part 1), Caption/Resolution, Completed, EstimatedTime/Text,
//   Checkmark, Caption/Difficulty/<one badge per level, easy to hard, each with its Label
//   first>, BadgeNew, and optionally ProgressBar/Fill (a filled image showing the percentage).
//   EstimatedTime and Completed may also sit inside Caption.
class PhotoTileController : public engine::BehaviourT<PhotoTileController> {
public:
    engine::Text* resolutionText = nullptr;
    engine::Text* completedText = nullptr;
    engine::Text* estimatedTimeText = nullptr;
    engine::Node* checkmarkObj = nullptr;
    engine::Node* estimatedTimeObj = nullptr;
    std::vector<engine::Node*> difficultyObjs;
    engine::Node* badgeNewItem = nullptr;

    // Text numbers of the difficulty labels: level i shows text kDifficultyText + i.
    static constexpr int kDifficultyText = 17;
    // Text number of the "new" badge, shown upper case.
    static constexpr int kNewBadgeText = 16;

    // Sets every label from the record and the counts its thumbnail gave.
    void SetSettings(const PixelArtPhotoHolder& record, int painted, int transparent);
    void SetIsNew();
    void SetNotNew();

    // The rules behind the labels, also used for the difficulty groups.
    // Minutes to color a picture `width` wide with `paletteLength` colors and `cells` non-empty
    // cells; 0 when there is nothing to color.
    static int EstimatedMinutes(int width, int paletteLength, int cells);
    // 0 below 1000 non-empty cells, 1 below 5000, else 2.
    static int DifficultyLevel(int cells);
    // The single-category layout's row of a picture, 0..4, from its estimated minutes.
    static int DifficultyGroup(int minutes);
    // Whole percent of the non-empty cells that are colored; 0 for a picture without any.
    static int Percent(int painted, int cells);

    // A picture as one pixel per cell: colored cells in their color, uncolored ones in the gray
    // of their color, empty ones transparent. Nearest-pixel sampling, clamped edges.
    struct Thumbnail {
        std::shared_ptr<engine::Texture2D> texture;
        int painted = 0;
        int transparent = 0;
    };
    static Thumbnail MakeThumbnail(const PixelArtPhotoHolder& record);

    // The thumbnail image of a tile (its part 1), or null.
    static void SetThumbnail(engine::Node* tile, const std::shared_ptr<engine::Texture2D>& texture);

protected:
    void Awake() override { FindParts(); }

private:
    // Tiles are copies of a template whose pointers would still name the template's parts, so
    // the parts are looked up again whenever the controller sits on another node than last time.
    void FindParts();
    const engine::Node* partsOf_ = nullptr;
    engine::Image* progressFill_ = nullptr;
};

}  // namespace app
