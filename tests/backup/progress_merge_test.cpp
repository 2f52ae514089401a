// Joining two devices' progress: coloring only grows, restarts and finishes carry over, own
// pictures meet by their content.
#include <gtest/gtest.h>

#include "app/backup/progress_snapshot.hpp"
#include "app/data/settings_keys.hpp"
#include "app/data/utils.hpp"

namespace app::backup {
namespace {

using Record = PixelArtPhotoHolder;

// A 3 x 2 picture with one empty cell (index 5); `colored` lists the colored cells.
std::shared_ptr<Record> Picture(int id, std::vector<int> colored, bool finished = false, std::int16_t shade = 0) {
    auto r = std::make_shared<Record>();
    r->id = id;
    r->width = 3;
    r->height = 2;
    r->colors = {engine::Color(1, 0, 0), engine::Color(0, 0, 1)};
    r->fields = {0, 1, shade, 1, 0, -1};
    r->isColored.assign(6, 0);
    for (int c : colored) r->isColored[static_cast<std::size_t>(c)] = 1;
    r->isFinished = finished;
    r->isStarted = finished || !colored.empty();
    return r;
}

std::vector<int> Colored(const Record& r) {
    std::vector<int> out;
    for (std::size_t i = 0; i < r.isColored.size(); ++i)
        if (r.isColored[i]) out.push_back(static_cast<int>(i));
    return out;
}

ProgressSnapshot One(const std::string& list, std::vector<std::shared_ptr<Record>> records) {
    ProgressSnapshot s;
    s.lists[list].newHolder = std::move(records);
    return s;
}

struct JoinCase {
    const char* what;
    std::vector<int> local, remote;
    bool localFinished, remoteFinished;
    RestartMark localMark, remoteMark;
    std::optional<std::int64_t> localEdit, remoteEdit;
    std::vector<int> expected;
    bool expectFinished;
};

TEST(ProgressMerge, JoinsOnePictureOnBothSides) {
    const std::vector<JoinCase> cases = {
        {"disjoint cells", {0, 1}, {3}, false, false, {}, {}, {}, {}, {0, 1, 3}, false},
        {"overlapping cells", {0, 1}, {1, 2}, false, false, {}, {}, {}, {}, {0, 1, 2}, false},
        {"together they finish it", {0, 1, 2}, {3, 4}, false, false, {}, {}, {}, {}, {0, 1, 2, 3, 4}, true},
        {"finished on the other side", {0}, {0, 1, 2, 3, 4}, false, true, {}, {}, {}, {}, {0, 1, 2, 3, 4}, true},
        {"finished here stays finished", {0, 1, 2, 3, 4}, {}, true, false, {}, {}, {}, {}, {0, 1, 2, 3, 4}, true},
        {"restarted there after the last edit here", {0, 1, 2}, {4}, false, false, {}, {1, 2000}, 1000, 2100, {4}, false},
        {"restarted there before the last edit here", {0, 1, 2}, {4}, false, false, {}, {1, 500}, 1000, 2100, {0, 1, 2, 4}, false},
        {"restarted here after the last edit there", {4}, {0, 1, 2}, false, false, {1, 2000}, {}, 2100, 1000, {4}, false},
        {"a restart undoes a finish there", {3}, {0, 1, 2, 3, 4}, false, true, {2, 3000}, {1, 100}, 3100, 2000, {3}, false},
        {"both restarted as often", {0}, {1}, false, false, {1, 10}, {1, 10}, {}, {}, {0, 1}, false},
    };
    for (const JoinCase& c : cases) {
        SCOPED_TRACE(c.what);
        ProgressSnapshot local = One("Animals", {Picture(7, c.local, c.localFinished)});
        ProgressSnapshot remote = One("Animals", {Picture(7, c.remote, c.remoteFinished)});
        const std::string key = PictureKey("Animals", *local.lists["Animals"].newHolder[0]);
        if (c.localMark.count) local.restarts["Animals"][key] = c.localMark;
        if (c.remoteMark.count) remote.restarts["Animals"][key] = c.remoteMark;
        const std::string editKey = SettingsKeys::TimeOfEditRegular("Animals", 0);
        if (c.localEdit) local.settings[editKey] = std::to_string(*c.localEdit);
        if (c.remoteEdit) remote.settings[editKey] = std::to_string(*c.remoteEdit);

        MergeReport report;
        const ProgressSnapshot out = Merge(local, remote, &report);
        const Record& r = *out.lists.at("Animals").newHolder.at(0);
        EXPECT_EQ(Colored(r), c.expected);
        EXPECT_EQ(r.isFinished, c.expectFinished);
        EXPECT_EQ(r.isStarted, !c.expected.empty());
        EXPECT_EQ(r.isColored[5], 0) << "an empty cell is never colored";
        EXPECT_EQ(out.restarts.count("Animals") ? out.restarts.at("Animals").at(key).count : 0,
                  std::max(c.localMark.count, c.remoteMark.count));
        // The inputs are left as they were.
        EXPECT_EQ(Colored(*local.lists["Animals"].newHolder[0]), c.local);
    }
}

TEST(ProgressMerge, PicturesAndListsOnOneSideOnly) {
    ProgressSnapshot local = One("Animals", {Picture(1, {0}), Picture(2, {})});
    local.lists[Utils::CUSTOM_PHOTOS_LIST].newHolder = {Picture(45, {0}), nullptr};
    ProgressSnapshot remote = One("Animals", {Picture(1, {1}), Picture(3, {2}), Picture(4, {})});
    // Two own pictures only the other side made, with the id every own picture has.
    auto other = Picture(45, {4});
    other->fields[0] = 1;
    remote.lists[Utils::CUSTOM_PHOTOS_LIST].newHolder = {Picture(45, {}, false, 1), other};
    remote.settings[SettingsKeys::TimeOfEditCustom(0)] = "500";
    remote.settings[SettingsKeys::TimeOfEditCustom(1)] = "900";
    remote.lists["Food"].newHolder = {Picture(9, {3})};
    remote.recordings["Food-0.rec"] = {1, 2, 3};
    remote.recordings[std::string(Utils::CUSTOM_PHOTOS_LIST) + "-1.rec"] = {4, 5};

    MergeReport report;
    const ProgressSnapshot out = Merge(local, remote, &report);
    const auto& animals = out.lists.at("Animals").newHolder;
    ASSERT_EQ(animals.size(), 3u) << "the started picture only the other side has is added, the unstarted one not";
    EXPECT_EQ(Colored(*animals[0]), (std::vector<int>{0, 1}));
    EXPECT_EQ(animals[2]->id, 3);

    const auto& own = out.lists.at(Utils::CUSTOM_PHOTOS_LIST).newHolder;
    ASSERT_EQ(own.size(), 4u) << "own pictures are never matched by id: both other-side pictures differ from ours";
    EXPECT_EQ(own[1], nullptr) << "a deleted slot keeps its place";
    EXPECT_EQ(out.settings.at(SettingsKeys::TimeOfEditCustom(2)), "500");
    EXPECT_EQ(out.settings.at(SettingsKeys::TimeOfEditCustom(3)), "900");
    EXPECT_TRUE(out.recordings.contains(std::string(Utils::CUSTOM_PHOTOS_LIST) + "-3.rec"))
        << "a recording follows its picture to its new place";
    EXPECT_FALSE(out.recordings.contains(std::string(Utils::CUSTOM_PHOTOS_LIST) + "-1.rec"));

    ASSERT_TRUE(out.lists.contains("Food"));
    EXPECT_TRUE(out.recordings.contains("Food-0.rec"));
    EXPECT_EQ(report.listsAdded, 1);
    EXPECT_TRUE(report.changed);
}

TEST(ProgressMerge, OwnPicturesOfTheSameContentAreJoined) {
    ProgressSnapshot local, remote;
    local.lists[Utils::CUSTOM_PHOTOS_LIST].newHolder = {Picture(45, {0})};
    remote.lists[Utils::CUSTOM_PHOTOS_LIST].newHolder = {Picture(45, {3})};
    const ProgressSnapshot out = Merge(local, remote);
    const auto& own = out.lists.at(Utils::CUSTOM_PHOTOS_LIST).newHolder;
    ASSERT_EQ(own.size(), 1u);
    EXPECT_EQ(Colored(*own[0]), (std::vector<int>{0, 3}));
}

TEST(ProgressMerge, LocalSettingsWinAndDeviceSettingsStay) {
    ProgressSnapshot local, remote;
    local.settings["CURRENT_LANGUAGE_KEY"] = "GERMAN";
    remote.settings["CURRENT_LANGUAGE_KEY"] = "FRENCH";
    remote.settings["SETTINGS_SOUND_ENABLED"] = 0;
    remote.settings["userAgePrefsKey"] = 30;
    remote.settings["prefsKeyCustomGdprFormAccepted"] = 1;
    const ProgressSnapshot out = Merge(local, remote);
    EXPECT_EQ(out.settings.at("CURRENT_LANGUAGE_KEY"), "GERMAN");
    EXPECT_EQ(out.settings.at("SETTINGS_SOUND_ENABLED"), 0);
    EXPECT_FALSE(out.settings.contains("userAgePrefsKey"));
    EXPECT_FALSE(out.settings.contains("prefsKeyCustomGdprFormAccepted"));
}

TEST(ProgressMerge, NothingNewIsNoChange) {
    const ProgressSnapshot local = One("Animals", {Picture(1, {0, 1})});
    MergeReport report;
    Merge(local, One("Animals", {Picture(1, {0})}), &report);
    EXPECT_FALSE(report.changed);
}

}  // namespace
}  // namespace app::backup
