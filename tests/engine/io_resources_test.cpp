/*
 * Checks how Resources turns a name into a file under its root and loads it as bytes, text,
 * texture or audio clip. A load gives an empty result when nothing fits, and names that could
 * point outside the root are refused before any file is considered. The root is process-wide: it
 * comes from SetRoot, or from PIXELART_RESOURCES after ResetRoot, so the tests put it back when
 * they end.
 */
#include "engine/io/resources.hpp"

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/audio/audio_clip.hpp"
#include "engine/render/texture2d.hpp"
#include "tests/engine/io_temp_dir.hpp"

namespace {

using engine::Resources;
namespace fs = std::filesystem;

std::string AsString(const std::vector<std::uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

// Gives each test its own folder with res inside it as the root. secret.bytes lies beside res, so
// a name that climbs out would find a real file.
class ResourcesTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = std::make_unique<engine_test::TempDir>();
        dir().Write("res/Animals.bytes", "animal list");
        dir().Write("res/Localization/Interface/English.xml", "\xEF\xBB\xBF<texts/>");
        dir().Write("res/Both.txt", "from txt");
        dir().Write("res/Both.xml", "from xml");
        dir().Write("res/Both.bytes", "from bytes");
        dir().Write("res/notes.md", "exact name");
        dir().Write("res/Broken.png", "not an image");
        dir().Write("secret.bytes", "outside the folder");
        // Two pixels wide with just the second one set to red, so a test can tell that decoding
        // kept size and position.
        engine::Texture2D t(2, 1);
        t.SetPixel(1, 0, engine::Color(1, 0, 0));
        auto png = t.EncodeToPNG();
        dir().Write("res/Sprites/dot.png", std::string_view(reinterpret_cast<const char*>(png.data()), png.size()));
        Resources::SetRoot(dir() / "res");
    }
    // Runs before the fixture's members are destroyed, so Resources stops pointing at the folder
    // before its TempDir goes.
    void TearDown() override { Resources::ResetRoot(); }
    engine_test::TempDir& dir() { return *root; }
    std::unique_ptr<engine_test::TempDir> root;
};

TEST_F(ResourcesTest, NamesWithoutExtensionFindTheirFile) {
    EXPECT_EQ(AsString(*Resources::LoadBytes("Animals")), "animal list");
    // The byte-order mark is dropped from text.
    EXPECT_EQ(*Resources::LoadText("Localization/Interface/English"), "<texts/>");
    EXPECT_EQ(*Resources::LoadText("notes.md"), "exact name");
    // Each loader has its own order when several files share a name.
    EXPECT_EQ(*Resources::LoadText("Both"), "from txt");
    EXPECT_EQ(AsString(*Resources::LoadBytes("Both")), "from bytes");

    auto tex = Resources::LoadTexture("Sprites/dot");
    ASSERT_TRUE(tex);
    EXPECT_EQ(tex->width(), 2);
    EXPECT_EQ(tex->GetPixel(1, 0), engine::Color(1, 0, 0));
    EXPECT_EQ(tex->name, "dot");

    EXPECT_TRUE(Resources::Exists("Animals"));
    EXPECT_TRUE(Resources::Exists("Sprites/dot"));
    EXPECT_FALSE(Resources::Exists("Sprites"));  // a folder is not a resource
}

TEST_F(ResourcesTest, MissingOrUndecodableGiveNothing) {
    EXPECT_FALSE(Resources::LoadBytes("Nope"));
    EXPECT_FALSE(Resources::LoadText("Localization/Interface/Klingon"));
    // Animals exists, but as .bytes, which neither the texture nor the audio loader accepts;
    // Broken has the right extension and fails in decoding.
    EXPECT_FALSE(Resources::LoadTexture("Animals"));
    EXPECT_FALSE(Resources::LoadTexture("Broken"));
    EXPECT_FALSE(Resources::LoadAudioClip("Animals"));
    EXPECT_FALSE(Resources::Exists("Nope"));
}

TEST_F(ResourcesTest, NamesThatCouldLeaveTheFolderAreRefused) {
    // Several of these would reach a real file if simply joined to the root: ../secret and the
    // absolute path lead to secret.bytes, ./Animals and Sprites//dot to files inside. An empty
    // result therefore shows that the name was refused, not that the file was missing. The length
    // 12 keeps the zero byte and what follows it: 7 + 1 + 4.
    const std::string names[] = {
        "",       "/etc/passwd", "../secret",  "Sprites/../../secret", "..", "Sprites\\dot", "Sprites//dot",
        "./Animals", "Sprites/", std::string("Animals\0.png", 12), (dir() / "secret").string(),
    };
    for (const auto& name : names) {
        EXPECT_FALSE(Resources::IsValidName(name)) << name;
        EXPECT_FALSE(Resources::LoadBytes(name)) << name;
        EXPECT_FALSE(Resources::LoadText(name)) << name;
        EXPECT_FALSE(Resources::LoadTexture(name)) << name;
        EXPECT_FALSE(Resources::Exists(name)) << name;
    }
    EXPECT_TRUE(Resources::IsValidName("Localization/Interface/English"));
    // Two dots inside a longer path part are allowed; a part that is exactly ".." is not.
    EXPECT_TRUE(Resources::IsValidName("a..b/c.d"));
}

TEST(ResourcesRoot, ExplicitRootBeatsTheEnvironment) {
    const char* old = std::getenv("PIXELART_RESOURCES");
    // Copied because setenv may invalidate the pointer getenv returned; afterwards old serves just
    // to tell an unset variable from an empty one.
    const std::string saved = old ? old : "";
    ::setenv("PIXELART_RESOURCES", "/from/env", 1);
    Resources::ResetRoot();
    EXPECT_EQ(Resources::Root(), fs::path("/from/env"));
    Resources::SetRoot("/explicit");
    EXPECT_EQ(Resources::Root(), fs::path("/explicit"));
    Resources::ResetRoot();
    if (old) {
        ::setenv("PIXELART_RESOURCES", saved.c_str(), 1);
    } else {
        ::unsetenv("PIXELART_RESOURCES");
    }
}

}  // namespace

namespace {

// The app's own shipped files load through the same paths the app uses.
TEST(ShippedResources, SoundsAndTextsLoad) {
    Resources::SetRoot(fs::path(PIXELART_SOURCE_DIR) / "resources");
    EXPECT_TRUE(Resources::LoadText("Localization/Interface/ENGLISH"));
    for (const auto& e : fs::directory_iterator(Resources::Root() / "Sounds")) {
        if (e.path().extension() != ".wav") continue;
        // The stem drops .wav, so a file click.wav is asked for as Sounds/click and the loader
        // must find the extension itself.
        auto clip = Resources::LoadAudioClip("Sounds/" + e.path().stem().string());
        ASSERT_TRUE(clip) << e.path();
        EXPECT_GT(clip->length(), 0.0f) << e.path();
        EXPECT_GT(clip->frequency(), 0) << e.path();
    }
    Resources::ResetRoot();
}

}  // namespace
