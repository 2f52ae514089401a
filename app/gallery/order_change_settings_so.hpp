#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace app {

// The order in which the pictures of each of the first ten categories are shown: for category k
// a list that maps a display position to a picture index. Positions past a list's end, and every
// category from index 10 on, show their pictures in index order.
//
// The order document is a JSON object with these field names as members (the file path
// excepted): "versinOfOrder" a number, "categorySizes" an array of numbers, and each list an
// object whose member "array" holds the integers (a numeric "id" beside it has no effect).
// Members a document leaves out keep their values.
class OrderChangeSettingsSO {
public:
    static constexpr int kOrderedCategories = 10;
    // The list members of the document, in category order.
    static constexpr std::array<std::string_view, kOrderedCategories> kListNames = {
        "firstCatOrder", "secondCatOrder",  "thirdCatOrder", "fourthCatOrder", "fifthCatOrder",
        "sixthCatOrder", "seventhCatOrder", "eightCatOrder", "ninthCatOrder",  "tenthCatOrder"};

    std::string gameDataProjectFilePath;  // where the authoring export writes; not in the document
    int versinOfOrder = 1;
    std::vector<int> categoriesOrder;
    std::vector<int> firstCatOrder;
    std::vector<int> secondCatOrder;
    std::vector<int> thirdCatOrder;
    std::vector<int> fourthCatOrder;
    std::vector<int> fifthCatOrder;
    std::vector<int> sixthCatOrder;
    std::vector<int> seventhCatOrder;
    std::vector<int> eightCatOrder;
    std::vector<int> ninthCatOrder;
    std::vector<int> tenthCatOrder;
    std::vector<int> categorySizes;

    // How many pictures each category really has, set by the gallery once it has read the lists.
    // A document's list for category k may not be longer than this; where it is unknown the
    // document's (or else the current) categorySizes entry is the limit.
    std::vector<int> pictureCounts;

    int GetIndex(int category, int position) const;
    int GetIndexInverse(int category, int index) const;

    // Applies an order document. The whole document is checked first: a JSON object whose known
    // members have the right types, int32 numbers only, each order list a permutation of
    // 0 .. L-1 with L at most the category's picture count. Anything else changes nothing and
    // returns false with the reason in `error`. Unknown members are ignored.
    bool FromJson(std::string_view text, std::string* error = nullptr);
    // This object as an order document.
    std::string ToJson() const;

    // Authoring: every order list becomes the identity 0 .. n-1, n = categorySizes[k] (0 when
    // categorySizes is shorter).
    void FillInitialLists();
    // Authoring: writes ToJson() whole to gameDataProjectFilePath. Throws engine::StorageError.
    void ConvertToJson() const;

    // The order list of category 0..9, null for any other.
    const std::vector<int>* OrderOf(int category) const;
    std::vector<int>* OrderOf(int category);
};

}  // namespace app
