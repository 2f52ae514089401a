/*
 * Checks where the data folder ends up: Resolve picks a path from the command line and
 * environment, ParseDataDirArgument extracts the option, and Set or Init stores the choice for
 * Path to return and create. Resolve takes its environment lookup as a function, so these cases
 * run on maps and lambdas without touching the real variables. The stored choice belongs to the
 * process, not to an object, so tests that set it end with Reset.
 */
#include "engine/io/data_folder.hpp"

#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "engine/io/storage_error.hpp"
#include "tests/engine/io_temp_dir.hpp"

namespace {

using engine::DataFolder;
namespace fs = std::filesystem;

struct ResolveCase {
    const char* label;
    std::optional<std::string> commandLine;
    std::map<std::string, std::string> env;
    std::string expected;
};

class DataFolderResolve : public ::testing::TestWithParam<ResolveCase> {};

TEST_P(DataFolderResolve, FollowsTheOrderOfSources) {
    const auto& c = GetParam();
    auto env = [&](const char* name) -> std::optional<std::string> {
        // An absent name gives nullopt, while a variable set to "" comes through as an empty
        // string; EmptyVariablesCountAsUnset depends on that difference.
        auto it = c.env.find(name);
        if (it == c.env.end()) return std::nullopt;
        return it->second;
    };
    EXPECT_EQ(DataFolder::Resolve(c.commandLine, env), fs::path(c.expected));
}

const std::map<std::string, std::string> kAll = {
    {"PIXELART_DATA_DIR", "/env/data"}, {"XDG_DATA_HOME", "/xdg"}, {"HOME", "/home/u"}};

INSTANTIATE_TEST_SUITE_P(
    Cases, DataFolderResolve,
    ::testing::Values(
        ResolveCase{"CommandLineWins", "/cli/dir", kAll, "/cli/dir"},
        ResolveCase{"EnvBeforeXdg", std::nullopt, kAll, "/env/data"},
        ResolveCase{"XdgBeforeHome", std::nullopt, {{"XDG_DATA_HOME", "/xdg"}, {"HOME", "/home/u"}}, "/xdg/quillamon"},
        ResolveCase{"HomeLast", std::nullopt, {{"HOME", "/home/u"}}, "/home/u/.local/share/quillamon"},
        ResolveCase{"EmptyVariablesCountAsUnset", std::nullopt,
                    {{"PIXELART_DATA_DIR", ""}, {"XDG_DATA_HOME", ""}, {"HOME", "/home/u"}},
                    "/home/u/.local/share/quillamon"},
        ResolveCase{"RelativeXdgIsIgnored", std::nullopt, {{"XDG_DATA_HOME", "rel/xdg"}, {"HOME", "/home/u"}},
                    "/home/u/.local/share/quillamon"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(DataFolder, WithoutAnySourceResolvingFailsClearly) {
    auto none = [](const char*) -> std::optional<std::string> { return std::nullopt; };
    EXPECT_THROW(DataFolder::Resolve(std::nullopt, none), engine::StorageError);
    // An empty --data-dir once fell through to the real profile folder.
    auto home = [](const char* n) -> std::optional<std::string> {
        return std::string_view(n) == "HOME" ? std::optional<std::string>("/home/u") : std::nullopt;
    };
    // HOME alone would resolve here, yet the empty option must throw: std::string() is a value,
    // unlike nullopt, which stands for an option not given.
    EXPECT_THROW(DataFolder::Resolve(std::string(), home), engine::StorageError);
}

TEST(DataFolder, ParsesTheDataDirOption) {
    struct Case {
        std::vector<const char*> argv;
        std::optional<std::string> expected;
    };
    // A lone --data-dir gives nullopt, as if absent, but --data-dir= gives an empty string, which
    // Resolve then refuses. When the option is repeated, the last one counts.
    const std::vector<Case> cases = {
        {{"app"}, std::nullopt},
        {{"app", "--data-dir", "/a b"}, "/a b"},
        {{"app", "--headless", "--data-dir=/x", "--other"}, "/x"},
        {{"app", "--data-dir"}, std::nullopt},
        {{"app", "--data-dir="}, ""},
        {{"app", "--data-dirt", "/x"}, std::nullopt},
        {{"app", "--data-dir", "/first", "--data-dir", "/last"}, "/last"},
    };
    for (const auto& c : cases) {
        // These vectors have no null after the last argument, unlike main's argv, so the parser
        // must stop at the count.
        EXPECT_EQ(DataFolder::ParseDataDirArgument(static_cast<int>(c.argv.size()), c.argv.data()), c.expected)
            << c.argv.size() << " arguments";
    }
}

TEST(DataFolder, IsCreatedOnFirstUseAndHoldsTheSettingsFile) {
    engine_test::TempDir dir;
    const fs::path folder = dir / "nested" / "data";
    DataFolder::Set(folder);
    // Set just records the path; the folder and its missing parent appear with the Path call on
    // the next line.
    EXPECT_FALSE(fs::exists(folder));
    EXPECT_EQ(DataFolder::Path(), folder);
    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_EQ(DataFolder::SettingsPath(), folder / "settings.json");

    const char* argv[] = {"app", "--data-dir", nullptr};
    const std::string other = (dir / "other").string();
    argv[2] = other.c_str();
    DataFolder::Init(3, argv);
    EXPECT_EQ(DataFolder::Path(), fs::path(other));
    DataFolder::Reset();
}

TEST(DataFolder, AFileInTheWayIsAStorageError) {
    engine_test::TempDir dir;
    dir.Write("taken", "x");
    // Set accepts the path without complaint; the error comes from Path, when it needs a directory
    // where a file stands.
    DataFolder::Set(dir / "taken");
    EXPECT_THROW(DataFolder::Path(), engine::StorageError);
    DataFolder::Reset();
}

}  // namespace
