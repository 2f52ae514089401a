#pragma once

#include <memory>
#include <string>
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
    // Why the saved file of this list could not be read at start (no permission, no file
    // handles); empty when it was read or was not there. Such a file may hold progress that is
    // not in memory, so it is kept and never written over: saving the list fails instead.
    std::string unreadSavedFile;

    void Initialize(std::vector<std::shared_ptr<PixelArtPhotoHolder>> records) { newHolder = std::move(records); }
};

}  // namespace app
