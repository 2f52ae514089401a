/*
 * Translates between a position in a category and a picture's index, using one permutation list
 * per category, and reads and writes these lists as JSON. OrderOf is the one place that ties a
 * category number to its list, and the lookups, the reader and the writer go through it. FromJson
 * checks a working copy and replaces the object only when the whole document is good, so a refused
 * document changes nothing. FillInitialLists makes the plain order from categorySizes, and
 * ConvertToJson writes the current state to gameDataProjectFilePath.
 */
#include "app/gallery/order_change_settings_so.hpp"

#include <cstdint>
#include <limits>
#include <optional>

#include <nlohmann/json.hpp>

#include "engine/core/log.hpp"
#include "engine/io/atomic_file.hpp"

namespace app {

namespace {

using Json = nlohmann::json;

// An integer that fits int32; JSON reals with a fraction, booleans and strings do not count.
std::optional<int> Int32Of(const Json& v) {
    // The parser stores non-negative integers as unsigned and negative ones as signed, so each
    // kind gets its own range check: 3000000000 is refused in the unsigned branch. A number
    // written as 2.0 is a real and is refused too.
    if (v.is_number_integer()) {
        if (v.is_number_unsigned()) {
            auto u = v.get<std::uint64_t>();
            if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) return std::nullopt;
            return static_cast<int>(u);
        }
        auto s = v.get<std::int64_t>();
        if (s < std::numeric_limits<std::int32_t>::min() || s > std::numeric_limits<std::int32_t>::max()) return std::nullopt;
        return static_cast<int>(s);
    }
    return std::nullopt;
}

// Returns false so that a caller can report and leave in one statement; the error pointer may be
// null.
bool Fail(std::string* error, std::string why) {
    if (error) *error = std::move(why);
    return false;
}

// A failure leaves the output partly filled, which is why FromJson passes in lists of its working
// copy.
bool ReadInts(const Json& array, const std::string& where, std::vector<int>& out, std::string* error) {
    if (!array.is_array()) return Fail(error, where + " is not an array");
    out.clear();
    out.reserve(array.size());
    for (std::size_t i = 0; i < array.size(); ++i) {
        auto v = Int32Of(array[i]);
        if (!v) return Fail(error, where + "[" + std::to_string(i) + "] is not a 32-bit integer");
        out.push_back(*v);
    }
    return true;
}

// A list member: an object with "array" and, optionally, a numeric "id".
bool ReadList(const Json& member, const std::string& name, std::vector<int>& out, std::string* error) {
    if (!member.is_object()) return Fail(error, name + " is not an object");
    auto a = member.find("array");
    if (a == member.end()) return Fail(error, name + " has no \"array\"");
    // The id is checked but not kept, and ToJson does not write one.
    if (auto id = member.find("id"); id != member.end() && !Int32Of(*id))
        return Fail(error, name + ".id is not a 32-bit integer");
    return ReadInts(*a, name + ".array", out, error);
}

// 0 .. L-1, each once.
bool IsPermutation(const std::vector<int>& list) {
    // If all L entries are in range and none occurs twice, every number must be there, so gaps
    // need no check of their own. {2, 0, 1} passes, {0, 2} fails because 2 is out of range for two
    // entries, and an empty list passes.
    std::vector<bool> seen(list.size(), false);
    for (int v : list) {
        if (v < 0 || static_cast<std::size_t>(v) >= list.size() || seen[static_cast<std::size_t>(v)]) return false;
        seen[static_cast<std::size_t>(v)] = true;
    }
    return true;
}

// Builds the form that ReadList accepts, an object holding the list as "array".
nlohmann::ordered_json ListJson(const std::vector<int>& list) { return nlohmann::ordered_json{{"array", list}}; }

}  // namespace

const std::vector<int>* OrderChangeSettingsSO::OrderOf(int category) const {
    // The cast only lets both overloads share one switch; the other overload modifies nothing, and
    // the result is const again.
    return const_cast<OrderChangeSettingsSO*>(this)->OrderOf(category);
}

// The cases must follow the order of kListNames, which FromJson and ToJson index with the same
// number. Every number below kOrderedCategories needs a case, because those callers dereference
// the result without a check.
std::vector<int>* OrderChangeSettingsSO::OrderOf(int category) {
    switch (category) {
        case 0: return &firstCatOrder;
        case 1: return &secondCatOrder;
        case 2: return &thirdCatOrder;
        case 3: return &fourthCatOrder;
        case 4: return &fifthCatOrder;
        case 5: return &sixthCatOrder;
        case 6: return &seventhCatOrder;
        case 7: return &eightCatOrder;
        case 8: return &ninthCatOrder;
        case 9: return &tenthCatOrder;
        default: return nullptr;
    }
}

int OrderChangeSettingsSO::GetIndex(int category, int position) const {
    const std::vector<int>* order = OrderOf(category);
    // A position outside the list stands for itself, so a list may cover just the first pictures:
    // with {2, 0, 1} position 0 gives 2 and position 5 gives 5.
    if (!order || position < 0 || static_cast<std::size_t>(position) >= order->size()) return position;
    return (*order)[static_cast<std::size_t>(position)];
}

int OrderChangeSettingsSO::GetIndexInverse(int category, int index) const {
    const std::vector<int>* order = OrderOf(category);
    if (!order || index < 0 || static_cast<std::size_t>(index) >= order->size()) return index;
    // Undoes GetIndex by searching for the value: with {2, 0, 1} index 2 is found at position 0.
    // In a permutation every index below the size is found, so the search does not run out.
    for (std::size_t p = 0; p < order->size(); ++p)
        if ((*order)[p] == index) return static_cast<int>(p);
    return 0;
}

bool OrderChangeSettingsSO::FromJson(std::string_view text, std::string* error) {
    // With exceptions turned off, a syntax error comes back as a discarded value.
    Json doc = Json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
    if (doc.is_discarded()) return Fail(error, "the order document is not valid JSON");
    if (!doc.is_object()) return Fail(error, "the order document is not a JSON object");

    // Everything is read into a copy and checked there; only a good document replaces the order.
    OrderChangeSettingsSO next = *this;
    // The copy starts from the current settings, so members the document leaves out keep their
    // values and a document may change a single list.
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        const std::string& key = it.key();
        if (key == "versinOfOrder") {
            auto v = Int32Of(it.value());
            if (!v) return Fail(error, "versinOfOrder is not a 32-bit integer");
            next.versinOfOrder = *v;
        } else if (key == "categorySizes") {
            if (!ReadInts(it.value(), key, next.categorySizes, error)) return false;
            for (int s : next.categorySizes)
                if (s < 0) return Fail(error, "categorySizes holds a negative size");
        } else if (key == "categoriesOrder") {
            if (!ReadList(it.value(), key, next.categoriesOrder, error)) return false;
        } else {
            bool known = false;
            for (int k = 0; k < kOrderedCategories; ++k)
                if (key == kListNames[static_cast<std::size_t>(k)]) {
                    known = true;
                    if (!ReadList(it.value(), key, *next.OrderOf(k), error)) return false;
                }
            // An unknown member is logged and skipped, so a document with extra members still
            // loads.
            if (!known) engine::Log::Info("order document: member \"{}\" is not one of ours, ignored", key);
        }
    }
    // Checked only after all members are read, since they may come in any order and categorySizes
    // can follow the lists it limits. Lists the document left out are checked as well, because new
    // sizes may no longer fit them.
    for (int k = 0; k < kOrderedCategories; ++k) {
        const std::vector<int>& list = *next.OrderOf(k);
        const std::string name(kListNames[static_cast<std::size_t>(k)]);
        if (!IsPermutation(list)) return Fail(error, name + " is not a permutation of 0 .. " + std::to_string(list.size()) + " - 1");
        // A picture count of 0 or more wins over the document's own size, and -1 means there is no
        // limit. With a limit of 30 a list of 31 is refused, while one of 20 passes and leaves the
        // other pictures in place.
        int limit = -1;
        if (static_cast<std::size_t>(k) < pictureCounts.size() && pictureCounts[static_cast<std::size_t>(k)] >= 0)
            limit = pictureCounts[static_cast<std::size_t>(k)];
        else if (static_cast<std::size_t>(k) < next.categorySizes.size())
            limit = next.categorySizes[static_cast<std::size_t>(k)];
        if (limit >= 0 && list.size() > static_cast<std::size_t>(limit))
            return Fail(error, name + " orders " + std::to_string(list.size()) + " pictures but the category has " +
                                   std::to_string(limit));
    }
    // The path and the picture counts are not part of the document; they belong to this object and
    // carry over when it is replaced.
    next.gameDataProjectFilePath = gameDataProjectFilePath;
    next.pictureCounts = pictureCounts;
    *this = std::move(next);
    return true;
}

std::string OrderChangeSettingsSO::ToJson() const {
    // Written in field order, so an exported document reads like the settings object.
    nlohmann::ordered_json doc = nlohmann::ordered_json::object();
    doc["versinOfOrder"] = versinOfOrder;
    doc["categoriesOrder"] = ListJson(categoriesOrder);
    for (int k = 0; k < kOrderedCategories; ++k) doc[std::string(kListNames[static_cast<std::size_t>(k)])] = ListJson(*OrderOf(k));
    doc["categorySizes"] = categorySizes;
    // One member per line, each list on its line: readable and short enough to compare.
    std::string out = "{\n";
    bool first = true;
    for (const auto& [key, value] : doc.items()) {
        if (!first) out += ",\n";
        first = false;
        // Dumping the key adds its quotes and escapes, and dumping the value without an indent
        // keeps it on one line, as in "categorySizes": [30,24].
        out += " " + nlohmann::ordered_json(key).dump() + ": " + value.dump();
    }
    return out + "\n}\n";
}

// Overwrites each list with the identity order, so a size of 3 gives 0, 1, 2. A category with a
// missing or negative size gets an empty list, for which GetIndex returns positions unchanged.
void OrderChangeSettingsSO::FillInitialLists() {
    for (int k = 0; k < kOrderedCategories; ++k) {
        std::vector<int>& list = *OrderOf(k);
        const int n = static_cast<std::size_t>(k) < categorySizes.size() ? std::max(0, categorySizes[static_cast<std::size_t>(k)]) : 0;
        list.resize(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) list[static_cast<std::size_t>(i)] = i;
    }
}

// The whole text is built before the file write begins.
void OrderChangeSettingsSO::ConvertToJson() const { engine::WriteFileAtomic(gameDataProjectFilePath, ToJson()); }

}  // namespace app
