#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace app {

// The names of the built-in pictures, as the shipped credits give them: every credit names its
// list, and a list's credits come in the list's order, so the k-th credit of a list names its
// picture k.
class PictureTitles {
public:
    // Names per list from the credits document; entries without a list or a name keep their
    // place with an empty name. Damaged text gives no names.
    static PictureTitles FromJson(std::string_view text);
    // The shipped credits (attribution.json), read once.
    static const PictureTitles& Shipped();

    // The name of picture `index` of `list`, or "" when there is none.
    std::string Of(std::string_view list, int index) const;

private:
    std::map<std::string, std::vector<std::string>, std::less<>> names_;
};

}  // namespace app
