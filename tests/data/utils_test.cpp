/*
 * Exercises Utils, which saves and loads picture lists by name, against real files in two
 * temporary folders. A save goes to name.dat in the data folder and a built-in list comes from
 * name.bytes in the resources; LoadSavedOrBuiltIn joins the two, so most tests write one or both
 * files, load, and compare ids, cells and colored flags. Both folders are process-wide settings,
 * which the fixture sets before a test and resets after it. The direct getters throw on damaged
 * data, while LoadSavedOrBuiltIn logs a warning and goes on with what it still has.
 */
#include "app/data/utils.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/data/payload_codec.hpp"
#include "engine/core/log.hpp"
#include "engine/io/data_folder.hpp"
#include "engine/io/resources.hpp"
#include "engine/io/storage_error.hpp"
#include "tests/data/payload_test_util.hpp"
#include "tests/engine/io_temp_dir.hpp"

namespace app {
namespace {

// A 3 x 2 picture with cell numbers -1, 0, 1, 2, -1, 0 and three colours, already started and with
// cell 2 colored. Pictures with different ids share cells and palette, which the merge tests below
// rely on.
std::shared_ptr<PixelArtPhotoHolder> Picture(int id) {
    return std::make_shared<PixelArtPhotoHolder>(FromStorageForm(testing::SamplePicture(id, 3, 2)));
}

// Built from the iterator range, so zero bytes inside the payload are kept and do not end the
// text.
std::string AsText(const std::vector<std::uint8_t>& b) { return {b.begin(), b.end()}; }

class UtilsTest : public ::testing::Test {
protected:
    // The members, utils included, are constructed before SetUp runs. The tests therefore depend
    // on Utils looking up both folders when a list is used and not in its constructor.
    void SetUp() override {
        engine::DataFolder::Set(data.path());
        engine::Resources::SetRoot(resources.path());
    }
    // Both settings outlive the fixture, so without the reset a later test in the same process
    // would still point at this test's folders.
    void TearDown() override {
        engine::DataFolder::Reset();
        engine::Resources::ResetRoot();
    }

    // Encodes with the same ToByteArray that produces saved lists, so both kinds of file share one
    // format. A second call with the same name replaces the list, which is how a content update is
    // played through below.
    void ShipBuiltIn(const std::string& name, const PixelArtPhotoHolderMulti& list) {
        resources.Write(name + ".bytes", AsText(utils.ToByteArray(list)));
    }

    engine_test::TempDir data;
    engine_test::TempDir resources;
    Utils utils;
};

TEST_F(UtilsTest, RegistersItselfWhileAlive) {
    EXPECT_EQ(Utils::utils, &utils);
    {
        Utils other;
        EXPECT_EQ(Utils::utils, &other);
    }
    // The pointer goes to null when the newer object dies, although the fixture's own utils is
    // still alive: an earlier registration is not restored.
    EXPECT_EQ(Utils::utils, nullptr);
}

TEST_F(UtilsTest, FirstSaveCreatesTheFileAndLaterLoadsPreferIt) {
    PixelArtPhotoHolderMulti builtIn;
    builtIn.Initialize({Picture(0), Picture(1)});
    ShipBuiltIn("Animals", builtIn);

    // Nothing is saved yet, so the load that follows can only come from the built-in list.
    EXPECT_FALSE(utils.CheckIfBYTESExists("Animals"));
    std::optional<PixelArtPhotoHolderMulti> list = utils.LoadSavedOrBuiltIn("Animals");
    ASSERT_TRUE(list);
    ASSERT_EQ(list->newHolder.size(), 2u);
    // Cell 0 starts out uncolored in Picture, so a 1 found here later must have come from the
    // saved file.
    list->newHolder[1]->isColored[0] = 1;

    utils.SaveDataToBYTES("Animals", *list);
    EXPECT_TRUE(utils.CheckIfBYTESExists("Animals"));
    EXPECT_TRUE(std::filesystem::is_regular_file(data / "Animals.dat"));

    // Without its built-in copy the saved list serves alone.
    std::filesystem::remove(resources / "Animals.bytes");
    list = utils.LoadSavedOrBuiltIn("Animals");
    ASSERT_TRUE(list);
    EXPECT_EQ(list->newHolder[1]->isColored[0], 1);
}

TEST_F(UtilsTest, SavedListKeepsEmptySlotsAndEmptyPalettes) {
    auto noPalette = std::make_shared<PixelArtPhotoHolder>();
    noPalette->width = 2;
    noPalette->height = 2;
    // With an empty palette -1 is the only cell number that can be stored.
    noPalette->fields.assign(4, -1);
    noPalette->isColored.assign(4, 0);
    PixelArtPhotoHolderMulti list;
    list.Initialize({Picture(0), Picture(1), nullptr, Picture(3), noPalette});
    utils.SaveDataToBYTES(Utils::CUSTOM_PHOTOS_LIST, list);

    const PixelArtPhotoHolderMulti back = utils.GetDataFromSavedBYTES(Utils::CUSTOM_PHOTOS_LIST);
    // The size is asserted before the slots are indexed; a list that dropped its null slot would
    // have four entries and shift pictures 3 and 4.
    ASSERT_EQ(back.newHolder.size(), 5u);
    EXPECT_EQ(back.newHolder[2], nullptr);
    ASSERT_NE(back.newHolder[3], nullptr);
    EXPECT_EQ(back.newHolder[3]->id, 3);
    EXPECT_EQ(back.newHolder[3]->fields, list.newHolder[3]->fields);
    ASSERT_NE(back.newHolder[4], nullptr);
    EXPECT_TRUE(back.newHolder[4]->colors.empty());
    const PixelPhotoHolderBytes form = ToStorageForm(*back.newHolder[4]);
    EXPECT_TRUE(form.colorsR.empty() && form.colorsG.empty() && form.colorsB.empty() && form.colorsA.empty());
}

TEST_F(UtilsTest, DamagedSavedFileIsSetAsideAndTheBuiltInListServes) {
    PixelArtPhotoHolderMulti builtIn;
    builtIn.Initialize({Picture(7)});
    ShipBuiltIn("Food", builtIn);
    PixelArtPhotoHolderMulti saved;
    saved.Initialize({Picture(7)});
    // All six cells are colored, whereas the built-in copy has only cell 2, so the flags tell
    // which of the two lists was loaded.
    saved.newHolder[0]->isColored.assign(saved.newHolder[0]->isColored.size(), 1);
    const std::string good = AsText(utils.ToByteArray(saved));

    const std::vector<std::pair<std::string, std::string>> damages = {
        {"empty file", ""},
        {"truncated", good.substr(0, good.size() / 2)},
        {"not a payload", "{\"newHolder\":[]}"},
    };
    for (const auto& [what, bytes] : damages) {
        SCOPED_TRACE(what);
        // Clears the set-aside file of the previous case. With it still there the next one would
        // get a higher number than the damaged-1 expected below.
        for (const auto& e : std::filesystem::directory_iterator(data.path())) std::filesystem::remove(e.path());
        data.Write("Food.dat", bytes);

        // The direct getter only reports the damage. The file stays in place, and the load below
        // still finds it and sets it aside.
        EXPECT_THROW(utils.GetDataFromSavedBYTES("Food"), engine::StorageError);
        engine::ScopedLogCapture log;
        std::optional<PixelArtPhotoHolderMulti> list = utils.LoadSavedOrBuiltIn("Food");

        ASSERT_TRUE(list);
        ASSERT_EQ(list->newHolder.size(), 1u);
        EXPECT_EQ(list->newHolder[0]->id, 7);
        EXPECT_TRUE(log.Contains("saved list \"Food\" cannot be read", engine::LogLevel::Warn));
        // The damaged file is moved and not copied: its old name is free for the next save, and
        // its bytes are kept under the new one.
        EXPECT_EQ(data.Entries(), (std::set<std::string>{"Food.dat.damaged-1"}));
        EXPECT_EQ(data.Read("Food.dat.damaged-1"), bytes);

        // The next save writes a good file, and it is what loads from then on.
        utils.SaveDataToBYTES("Food", saved);
        list = utils.LoadSavedOrBuiltIn("Food");
        ASSERT_TRUE(list);
        EXPECT_EQ(list->newHolder[0]->isColored, saved.newHolder[0]->isColored);
    }
}

TEST_F(UtilsTest, MissingOrDamagedBuiltInGivesNoList) {
    // A missing built-in list is an ordinary result and gives no value, while asking directly for
    // a saved list that does not exist is an error, as the throw below shows.
    EXPECT_EQ(utils.GetDataFromResourcesBYTES("Mandala"), std::nullopt);
    EXPECT_EQ(utils.LoadSavedOrBuiltIn("Mandala"), std::nullopt);
    EXPECT_EQ(utils.LoadSavedOrBuiltIn(Utils::CUSTOM_PHOTOS_LIST), std::nullopt);
    EXPECT_THROW(utils.GetDataFromSavedBYTES("Mandala"), engine::StorageError);

    resources.Write("Mandala.bytes", "broken");
    EXPECT_THROW(utils.GetDataFromResourcesBYTES("Mandala"), engine::StorageError);
    engine::ScopedLogCapture log;
    // The same damage that makes the direct getter throw ends here as a warning and no list,
    // because no saved copy is there to serve instead.
    EXPECT_EQ(utils.LoadSavedOrBuiltIn("Mandala"), std::nullopt);
    EXPECT_TRUE(log.Contains("built-in list \"Mandala\"", engine::LogLevel::Warn));
}

TEST_F(UtilsTest, BuiltInIsFoundByTheLastPartOfTheName) {
    PixelArtPhotoHolderMulti builtIn;
    builtIn.Initialize({Picture(4)});
    ShipBuiltIn("Transport", builtIn);
    // The folder part is dropped, so this name reads Transport.bytes. Names of saved lists are
    // stricter: a separator in them is refused, as the next test shows.
    std::optional<PixelArtPhotoHolderMulti> list = utils.GetDataFromResourcesBYTES("Lists/Transport");
    ASSERT_TRUE(list);
    EXPECT_EQ(list->newHolder[0]->id, 4);
}

TEST_F(UtilsTest, NamesThatWouldLeaveTheDataFolderAreRefused) {
    PixelArtPhotoHolderMulti list;
    list.Initialize({Picture(0)});
    // The last name needs its explicit length; without it the string would end at the zero byte
    // and become a plain "a".
    for (const std::string& name : std::vector<std::string>{"", ".", "..", "../escape", "a/b", "a\\b", std::string("a\0b", 3)}) {
        SCOPED_TRACE(name);
        EXPECT_THROW(utils.SaveDataToBYTES(name, list), engine::StorageError);
        EXPECT_THROW(utils.GetDataFromSavedBYTES(name), engine::StorageError);
        // The existence check answers false for a bad name, where saving and loading throw.
        EXPECT_FALSE(utils.CheckIfBYTESExists(name));
    }
    EXPECT_TRUE(data.Entries().empty());
    // This is where "../escape" would have landed with .dat added, one level above the data
    // folder, where the check on its entries does not look.
    EXPECT_FALSE(std::filesystem::exists(data.path().parent_path() / "escape.dat"));
}

TEST_F(UtilsTest, FailedSaveReportsAndKeepsTheRecordInMemory) {
    // Saving alone does not move the folder out of the way; only a load through LoadSavedOrBuiltIn
    // sets it aside, as a later test shows.
    std::filesystem::create_directories(data / "Anime.dat");  // a folder where the file should go
    PixelArtPhotoHolderMulti list;
    list.Initialize({Picture(0)});
    list.newHolder[0]->isColored[1] = 1;
    EXPECT_THROW(utils.SaveDataToBYTES("Anime", list), engine::StorageError);
    EXPECT_EQ(list.newHolder[0]->isColored[1], 1);
}

// Progress as the cells colored, for comparing whole lists at a glance.
std::vector<std::vector<std::uint8_t>> ProgressOf(const PixelArtPhotoHolderMulti& list) {
    std::vector<std::vector<std::uint8_t>> out;
    // An empty slot gives an empty vector, so it cannot be mistaken for a picture without colored
    // cells, which gives six zeros.
    for (const auto& r : list.newHolder) out.push_back(r ? r->isColored : std::vector<std::uint8_t>{});
    return out;
}

// Colors every cell, the empty ones with number -1 too, so the flags differ from those of a plain
// Picture.
std::shared_ptr<PixelArtPhotoHolder> Colored(int id) {
    auto r = Picture(id);
    r->isColored.assign(r->isColored.size(), 1);
    return r;
}

// A saved list once replaced the whole built-in one: a saved stand-in or a list saved by an
// older build with fewer pictures hid the real pictures for good. A picture the user colored
// is never dropped either: when the built-in list no longer has its cells, the colored copy
// stays, in its place when the built-in one there is its newer version, else at the end.
TEST_F(UtilsTest, ASavedListCarriesProgressOntoTheBuiltInPicturesAndKeepsWhatTheyLack) {
    PixelArtPhotoHolderMulti builtIn;
    builtIn.Initialize({Picture(0), Picture(1), Picture(2)});
    ShipBuiltIn("Animals", builtIn);
    // Despite its name none is not all zeros: it holds the flags Picture starts with, where cell 2
    // is set. It stands for a picture that took no progress from the saved list.
    const std::vector<std::uint8_t> none = Picture(0)->isColored, all(6, 1);
    // Cell 0 changes from -1 to 0, still a valid palette index. The picture can be stored but no
    // longer has the cells of built-in picture 1, although the id is the same.
    auto redrawn = Colored(1);
    redrawn->fields[0] = 0;
    auto unstartedRedrawn = Picture(1);
    unstartedRedrawn->fields[0] = 0;
    unstartedRedrawn->isStarted = false;

    // In each case ids and expected run in parallel, one entry for each slot of the merged list.
    // Progress follows the picture and not its place: colored pictures 2 and 0 saved in slots 0
    // and 2 give all, none, all in built-in order. Picture 40 has the same cells as picture 0, so
    // the id must keep them apart, and it goes into a new slot at the end.
    const struct {
        const char* what;
        std::vector<std::shared_ptr<PixelArtPhotoHolder>> saved;
        std::vector<int> ids;
        std::vector<std::vector<std::uint8_t>> expected;
    } cases[] = {
        {"fewer slots", {Colored(0)}, {0, 1, 2}, {all, none, none}},
        {"another picture (a stand-in)", {Colored(40)}, {0, 1, 2, 40}, {none, none, none, all}},
        {"pictures moved", {Colored(2), nullptr, Colored(0)}, {0, 1, 2}, {all, none, all}},
        {"the picture at its place was redrawn", {nullptr, redrawn}, {0, 1, 2}, {none, all, none}},
        {"an unstarted picture was redrawn", {nullptr, unstartedRedrawn}, {0, 1, 2}, {none, none, none}},
        {"more slots than the built-in list", {Colored(0), Colored(1), Colored(2), Colored(3)}, {0, 1, 2, 3}, {all, all, all, all}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PixelArtPhotoHolderMulti saved;
        saved.Initialize(c.saved);
        // Writes the file directly and replaces that of the previous case, so a case starts from
        // exactly the saved list it names.
        data.Write("Animals.dat", AsText(utils.ToByteArray(saved)));
        const std::optional<PixelArtPhotoHolderMulti> list = utils.LoadSavedOrBuiltIn("Animals");
        ASSERT_TRUE(list);
        // Must stop the case on a mismatch, since the loop below indexes the merged list by the
        // length of ids.
        ASSERT_EQ(list->newHolder.size(), c.ids.size());
        for (std::size_t i = 0; i < c.ids.size(); ++i) EXPECT_EQ(list->newHolder[i]->id, c.ids[i]);
        EXPECT_EQ(ProgressOf(*list), c.expected);
    }
}

// A content update redraws a picture the user has started: its colored cells, its own cells
// and palette survive the start and every later save (leaving the board saves the list).
TEST_F(UtilsTest, AStartedPictureRedrawnByAContentUpdateKeepsWhatWasColored) {
    PixelArtPhotoHolderMulti builtIn;
    builtIn.Initialize({Picture(0), Picture(1)});
    ShipBuiltIn("Animals", builtIn);
    PixelArtPhotoHolderMulti list = *utils.LoadSavedOrBuiltIn("Animals");
    PixelArtPhotoHolder& started = *list.newHolder[1];
    // Clearing first gives the pattern 1, 0, 0, 1, 0, 0, which differs from the flags Picture
    // starts with, so progress taken from the updated picture would be noticed.
    started.isColored.assign(started.isColored.size(), 0);
    started.isColored[0] = started.isColored[3] = 1;
    started.isStarted = true;
    // A copy by value, because started refers to a record that list owns and the comparison needs
    // the state from before the update.
    const PixelArtPhotoHolder colored = started;
    utils.SaveDataToBYTES("Animals", list);

    auto update = Picture(1);
    // The update differs in both parts: its cells are all 2, the last of the three colours, and a
    // fourth colour is added afterwards. The palette sizes 3 and 4 then show which version was
    // kept.
    update->fields.assign(update->fields.size(), 2);
    update->colors.push_back(engine::Color{0.5f, 0.5f, 0.5f, 1.0f});
    builtIn.newHolder[1] = update;
    ShipBuiltIn("Animals", builtIn);
    // The second round reads the file that the first one saved, so the kept copy has to survive a
    // save of the merged list too.
    for (int start = 0; start < 2; ++start) {
        SCOPED_TRACE(start);
        PixelArtPhotoHolderMulti again = *utils.LoadSavedOrBuiltIn("Animals");
        // Still two slots: the colored copy takes the place of its redrawn version and is not
        // added behind it.
        ASSERT_EQ(again.newHolder.size(), 2u);
        const PixelArtPhotoHolder& kept = *again.newHolder[1];
        EXPECT_EQ(kept.isColored, colored.isColored);
        EXPECT_EQ(kept.fields, colored.fields);
        EXPECT_EQ(kept.colors.size(), colored.colors.size());
        EXPECT_TRUE(kept.isStarted);
        utils.SaveDataToBYTES("Animals", again);
    }
}

TEST_F(UtilsTest, AStandInListIsNeverSaved) {
    PixelArtPhotoHolderMulti standIn;
    standIn.Initialize({Picture(5)});
    standIn.isStandIn = true;
    utils.SaveDataToBYTES("Animals", standIn);
    EXPECT_TRUE(data.Entries().empty());
}

// A folder at a list's path was never set aside, so every later save of that list failed.
TEST_F(UtilsTest, AFolderOrAnOversizedFileAtTheListsPathIsSetAside) {
    PixelArtPhotoHolderMulti builtIn;
    builtIn.Initialize({Picture(7)});
    ShipBuiltIn("Anime", builtIn);
    // The folder has something in it, so it cannot be cleared away like an empty one; it has to be
    // moved as a whole.
    std::filesystem::create_directories(data / "Anime.dat" / "inside");
    {
        engine::ScopedLogCapture log;
        const std::optional<PixelArtPhotoHolderMulti> list = utils.LoadSavedOrBuiltIn("Anime");
        ASSERT_TRUE(list);
        EXPECT_EQ(list->newHolder.size(), 1u);
        EXPECT_TRUE(log.Contains("is not a file", engine::LogLevel::Warn));
    }
    EXPECT_EQ(data.Entries(), (std::set<std::string>{"Anime.dat.damaged-1"}));
    utils.SaveDataToBYTES("Anime", builtIn);
    EXPECT_TRUE(std::filesystem::is_regular_file(data / "Anime.dat"));

    // Larger than any list can be: refused unread (the file is sparse, so this costs nothing).
    std::filesystem::remove(data / "Anime.dat");
    data.Write("Anime.dat", "");
    // One byte over the limit, the smallest size that has to be refused.
    std::filesystem::resize_file(data / "Anime.dat", kMaxPayloadBytes + 1);
    const std::optional<PixelArtPhotoHolderMulti> list = utils.LoadSavedOrBuiltIn("Anime");
    ASSERT_TRUE(list);
    EXPECT_EQ(list->newHolder.size(), 1u);
    // The number counts up because damaged-1 is already taken by the folder set aside above.
    EXPECT_TRUE(data.Entries().contains("Anime.dat.damaged-2"));
}

TEST_F(UtilsTest, NoInputGivesNoResult) {
    // No bytes at all means no list, whereas an encoded list without slots decodes to a list that
    // is present and empty.
    EXPECT_EQ(utils.FromByteArray({}), std::nullopt);
    PixelArtPhotoHolderMulti none;
    const std::optional<PixelPhotoHolderBytesMulti> decoded = utils.FromByteArray(utils.ToByteArray(none));
    ASSERT_TRUE(decoded);
    EXPECT_TRUE(decoded->newHolder.empty());
}

// Every list the app ships must load; a payload change that left them unreadable would empty
// the gallery.
TEST(ShippedLists, EveryBuiltInListDecodes) {
    // This test does not use the fixture, so it sets and resets the resource root itself. The path
    // is a string literal from the build, joined to the one after it.
    engine::Resources::SetRoot(PIXELART_SOURCE_DIR "/resources");
    Utils utils;
    int lists = 0;
    for (const auto& e : std::filesystem::directory_iterator(PIXELART_SOURCE_DIR "/resources")) {
        if (e.path().extension() != ".bytes") continue;
        SCOPED_TRACE(e.path().string());
        ++lists;
        // The stem turns a file such as Animals.bytes into the list name Animals, which the getter
        // expects without its extension.
        const std::optional<PixelArtPhotoHolderMulti> list = utils.GetDataFromResourcesBYTES(e.path().stem().string());
        ASSERT_TRUE(list);
        EXPECT_FALSE(list->newHolder.empty());
    }
    // Without this check a folder with no lists in it would let the test pass having decoded
    // nothing.
    EXPECT_GT(lists, 0);
    engine::Resources::ResetRoot();
}

}  // namespace
}  // namespace app

namespace app {
namespace {

// A picture whose cell numbers run past its palette cannot be stored.
std::shared_ptr<PixelArtPhotoHolder> Unstorable(int id) {
    auto r = std::make_shared<PixelArtPhotoHolder>(FromStorageForm(testing::SamplePicture(id, 3, 2)));
    // The palette has three colours, so cell 1 gets number 7 where 2 is the highest valid one.
    r->fields[1] = static_cast<std::int16_t>(r->colors.size() + 4);
    return r;
}

// Collects the error lines logged while it is in scope; other levels are dropped. The sink holds a
// pointer to this object, so an instance must stay where it was created and must not be copied or
// moved.
struct LogLines {
    std::vector<std::string> errors;
    // Installs the new sink and keeps the one it replaces in a single step. It is declared after
    // errors so that the vector exists before the sink can be called.
    engine::Log::Sink previous = engine::Log::SetSink([this](engine::LogLevel level, std::string_view line) {
        if (level == engine::LogLevel::Error) errors.emplace_back(line);
    });
    // Runs before the members are destroyed, so the sink is gone by the time errors is.
    ~LogLines() { engine::Log::SetSink(previous); }
};

TEST_F(UtilsTest, OneUnstorablePictureIsLeftOutAndTheRestOfItsListIsStillSaved) {
    PixelArtPhotoHolderMulti list;
    list.Initialize({Picture(0), Unstorable(1), Picture(2)});
    LogLines log;
    ASSERT_NO_THROW(utils.SaveDataToBYTES("Animals", list)) << "one bad picture used to fail the whole list";
    ASSERT_EQ(log.errors.size(), 1u);
    EXPECT_NE(log.errors[0].find("picture 1"), std::string::npos) << log.errors[0];
    PixelArtPhotoHolderMulti back = utils.GetDataFromSavedBYTES("Animals");
    // The refused picture leaves a null slot behind instead of closing the gap, so picture 2 is
    // still found at index 2.
    ASSERT_EQ(back.newHolder.size(), 3u) << "the others keep their places";
    EXPECT_EQ(back.newHolder[0]->id, 0);
    EXPECT_EQ(back.newHolder[1], nullptr);
    EXPECT_EQ(back.newHolder[2]->id, 2);
}

TEST_F(UtilsTest, AListRefusesAnUnstorablePictureWhereItEnters) {
    PixelArtPhotoHolderMulti list;
    list.Initialize({Picture(0)});
    LogLines log;
    EXPECT_FALSE(AdmitRecord(list, 1, Unstorable(1), "Animals"));
    EXPECT_EQ(list.newHolder.size(), 1u) << "the list is left as it was";
    ASSERT_EQ(log.errors.size(), 1u);
    EXPECT_NE(log.errors[0].find("Animals"), std::string::npos) << log.errors[0];
    // The list has one slot, and admitting a picture at index 3 grows it to four.
    EXPECT_TRUE(AdmitRecord(list, 3, Picture(3), "Animals"));
    ASSERT_EQ(list.newHolder.size(), 4u);
    EXPECT_EQ(list.newHolder[3]->id, 3);
    // An empty text means that the picture can be stored.
    EXPECT_TRUE(StorageProblem(*list.newHolder[0]).empty());
}

}  // namespace
}  // namespace app
