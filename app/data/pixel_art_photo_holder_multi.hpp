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

    void Initialize(std::vector<std::shared_ptr<PixelArtPhotoHolder>> records) { newHolder = std::move(records); }
};

}  // namespace app
