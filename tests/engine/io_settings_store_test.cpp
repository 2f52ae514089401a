/*
 * Checks the settings file: SettingsFile loads its JSON in the constructor, answers reads from
 * memory and writes to disk on Save. A missing file starts empty, a single bad value is skipped
 * with a warning, and a file unusable as a whole is renamed aside, with loadProblem saying where.
 * SettingsStore offers the same calls on one process-wide instance that Open binds to a path and
 * Reset clears. Tests reopen the path with a new SettingsFile to see what really reached the disk.
 */
#include "engine/io/settings_store.hpp"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>
#include <filesystem>
#include <string_view>

#include "engine/core/log.hpp"
#include "engine/io/storage_error.hpp"
#include "tests/engine/io_temp_dir.hpp"

namespace {

using engine::SettingsFile;
using engine::SettingsStore;
using engine_test::TempDir;

TEST(SettingsFile, ValuesSurviveSaveAndReopenWithTheirTypes) {
    TempDir dir;
    const auto path = dir / "settings.json";
    {
        // The inner scope ends this object before the reopening, so the values checked below can
        // come from the file alone.
        SettingsFile s(path);
        s.SetInt("SETTINGS_SOUND_ENABLED", 0);
        // The smallest 32-bit int, written as a subtraction because 2147483648 does not fit an int
        // literal.
        s.SetInt("negative", -2147483647 - 1);
        s.SetFloat("volume", 0.25f);
        s.SetString("CURRENT_LANGUAGE_KEY", "GERMAN");
        s.SetString("TimeOfEditДети ✓ 3", "638412345678901234");
        s.Save();
    }
    SettingsFile s(path);
    EXPECT_TRUE(s.loadProblem().empty());
    EXPECT_EQ(s.GetInt("SETTINGS_SOUND_ENABLED", 1), 0);
    EXPECT_EQ(s.GetInt("negative"), -2147483647 - 1);
    EXPECT_FLOAT_EQ(s.GetFloat("volume"), 0.25f);
    EXPECT_EQ(s.GetString("CURRENT_LANGUAGE_KEY", "ENGLISH"), "GERMAN");
    EXPECT_EQ(s.GetString("TimeOfEditДети ✓ 3"), "638412345678901234");
    // A key read as another type than it holds gives the caller's default.
    EXPECT_EQ(s.GetInt("CURRENT_LANGUAGE_KEY", 7), 7);
    EXPECT_EQ(s.GetString("SETTINGS_SOUND_ENABLED", "none"), "none");
}

TEST(SettingsFile, MissingKeysGiveTheCallersDefault) {
    TempDir dir;
    SettingsFile s(dir / "absent.json");
    EXPECT_TRUE(s.loadProblem().empty());
    EXPECT_EQ(s.GetInt("SETTINGS_VIBRATION_ENABLED", 1), 1);
    EXPECT_EQ(s.GetInt("NUMBER_OF_ENTRIES_IN_APP", 0), 0);
    EXPECT_EQ(s.GetString("PATH_FOR_NOTF_LARGE_PHOTO", "init_path"), "init_path");
    EXPECT_FALSE(s.HasKey("NUMBER_OF_ENTRIES_IN_APP"));
    // Reading does not create the file.
    EXPECT_TRUE(dir.Entries().empty());
}

TEST(SettingsFile, WritesActAtOnceButReachDiskOnlyOnSave) {
    TempDir dir;
    const auto path = dir / "settings.json";
    SettingsFile s(path);
    s.SetInt("a", 1);
    s.SetString("a", "now a string");
    EXPECT_EQ(s.GetString("a"), "now a string");
    // Setting a key again replaces its type too: the 1 from before is gone, so GetInt falls back
    // to -1.
    EXPECT_EQ(s.GetInt("a", -1), -1);
    // A separate object reads the disk, where no file exists yet, so it sees neither of the two
    // writes.
    EXPECT_FALSE(SettingsFile(path).HasKey("a"));
    s.Save();
    EXPECT_EQ(SettingsFile(path).GetString("a"), "now a string");
}

TEST(SettingsFile, DeleteKeyAndDeleteAllPersist) {
    TempDir dir;
    const auto path = dir / "settings.json";
    SettingsFile s(path);
    s.SetString("TimeOfEditcustomImage0", "1");
    s.SetString("TimeOfEditcustomImage1", "2");
    s.SetInt("keep", 5);
    s.DeleteKey("TimeOfEditcustomImage0");
    s.DeleteKey("never there");
    EXPECT_FALSE(s.HasKey("TimeOfEditcustomImage0"));
    s.Save();
    {
        SettingsFile reopened(path);
        EXPECT_FALSE(reopened.HasKey("TimeOfEditcustomImage0"));
        EXPECT_TRUE(reopened.HasKey("TimeOfEditcustomImage1"));
        EXPECT_EQ(reopened.GetInt("keep"), 5);
    }
    s.DeleteAll();
    EXPECT_FALSE(s.HasKey("keep"));
    s.Save();
    EXPECT_FALSE(SettingsFile(path).HasKey("keep"));
}

TEST(SettingsFile, SaveReplacesTheFileWithoutLeavingATemporary) {
    TempDir dir;
    SettingsFile s(dir / "settings.json");
    for (int i = 0; i < 3; ++i) {
        s.SetInt("count", i);
        s.Save();
    }
    // From the second round on, Save goes over an existing file; a temporary left by one of the
    // three saves would show up here as an extra entry.
    EXPECT_EQ(dir.Entries(), std::set<std::string>{"settings.json"});
    EXPECT_EQ(SettingsFile(dir / "settings.json").GetInt("count"), 2);
}

TEST(SettingsFile, InvalidUtf8IsStoredAsReplacementCharactersConsistently) {
    TempDir dir;
    const auto path = dir / "settings.json";
    // The bytes FF and FE cannot occur in UTF-8, so each becomes its own U+FFFD, stored as EF BF
    // BD.
    const std::string badKey = "name\xff\xfe";
    SettingsFile s(path);
    s.SetString(badKey, "value\xc3");
    s.Save();  // would throw from the JSON writer if raw bytes reached it
    SettingsFile reopened(path);
    EXPECT_TRUE(reopened.loadProblem().empty());
    // Lookups convert the key the same way SetString did, so the raw bytes and the spelled-out
    // replacement characters find the same entry. Keys that differ just in their invalid bytes can
    // therefore collide.
    EXPECT_TRUE(reopened.HasKey(badKey));
    EXPECT_EQ(reopened.GetString(badKey), "value\xEF\xBF\xBD");
    EXPECT_EQ(reopened.GetString("name\xEF\xBF\xBD\xEF\xBF\xBD"), "value\xEF\xBF\xBD");
}

TEST(SettingsFile, NonFiniteFloatsAreRefusedSoTheFileStaysReadable) {
    TempDir dir;
    const auto path = dir / "settings.json";
    SettingsFile s(path);
    s.SetFloat("f", 1.5f);
    // JSON has no number for NaN or infinity. The setter drops such a value without throwing, so f
    // keeps its 1.5 and g is not created.
    s.SetFloat("f", std::nanf(""));
    s.SetFloat("g", INFINITY);
    EXPECT_FLOAT_EQ(s.GetFloat("f"), 1.5f);
    EXPECT_FALSE(s.HasKey("g"));
    s.Save();
    EXPECT_TRUE(SettingsFile(path).loadProblem().empty());
}

// 1e39 once read as infinity, was written back as null, and the next start set the whole file
// aside: every setting lost. A true, a list or an object under one key did the same.
TEST(SettingsFile, ValuesTheStoreCannotHoldReadAsMissingAndTheOtherSettingsStay) {
    // Floats end near 3.4028e38, so 3.5e38 is just too large; 4294967296 is 2^32 and -2147483649
    // is one below the smallest int. Whole numbers outside the int range are not turned into
    // floats either, and booleans are not read as 0 or 1.
    const char* values[] = {"1e39", "-1e39", "3.5e38", "4294967296", "-2147483649", "null",
                            "true", "false", "[]", "[1]", "{}", R"({"a": 1})"};
    for (const char* value : values) {
        SCOPED_TRACE(value);
        TempDir dir;
        const auto path = dir / "settings.json";
        dir.Write("settings.json", std::string(R"({"version": 1, "values": {"keep": 5, "bad": )") + value + "}}");
        // Must exist before the SettingsFile, since the warning is logged while the constructor
        // loads.
        engine::ScopedLogCapture log;
        SettingsFile s(path);
        EXPECT_TRUE(s.loadProblem().empty()) << s.loadProblem();
        EXPECT_EQ(s.GetInt("keep"), 5);
        EXPECT_FALSE(s.HasKey("bad"));
        EXPECT_EQ(s.GetFloat("bad", 2.0f), 2.0f);
        EXPECT_TRUE(log.Contains("\"bad\"", engine::LogLevel::Warn));
        s.Save();
        // No .damaged file appears: one bad value costs its own key, not the whole file.
        EXPECT_EQ(dir.Entries(), (std::set<std::string>{"settings.json"}));
        EXPECT_EQ(dir.Read("settings.json").find("null"), std::string::npos);
        EXPECT_EQ(SettingsFile(path).GetInt("keep"), 5);
    }
    TempDir dir;
    dir.Write("settings.json", R"({"version": 1, "values": {"f": 3e38}})");
    EXPECT_FLOAT_EQ(SettingsFile(dir / "settings.json").GetFloat("f"), 3e38f) << "the largest floats still read";
}

// A FIFO at settings.json once blocked start-up for good, a link to /dev/zero read until the
// memory ran out.
TEST(SettingsFile, SomethingThatIsNotAFileAtItsPathIsSetAsideWithoutReadingIt) {
    for (const char* what : {"fifo", "device", "folder"}) {
        SCOPED_TRACE(what);
        TempDir dir;
        const auto path = dir / "settings.json";
        // A FIFO opened for reading in the ordinary way waits for a writer, and none comes here,
        // so a loader that opened it like that would hang the test.
        if (std::string_view(what) == "fifo") ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
        if (std::string_view(what) == "device") std::filesystem::create_symlink("/dev/zero", path);
        if (std::string_view(what) == "folder") std::filesystem::create_directory(path);
        engine::ScopedLogCapture log;
        SettingsFile s(path);
        // The new name shows that the path was freed by renaming, so the Save below can create an
        // ordinary file there.
        EXPECT_NE(s.loadProblem().find("settings.json.damaged-1"), std::string::npos) << s.loadProblem();
        s.SetInt("a", 1);
        s.Save();
        EXPECT_EQ(SettingsFile(path).GetInt("a"), 1);
    }
}

TEST(SettingsFile, SaveFailureIsReportedAsStorageError) {
    TempDir dir;
    dir.Write("blocker", "a file where a folder should be");
    // The parent is a regular file, so no settings.json can be created below it. Construction
    // still has to succeed; the trouble is reported by Save.
    SettingsFile s(dir / "blocker" / "settings.json");
    s.SetInt("a", 1);
    EXPECT_THROW(s.Save(), engine::StorageError);
    // A failed save keeps the value in memory, so the caller can go on or try again.
    EXPECT_EQ(s.GetInt("a"), 1);
}

struct DamagedCase {
    const char* label;
    std::string content;
};

// GoogleTest finds this through argument-dependent lookup and prints the label in its messages;
// without it the struct would show up as raw bytes.
void PrintTo(const DamagedCase& c, std::ostream* os) { *os << c.label; }

class DamagedSettings : public ::testing::TestWithParam<DamagedCase> {};

TEST_P(DamagedSettings, IsSetAsideAndTheStoreStartsWithDefaults) {
    TempDir dir;
    const auto path = dir / "settings.json";
    dir.Write("settings.json", GetParam().content);

    engine::ScopedLogCapture log;
    SettingsFile s(path);
    EXPECT_EQ(s.GetInt("SETTINGS_SOUND_ENABLED", 1), 1);
    // Nothing is rescued from a damaged file: in the Truncated case the pair "a": 1 is complete,
    // yet the key must be missing.
    EXPECT_FALSE(s.HasKey("a"));
    const auto aside = dir / "settings.json.damaged-1";
    EXPECT_EQ(dir.Read("settings.json.damaged-1"), GetParam().content) << "the damaged file is kept as it was";
    EXPECT_NE(s.loadProblem().find(path.string()), std::string::npos) << s.loadProblem();
    EXPECT_NE(s.loadProblem().find(aside.string()), std::string::npos) << s.loadProblem();
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].level, engine::LogLevel::Warn);
    EXPECT_EQ(log.lines()[0].text, s.loadProblem());

    // The app goes on and its next save makes a good file again.
    s.SetInt("a", 3);
    s.Save();
    EXPECT_EQ(SettingsFile(path).GetInt("a"), 3);
}

// Some of these are valid JSON but not valid settings: a top-level array, no values object, or the
// unknown version 9. Bytes that are not UTF-8 spoil a file on loading, whereas SetString replaces
// them.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedSettings,
    ::testing::Values(DamagedCase{"NotJson", "settings? no"},
                      DamagedCase{"Empty", ""},
                      DamagedCase{"Truncated", R"({"version": 1, "values": {"a": 1, "b": "te)"},
                      DamagedCase{"TopLevelArray", R"([1, 2])"},
                      DamagedCase{"NoValues", R"({"version": 1})"},
                      DamagedCase{"UnknownVersion", R"({"version": 9, "values": {}})"},
                      DamagedCase{"InvalidUtf8", "{\"version\": 1, \"values\": {\"a\xff\": 1}}"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(SettingsFile, ASecondDamagedFileDoesNotOverwriteTheFirstOneSetAside) {
    TempDir dir;
    dir.Write("settings.json", "first");
    // The constructor alone moves the file aside, which frees the path for the next Write. The
    // second load finds damaged-1 taken and goes on to damaged-2.
    SettingsFile first(dir / "settings.json");
    dir.Write("settings.json", "second");
    SettingsFile second(dir / "settings.json");
    EXPECT_EQ(dir.Read("settings.json.damaged-1"), "first");
    EXPECT_EQ(dir.Read("settings.json.damaged-2"), "second");
}

TEST(SettingsStore, ProcessWideStoreBindsToAFileAndResets) {
    TempDir dir;
    SettingsStore::Reset();
    SettingsStore::SetInt("memory only", 1);
    EXPECT_NO_THROW(SettingsStore::Save());  // nothing to write to yet

    SettingsStore::Open(dir / "settings.json");
    // Open replaces the contents with those of the file instead of merging, so the value set
    // before it is gone.
    EXPECT_FALSE(SettingsStore::HasKey("memory only"));
    SettingsStore::SetInt("NUMBER_OF_FINISHED_PHOTOS", 1);
    SettingsStore::SetString("CURRENT_LANGUAGE_KEY", "FRENCH");
    SettingsStore::Save();

    // Clears what is in memory but leaves the file, which is why the second Open finds the saved 1
    // again.
    SettingsStore::Reset();
    EXPECT_EQ(SettingsStore::GetInt("NUMBER_OF_FINISHED_PHOTOS", 0), 0);

    SettingsStore::Open(dir / "settings.json");
    EXPECT_EQ(SettingsStore::GetInt("NUMBER_OF_FINISHED_PHOTOS", 0), 1);
    EXPECT_EQ(SettingsStore::GetString("CURRENT_LANGUAGE_KEY", "ENGLISH"), "FRENCH");
    SettingsStore::DeleteKey("CURRENT_LANGUAGE_KEY");
    EXPECT_EQ(SettingsStore::GetString("CURRENT_LANGUAGE_KEY", "ENGLISH"), "ENGLISH");
    SettingsStore::DeleteAll();
    EXPECT_FALSE(SettingsStore::HasKey("NUMBER_OF_FINISHED_PHOTOS"));
    SettingsStore::Reset();
}

}  // namespace
