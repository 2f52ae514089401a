#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/data/utils.hpp"
#include "engine/io/data_folder.hpp"
#include "engine/io/settings_store.hpp"
#include "tests/engine/io_temp_dir.hpp"

namespace app::backup::testing {

// A 4 x 4 picture of two colours with the cells in `colored` colored.
inline std::shared_ptr<PixelArtPhotoHolder> Picture(int id, const std::vector<int>& colored) {
    auto r = std::make_shared<PixelArtPhotoHolder>();
    r->id = id;
    r->width = 4;
    r->height = 4;
    r->colors = {engine::Color(1, 0.5f, 0), engine::Color(0, 0, 1)};
    r->fields.assign(16, 0);
    for (int i = 8; i < 16; ++i) r->fields[static_cast<std::size_t>(i)] = 1;
    r->isColored.assign(16, 0);
    for (int c : colored) r->isColored[static_cast<std::size_t>(c)] = 1;
    r->isStarted = !colored.empty();
    return r;
}

// One device's data folder. The settings store is one per process, so a device binds it
// (and the data folder) to itself before it acts.
class Device {
public:
    Device() { Use(); }
    ~Device() {
        engine::SettingsStore::Reset();
        engine::DataFolder::Reset();
    }
    void Use() const {
        engine::DataFolder::Set(dir_.path());
        engine::SettingsStore::Open(dir_ / "settings.json");
    }
    const std::filesystem::path& path() const { return dir_.path(); }
    void Save(const std::string& list, std::vector<std::shared_ptr<PixelArtPhotoHolder>> records) const {
        Use();
        PixelArtPhotoHolderMulti l;
        l.newHolder = std::move(records);
        Utils().SaveDataToBYTES(list, l);
    }
    std::vector<int> Colored(const std::string& list, std::size_t index) const {
        Use();
        const PixelArtPhotoHolderMulti saved = Utils().GetDataFromSavedBYTES(list);
        const PixelArtPhotoHolder& r = *saved.newHolder.at(index);
        std::vector<int> out;
        for (std::size_t i = 0; i < r.isColored.size(); ++i)
            if (r.isColored[i]) out.push_back(static_cast<int>(i));
        return out;
    }
    std::string Bytes(const std::string& file) const { return dir_.Read(file); }

private:
    engine_test::TempDir dir_;
};

}  // namespace app::backup::testing
