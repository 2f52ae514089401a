// The built-in lists as the build produced them into the resource folder.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/data/utils.hpp"
#include "engine/io/resources.hpp"

namespace app {
namespace {

using nlohmann::json;

// A missing catalogue.json comes back as a null value, so tests must assert on is_null() before
// indexing. Text that is not valid JSON makes parse throw, which fails the calling test.
json Catalogue() {
    const auto text = engine::Resources::LoadText("catalogue.json");
    if (!text) return {};
    return json::parse(*text);
}

// Through the reader the gallery uses for built-in lists.
PixelArtPhotoHolderMulti LoadList(const std::string& name) {
    Utils utils;
    auto list = utils.GetDataFromResourcesBYTES(name);
    // Throwing puts the list's name in the failure, and it also ends the calling test before the
    // remaining lists are looked at.
    if (!list) throw std::runtime_error("no built-in resource " + name);
    return std::move(*list);
}

struct ShippedList {
    std::string name;
    int count;
};

// Flattens the catalogue into one sequence: categories, then the bonus list, then special events,
// whose name and count sit under different keys. The catalogue must not be null, because
// operator[] on a const json does not create missing keys.
std::vector<ShippedList> AllLists(const json& c) {
    std::vector<ShippedList> out;
    for (const auto& cat : c["categories"]) out.push_back({cat["name"], cat["count"]});
    out.push_back({c["bonus"]["name"], c["bonus"]["count"]});
    for (const auto& e : c["specialEvents"]) out.push_back({e["specialEventName"], e["numberOfPhotos"]});
    return out;
}

// Tile names are a list name followed by an index, as in Animals3, so digits are banned from list
// names and no category name may sit inside another list's name.
TEST(ShippedContent, CategoryNamesFollowTheTileNameRules) {
    const json c = Catalogue();
    ASSERT_FALSE(c.is_null()) << "catalogue.json missing from " << engine::Resources::Root();
    const std::vector<std::string> expected = {"Animals", "Anime",  "Architecture", "Character", "Fashion",
                                               "Food",    "Mandala", "Objects",     "PopArt",    "Transport"};
    std::vector<std::string> names;
    for (const auto& cat : c["categories"]) names.push_back(cat["name"]);
    EXPECT_EQ(names, expected);
    EXPECT_EQ(c["bonus"]["name"], "BonusContent");

    std::vector<std::string> all = names;
    for (const auto& e : c["specialEvents"]) all.push_back(e["specialEventName"]);
    for (const std::string& n : all) {
        EXPECT_EQ(n.find_first_of("0123456789"), std::string::npos) << n;
        for (const std::string& other : names)
            if (other != n) {
                // With a category called Art, searching PopArt would give position 3 instead of
                // npos and fail. The condition above skips a name compared with itself, which
                // would match at 0.
                EXPECT_EQ(n.find(other), std::string::npos) << other << " inside " << n;
            }
        // Here the search is turned round: a list called Event would be found inside SpecialEvent
        // and fail.
        for (const char* fixed : {"customImage", "BonusContent", "SpecialEvent"})
            EXPECT_EQ(std::string(fixed).find(n), std::string::npos) << n << " inside " << fixed;
    }
}

TEST(ShippedContent, EveryListDecodesWithItsConfiguredCountAndSoundRecords) {
    const json c = Catalogue();
    ASSERT_FALSE(c.is_null());
    for (const ShippedList& l : AllLists(c)) {
        SCOPED_TRACE(l.name);
        const PixelArtPhotoHolderMulti list = LoadList(l.name);
        EXPECT_GE(list.newHolder.size(), 4u);
        EXPECT_EQ(static_cast<int>(list.newHolder.size()), l.count);
        std::set<int> widths;
        std::set<std::size_t> palettes;
        for (std::size_t i = 0; i < list.newHolder.size(); ++i) {
            const auto& r = list.newHolder[i];
            // The ASSERTs stop the test early because the later checks dereference the record and
            // rely on its sizes.
            ASSERT_NE(r, nullptr) << i;
            ASSERT_EQ(r->fields.size(), r->CellCount()) << i;
            // Comparing with a zero-filled vector checks length and content together: one byte per
            // cell, none colored yet.
            ASSERT_EQ(r->isColored, std::vector<std::uint8_t>(r->CellCount(), 0)) << i;
            EXPECT_FALSE(r->isFinished || r->isStarted || r->isFromDevice) << i;
            EXPECT_LE(r->colors.size(), 44u) << i;
            bool anyCell = false;
            // A field is -1 for no color or an index into this picture's own colors, so with 12
            // colors 0 to 11 pass. The size is cast to int so that -1 is not compared as a huge
            // unsigned number.
            for (std::int16_t f : r->fields) {
                ASSERT_GE(f, -1);
                ASSERT_LT(f, static_cast<int>(r->colors.size()));
                anyCell |= f >= 0;
            }
            // A picture made only of -1 would pass the range checks above yet leave nothing to
            // color.
            EXPECT_TRUE(anyCell) << i;
            widths.insert(r->width);
            palettes.insert(r->colors.size());
        }
        for (int w : widths) EXPECT_TRUE(std::set<int>({10, 15, 20, 30, 50, 80, 100, 150}).contains(w)) << w;
        // Variety in width is asked only of longer lists: 15 pictures may share one width, 16 need
        // at least three. Differing palette sizes are required whatever the length.
        if (list.newHolder.size() >= 16) {
            EXPECT_GE(widths.size(), 3u);
        }
        EXPECT_GE(palettes.size(), 2u);
    }
}

TEST(ShippedContent, BonusReleasesAndEventWindowsAreUsable) {
    const json c = Catalogue();
    ASSERT_FALSE(c.is_null());
    const auto& bonus = c["bonus"]["bonusList"];
    EXPECT_GE(bonus.size(), 12u);
    EXPECT_EQ(static_cast<int>(bonus.size()), c["bonus"]["count"].get<int>());  // one setting per slot
    for (const auto& b : bonus) {
        // The index is zero-based into the categories array, so ten categories allow 0 to 9.
        EXPECT_GE(b["categoryIndex"].get<int>(), 0);
        EXPECT_LT(b["categoryIndex"].get<int>(), static_cast<int>(c["categories"].size()));
        EXPECT_GE(b["dayToStart"].get<int>(), 1);
        EXPECT_GE(b["daysLasting"].get<int>(), 1);
    }
    EXPECT_EQ(bonus[0]["dayToStart"], 1);

    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};  // no 29 February
    ASSERT_GE(c["specialEvents"].size(), 4u);
    for (const auto& e : c["specialEvents"]) {
        SCOPED_TRACE(e["specialEventName"].get<std::string>());
        // These must be ASSERTs, since the month minus one indexes kDays below and a month of 13
        // would read past its end.
        for (const char* m : {"startingMonth", "endingMonth"}) {
            ASSERT_GE(e[m].get<int>(), 1);
            ASSERT_LE(e[m].get<int>(), 12);
        }
        EXPECT_GE(e["startingDay"].get<int>(), 1);
        EXPECT_LE(e["startingDay"].get<int>(), kDays[e["startingMonth"].get<int>() - 1]);
        EXPECT_GE(e["endingDay"].get<int>(), 1);
        EXPECT_LE(e["endingDay"].get<int>(), kDays[e["endingMonth"].get<int>() - 1]);
        // Month * 100 + day orders dates within a year. A window from 20 December to 6 January
        // compares 106 < 1220, so it must be flagged as ending next year; one that starts and ends
        // on the same day must not.
        const bool wraps = e["endingMonth"].get<int>() * 100 + e["endingDay"].get<int>() <
                           e["startingMonth"].get<int>() * 100 + e["startingDay"].get<int>();
        EXPECT_EQ(e["endsNextYear"].get<bool>(), wraps);
        EXPECT_GT(e["xmlIndex"].get<int>(), 0);
    }
}

TEST(ShippedContent, EveryPictureHasItsCredit) {
    const json c = Catalogue();
    const auto text = engine::Resources::LoadText("attribution.json");
    ASSERT_TRUE(text && !c.is_null());
    const json credits = json::parse(*text);
    int pictures = 0;
    // Uses the configured counts, which the decoding test ties to the real list sizes. Only the
    // totals are compared here, not which credit belongs to which picture.
    for (const ShippedList& l : AllLists(c)) pictures += l.count;
    EXPECT_EQ(static_cast<int>(credits.size()), pictures);
    for (const auto& a : credits) {
        // The empty default makes an absent key fail just like an empty string.
        for (const char* key : {"list", "name", "author", "licence", "licenceUrl", "licenceFile"})
            EXPECT_FALSE(a.value(key, std::string()).empty()) << key << " of " << a.dump();
        // Only the key has to exist; an empty author address is accepted.
        EXPECT_TRUE(a.contains("authorUrl"));
        // The credits screen shows the licence text the record points at.
        EXPECT_TRUE(engine::Resources::LoadText(a.value("licenceFile", std::string()))) << a.dump();
    }
}

}  // namespace
}  // namespace app
