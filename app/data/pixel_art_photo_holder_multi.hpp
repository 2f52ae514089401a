#pragma once

#include <memory>
#include <vector>

#include "app/data/pixel_art_photo_holder.hpp"

namespace app {

// A list of pictures, one per category. Records are shared, never copied for editing: the
// gallery, My Works and the board hold the same objects. An empty slot (null) keeps its index so
// the pictures behind it keep theirs.
struct PixelArtPhotoHolderMulti {
    std::vector<std::shared_ptr<PixelArtPhotoHolder>> newHolder;
    // A list made up to show something while the real one cannot be had. It is never saved:
    // a saved copy would stand in for the real pictures at every later start.
    bool isStandIn = false;

    void Initialize(std::vector<std::shared_ptr<PixelArtPhotoHolder>> records) { newHolder = std::move(records); }
};

}  // namespace app
