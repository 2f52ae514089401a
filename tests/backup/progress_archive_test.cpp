// A progress archive carries everything back, and a damaged or foreign one changes nothing.
#include <gtest/gtest.h>

#include <zip.h>

#include "app/backup/progress_archive.hpp"
#include "app/backup/progress_files.hpp"
#include "app/backup/progress_transfer.hpp"
#include "app/data/utils.hpp"
#include "engine/io/atomic_file.hpp"
#include "engine/io/data_folder.hpp"
#include "engine/io/settings_store.hpp"
#include "tests/engine/io_temp_dir.hpp"

namespace app::backup {
namespace {

std::shared_ptr<PixelArtPhotoHolder> Picture(int id, std::vector<std::uint8_t> colored) {
    auto r = std::make_shared<PixelArtPhotoHolder>();
    r->id = id;
    r->width = 2;
    r->height = 2;
    r->colors = {engine::Color(1, 0.5f, 0), engine::Color(0, 0, 1)};
    r->fields = {0, 1, 1, -1};
    r->isColored = std::move(colored);
    r->isStarted = true;
    return r;
}

// A data folder of its own with a settings store bound to it.
struct Folder {
    engine_test::TempDir dir;
    Folder() {
        engine::DataFolder::Set(dir.path());
        engine::SettingsStore::Open(dir / "settings.json");
    }
    ~Folder() {
        engine::SettingsStore::Reset();
        engine::DataFolder::Reset();
    }
    void SaveList(const std::string& name, std::vector<std::shared_ptr<PixelArtPhotoHolder>> records) {
        PixelArtPhotoHolderMulti list;
        list.newHolder = std::move(records);
        Utils().SaveDataToBYTES(name, list);
    }
    std::vector<std::uint8_t> Colored(const std::string& name, std::size_t i) const {
        return Utils().GetDataFromSavedBYTES(name).newHolder.at(i)->isColored;
    }
};

TEST(ProgressArchive, CarriesListsSettingsRestartsAndRecordings) {
    ProgressSnapshot s;
    s.lists["Animals"].newHolder = {Picture(1, {1, 0, 1, 0}), nullptr};
    s.settings["SETTINGS_SOUND_ENABLED"] = 0;
    s.settings["CURRENT_LANGUAGE_KEY"] = "ITALIAN";
    s.restarts["Animals"]["1:2x2"] = {2, 1234};
    s.recordings["Animals-0.rec"] = {9, 8, 7};
    const ProgressSnapshot back = ReadArchive(WriteArchive(s));
    ASSERT_TRUE(back.lists.contains("Animals"));
    ASSERT_EQ(back.lists.at("Animals").newHolder.size(), 2u);
    EXPECT_EQ(back.lists.at("Animals").newHolder[0]->isColored, (std::vector<std::uint8_t>{1, 0, 1, 0}));
    EXPECT_EQ(back.lists.at("Animals").newHolder[1], nullptr);
    EXPECT_EQ(back.settings, s.settings);
    EXPECT_EQ(back.restarts, s.restarts);
    EXPECT_EQ(back.recordings, s.recordings);
}

TEST(ProgressArchive, RefusesWhatIsNotOneOfOurs) {
    const std::vector<std::pair<const char*, std::vector<std::uint8_t>>> cases = {
        {"empty", {}},
        {"text", std::vector<std::uint8_t>(100, 'a')},
    };
    for (const auto& [what, bytes] : cases) {
        SCOPED_TRACE(what);
        EXPECT_THROW(ReadArchive(bytes), ArchiveError);
    }
    // A zip of someone else's: no manifest.
    zip_error_t err;
    zip_error_init(&err);
    zip_source_t* out = zip_source_buffer_create(nullptr, 0, 0, &err);
    zip_t* z = zip_open_from_source(out, ZIP_TRUNCATE, &err);
    zip_source_keep(out);
    static const char kText[] = "hello";
    zip_file_add(z, "readme.txt", zip_source_buffer(z, kText, 5, 0), 0);
    zip_close(z);
    zip_source_open(out);
    zip_source_seek(out, 0, SEEK_END);
    std::vector<std::uint8_t> foreign(static_cast<std::size_t>(zip_source_tell(out)));
    zip_source_seek(out, 0, SEEK_SET);
    zip_source_read(out, foreign.data(), foreign.size());
    zip_source_close(out);
    zip_source_free(out);
    try {
        ReadArchive(foreign);
        ADD_FAILURE() << "a foreign zip was read";
    } catch (const ArchiveError& e) {
        EXPECT_NE(std::string(e.what()).find("not a progress archive"), std::string::npos) << e.what();
    }
}

TEST(ProgressArchive, ImportJoinsIntoTheFolderAndExportRoundTrips) {
    Folder a;
    a.SaveList("Animals", {Picture(1, {1, 0, 0, 0}), Picture(2, {0, 0, 0, 0})});
    engine::SettingsStore::SetInt("SETTINGS_SOUND_ENABLED", 0);
    ASSERT_TRUE(ExportProgress(a.dir.path(), a.dir / "backup.zip").ok);
    const std::string archive = a.dir.Read("backup.zip");

    Folder b;
    b.SaveList("Animals", {Picture(1, {0, 1, 0, 0})});
    const std::vector<std::uint8_t> bytes(archive.begin(), archive.end());
    const TransferResult r = ImportProgressBytes(b.dir.path(), bytes);
    ASSERT_TRUE(r.ok) << r.message;
    EXPECT_EQ(b.Colored("Animals", 0), (std::vector<std::uint8_t>{1, 1, 0, 0}));
    EXPECT_EQ(engine::SettingsStore::GetInt("SETTINGS_SOUND_ENABLED", 1), 0);
    for (const auto& e : std::filesystem::directory_iterator(b.dir.path()))
        EXPECT_FALSE(engine::IsTemporaryFileName(e.path().filename().string())) << e.path();
}

// Every cut and every flipped byte of the archive's central directory and its end is refused,
// and the folder is left exactly as it was.
TEST(ProgressArchive, ADamagedArchiveChangesNothing) {
    ProgressSnapshot s;
    s.lists["Animals"].newHolder = {Picture(1, {1, 1, 1, 0})};
    s.settings["SETTINGS_SOUND_ENABLED"] = 0;
    const std::vector<std::uint8_t> good = WriteArchive(s);
    // The central directory starts where its end record says.
    std::size_t eocd = good.size() - 22;
    while (eocd > 0 && !(good[eocd] == 0x50 && good[eocd + 1] == 0x4b && good[eocd + 2] == 5 && good[eocd + 3] == 6)) --eocd;
    const std::size_t cd = good[eocd + 16] | good[eocd + 17] << 8 | good[eocd + 18] << 16 | std::size_t(good[eocd + 19]) << 24;
    ASSERT_LT(cd, eocd);

    Folder f;
    f.SaveList("Animals", {Picture(1, {0, 0, 0, 0})});
    const std::string before = f.dir.Read("Animals.dat");
    int accepted = 0;
    for (std::size_t at = cd; at < good.size(); ++at) {
        std::vector<std::uint8_t> cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(at));
        std::vector<std::uint8_t> flipped = good;
        flipped[at] ^= 0x5a;
        for (const auto* bad : {&cut, &flipped}) {
            const TransferResult r = ImportProgressBytes(f.dir.path(), *bad);
            if (r.ok) {
                // A flip in a field the reader does not use (a comment length, a time) may read
                // whole; then it must have carried the real content.
                ++accepted;
                EXPECT_EQ(f.Colored("Animals", 0), (std::vector<std::uint8_t>{1, 1, 1, 0})) << "byte " << at;
                Utils().SaveDataToBYTES("Animals", [&] {
                    PixelArtPhotoHolderMulti l;
                    l.newHolder = {Picture(1, {0, 0, 0, 0})};
                    return l;
                }());
            } else {
                EXPECT_NE(r.message.find("nothing was changed"), std::string::npos);
            }
            ASSERT_EQ(f.dir.Read("Animals.dat"), before) << "byte " << at;
        }
    }
    EXPECT_LT(accepted, static_cast<int>(good.size() - cd)) << "most damage must be noticed";
}

}  // namespace
}  // namespace app::backup
