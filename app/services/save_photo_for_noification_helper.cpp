/*
 * Draws a picture record into a small texture, writes it as a PNG in the data folder and stores
 * the file's path in the settings. The file is written at once; while the component is active, the
 * setting waits for the end of the frame. The file name is fixed, so each successful write
 * replaces the picture before it.
 */
#include "app/services/save_photo_for_noification_helper.hpp"

#include <exception>

#include "app/data/settings_keys.hpp"
#include "engine/core/log.hpp"
#include "engine/io/atomic_file.hpp"
#include "engine/io/data_folder.hpp"
#include "engine/io/settings_store.hpp"

namespace app {

std::filesystem::path SavePhotoForNoificationHelper::GenerateSavedPhotoTempImagePath() {
    return engine::DataFolder::File("photoForNotif.png");
}

// One pixel per cell, with point filtering so that enlarged cells keep hard edges. The texture is
// at least 1 by 1 even for a record without cells, in which case the loops set nothing.
engine::Texture2D SavePhotoForNoificationHelper::DrawRecord(const PixelArtPhotoHolder& record) {
    const int w = std::max(record.width, 1);
    const int h = std::max(record.height, 1);
    engine::Texture2D tex(w, h);
    tex.filterMode = engine::FilterMode::Point;
    tex.wrapMode = engine::WrapMode::Clamp;
    for (int x = 0; x < record.width; ++x) {
        for (int y = 0; y < record.height; ++y) {
            const std::size_t i = PixelArtPhotoHolder::CellIndex(x, y, record.height);
            // A field list shorter than the grid reads as -1, which leaves the cell transparent,
            // as does a number past the end of the palette.
            const int number = i < record.fields.size() ? record.fields[i] : -1;
            engine::Color c{0, 0, 0, 0};
            if (number >= 0 && static_cast<std::size_t>(number) < record.colors.size()) {
                const engine::Color& p = record.colors[static_cast<std::size_t>(number)];
                const bool colored = i < record.isColored.size() && record.isColored[i];
                if (colored) {
                    c = p;
                } else {
                    // The plain mean of the channels: 0.9, 0.6 and 0.3 give a gray of 0.6, made
                    // fully opaque.
                    const float v = (p.r + p.g + p.b) / 3.0f;
                    c = {v, v, v, 1.0f};
                }
            }
            tex.SetPixel(x, y, c);
        }
    }
    return tex;
}

// Needs tempTex to be set. The try covers the encoding as well as the write, so an exception from
// either ends here.
bool SavePhotoForNoificationHelper::WriteImage(const std::filesystem::path& path) {
    try {
        engine::WriteFileAtomic(path, tempTex->EncodeToPNG());
        return true;
    } catch (const std::exception& ex) {
        engine::Log::Error("could not write the picture for the reminders: {}", ex.what());
        return false;
    }
}

// A null record clears `holder` and stops, leaving the earlier image and setting as they were. The
// path is found before drawing, so a missing data folder leaves tempTex unchanged too.
void SavePhotoForNoificationHelper::SavePhotoForNotification(std::shared_ptr<PixelArtPhotoHolder> record) {
    holder = std::move(record);
    if (!holder) return;
    std::filesystem::path path;
    try {
        path = GenerateSavedPhotoTempImagePath();
    } catch (const std::exception& ex) {
        engine::Log::Error("no data folder for the reminders' picture: {}", ex.what());
        return;
    }
    tempTex = std::make_shared<engine::Texture2D>(DrawRecord(*holder));
    WriteImage(path);
    if (isActiveAndEnabled()) {
        StartCoroutine(SaveRoutine(path.string()));
    } else {
        // Not showing: no frame to wait for.
        engine::SettingsStore::SetString(SettingsKeys::PATH_FOR_NOTF_LARGE_PHOTO, path.string());
        engine::SettingsStore::TrySave();
    }
}

// Takes the path by value because the coroutine resumes after its caller has returned; a reference
// to the caller's temporary string would dangle.
engine::Routine SavePhotoForNoificationHelper::SaveRoutine(std::string path) {
    co_await engine::WaitForEndOfFrame();
    engine::SettingsStore::SetString(SettingsKeys::PATH_FOR_NOTF_LARGE_PHOTO, path);
    engine::SettingsStore::TrySave();
}

}  // namespace app
