/*
 * Checks the display order of gallery pictures: how positions map to picture indices, how a JSON
 * document replaces the order, and how the authoring side writes one. FromJson validates the whole
 * document before it changes anything and explains a refusal through its second argument. Lists
 * must be permutations that fit their category, whose size comes from pictureCounts or, when those
 * are unknown, from the document itself. The last test applies the same check to the shipped order
 * and catalogue.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/gallery/order_change_settings_so.hpp"
#include "engine/io/resources.hpp"
#include "tests/engine/io_temp_dir.hpp"

namespace app::test {
namespace {

TEST(PictureOrder, MapsPositionsToIndicesAndBack) {
    OrderChangeSettingsSO o;
    o.firstCatOrder = {2, 0, 1};
    // GetIndex goes from position to picture: with {2, 0, 1} the first place shows picture 2.
    // GetIndexInverse goes back: picture 0 is found at position 1.
    EXPECT_EQ(o.GetIndex(0, 0), 2);
    EXPECT_EQ(o.GetIndex(0, 1), 0);
    EXPECT_EQ(o.GetIndex(0, 2), 1);
    EXPECT_EQ(o.GetIndex(0, 3), 3) << "past the list: index order";
    EXPECT_EQ(o.GetIndexInverse(0, 0), 1);
    EXPECT_EQ(o.GetIndexInverse(0, 2), 0);
    EXPECT_EQ(o.GetIndexInverse(0, 5), 5);
    // An empty list and every category from 10 on show index order.
    EXPECT_EQ(o.GetIndex(1, 4), 4);
    // Ten lists cover categories 0 to 9. Beyond them, or for a negative category, the number
    // passed in comes back unchanged.
    EXPECT_EQ(o.GetIndex(10, 2), 2);
    EXPECT_EQ(o.GetIndexInverse(12, 7), 7);
    EXPECT_EQ(o.GetIndex(-1, 3), 3);
}

TEST(PictureOrder, ADocumentReplacesTheListsItNamesAndKeepsTheRest) {
    OrderChangeSettingsSO o;
    o.firstCatOrder = {1, 0};
    o.secondCatOrder = {0, 2, 1};
    std::string why;
    // Members the reader does not know, such as somethingNew, do not cause a refusal. The second
    // list has three entries, which fits the 3 in categorySizes.
    ASSERT_TRUE(o.FromJson(R"({"versinOfOrder": 7, "secondCatOrder": {"id": 3, "array": [2, 0, 1]},
                               "categorySizes": [2, 3], "somethingNew": true})",
                           &why))
        << why;
    EXPECT_EQ(o.versinOfOrder, 7);
    EXPECT_EQ(o.firstCatOrder, (std::vector<int>{1, 0})) << "left out, so kept";
    EXPECT_EQ(o.secondCatOrder, (std::vector<int>{2, 0, 1}));
    EXPECT_EQ(o.categorySizes, (std::vector<int>{2, 3}));
}

// Each case pairs a faulty document with a piece of the reason it must give. A permutation here
// means each of 0 to n-1 once, so [0, 2] fails for lacking 1.
TEST(PictureOrder, ADocumentWithAnyFaultChangesNothing) {
    struct Case {
        const char* doc;
        const char* why;
    } cases[] = {
        {"", "not valid JSON"},
        {"{\"firstCatOrder\": {\"array\": [0, 1]", "not valid JSON"},
        {"[1, 2]", "not a JSON object"},
        {R"({"versinOfOrder": "2"})", "versinOfOrder"},
        {R"({"versinOfOrder": 1.5})", "versinOfOrder"},
        {R"({"firstCatOrder": [0, 1]})", "firstCatOrder is not an object"},
        {R"({"firstCatOrder": {"id": 1}})", "no \"array\""},
        {R"({"firstCatOrder": {"array": [0, "1"]}})", "firstCatOrder.array[1]"},
        {R"({"firstCatOrder": {"array": [0, 4294967296]}})", "32-bit"},
        {R"({"firstCatOrder": {"array": [0, -1]}})", "permutation"},
        {R"({"firstCatOrder": {"array": [1, 1]}})", "permutation"},
        {R"({"firstCatOrder": {"array": [0, 2]}})", "permutation"},
        {R"({"firstCatOrder": {"array": [0, 1, 2, 3, 4, 5]}})", "the category has 5"},
        {R"({"categorySizes": [5, -2]})", "negative"},
        // A good list beside a bad one: nothing of the document is taken.
        {R"({"firstCatOrder": {"array": [1, 0]}, "tenthCatOrder": {"array": [3]}})", "tenthCatOrder"},
    };
    for (const auto& c : cases) {
        // A fresh object per case, filled with values unlike those in the documents, so that a
        // partial change would show. The counts of 5 are what the six-entry list exceeds.
        OrderChangeSettingsSO o;
        o.pictureCounts = {5, 5, 5, 5, 5, 5, 5, 5, 5, 5};
        o.firstCatOrder = {2, 0, 1};
        o.versinOfOrder = 3;
        std::string why;
        EXPECT_FALSE(o.FromJson(c.doc, &why)) << c.doc;
        EXPECT_NE(why.find(c.why), std::string::npos) << c.doc << " gave: " << why;
        EXPECT_EQ(o.firstCatOrder, (std::vector<int>{2, 0, 1})) << c.doc;
        EXPECT_EQ(o.versinOfOrder, 3) << c.doc;
    }
}

TEST(PictureOrder, ListsAreCheckedAgainstTheDocumentsSizesWhenTheCountsAreUnknown) {
    OrderChangeSettingsSO o;
    std::string why;
    // Three entries against a size of 2 are refused, against 3 accepted. The object can be used
    // again because the refusal left it unchanged.
    EXPECT_FALSE(o.FromJson(R"({"categorySizes": [2], "firstCatOrder": {"array": [0, 1, 2]}})", &why));
    EXPECT_TRUE(o.FromJson(R"({"categorySizes": [3], "firstCatOrder": {"array": [0, 2, 1]}})", &why)) << why;
}

TEST(PictureOrder, TheAuthoringFillAndExportWriteADocumentThatReadsBackTheSame) {
    engine_test::TempDir dir;
    OrderChangeSettingsSO o;
    o.categorySizes = {3, 0, 2};
    // Fills each list with 0 to size - 1, so size 3 gives {0, 1, 2} and size 0 an empty list.
    o.FillInitialLists();
    EXPECT_EQ(o.firstCatOrder, (std::vector<int>{0, 1, 2}));
    EXPECT_TRUE(o.secondCatOrder.empty());
    EXPECT_EQ(o.thirdCatOrder, (std::vector<int>{0, 1}));
    EXPECT_TRUE(o.tenthCatOrder.empty()) << "no size given: an empty list";
    // Reversed, so that the values read back cannot come from a plain initial fill.
    o.firstCatOrder = {2, 1, 0};
    // ConvertToJson writes to this path, so it has to be set before the call.
    o.gameDataProjectFilePath = (dir / "order.json").string();
    o.ConvertToJson();

    OrderChangeSettingsSO back;
    std::string why;
    ASSERT_TRUE(back.FromJson(dir.Read("order.json"), &why)) << why;
    EXPECT_EQ(back.firstCatOrder, o.firstCatOrder);
    EXPECT_EQ(back.thirdCatOrder, o.thirdCatOrder);
    EXPECT_EQ(back.categorySizes, o.categorySizes);
    EXPECT_EQ(back.ToJson(), o.ToJson());
}

TEST(PictureOrder, TheShippedOrderFitsTheShippedCatalogue) {
    auto text = engine::Resources::LoadText("order_change_settings");
    ASSERT_TRUE(text);
    auto catalogue = engine::Resources::LoadText("catalogue");
    ASSERT_TRUE(catalogue) << "the content build copies the catalogue into the resources";
    OrderChangeSettingsSO o;
    const auto categories = nlohmann::json::parse(*catalogue).at("categories");
    // Counts are appended in catalogue order, which makes the position in pictureCounts the
    // category number.
    for (const auto& c : categories) o.pictureCounts.push_back(c.at("count").get<int>());
    std::string why;
    // A list longer than its category would make every start refuse the whole order; after
    // changing the catalogue, run pixelart-order fill.
    EXPECT_TRUE(o.FromJson(*text, &why)) << why;
}

}  // namespace
}  // namespace app::test
