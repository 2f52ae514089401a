#pragma once

#include <memory>
#include <string>

namespace app {

struct PixelArtPhotoHolder;

namespace print_sheet {

// A picture to print without the app's screens, as the command line asks for one: the list of
// category code `code` (0.. the regular categories, 100 the user's own pictures, 200 the bonus
// pictures, 300 the event running today) read as the gallery reads it, with the saved progress.
struct Source {
    std::shared_ptr<PixelArtPhotoHolder> record;
    std::string title;  // the picture's name, as My Works shows it
    std::string error;  // why there is no record
};
Source LoadPicture(int code, int index);

}  // namespace print_sheet
}  // namespace app
