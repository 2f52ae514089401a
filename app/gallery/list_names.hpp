#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "app/data/picture_ref.hpp"

namespace app {

// The name of the list a category code addresses (the one its saved file and its pictures'
// recordings are named after); empty when the gallery does not know that list.
std::string ListNameOfCode(int code);

// Where the recording of a picture is kept; empty when its list is unknown.
std::filesystem::path RecordingPathOf(PictureRef picture);

struct PixelArtPhotoHolder;

// The picture was started over: the restart is counted beside its list (so another device's copy
// of it can tell a restart from an old state), and its recording goes (the board's too, when it
// shows the picture), so its next coloring is recorded anew.
void PictureStartedOver(PictureRef picture, std::string_view listName, const PixelArtPhotoHolder& record);

}  // namespace app
