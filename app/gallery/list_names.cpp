/*
 * Resolves a category code to its list name through the live gallery, and from that name reaches a
 * picture's recording, to locate it or to drop it when the picture starts over.
 */
#include "app/gallery/list_names.hpp"

#include "app/backup/progress_files.hpp"
#include "app/board/pixel_art.hpp"
#include "app/data/coloring_recording.hpp"
#include "app/gallery/all_categories_controller.hpp"

namespace app {

std::string ListNameOfCode(int code) {
    const AllCategoriesController* gallery = AllCategoriesController::allCategoriesController;
    return gallery ? gallery->ListNameOf(code) : std::string();
}

std::filesystem::path RecordingPathOf(PictureRef picture) {
    const std::string list = ListNameOfCode(picture.code);
    // A negative index also gives an empty path, so callers test for empty before they touch the
    // file.
    if (list.empty() || picture.index < 0) return {};
    return RecordingPath(list, picture.index);
}

void PictureStartedOver(PictureRef picture, std::string_view listName, const PixelArtPhotoHolder& record) {
    backup::NoteRestart(listName, record);
    if (PixelArt* board = PixelArt::pixelArt) board->RestartRecording(picture);
    DeleteRecording(listName, picture.index);
}

}  // namespace app
