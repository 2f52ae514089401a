/*
 * Turns a JSON list of picture credits into names that are looked up by list name and position.
 * Parsing appends each name to its list's vector, so the order of the document decides which index
 * a name gets.
 */
#include "app/gallery/picture_titles.hpp"

#include <nlohmann/json.hpp>

#include "engine/core/log.hpp"
#include "engine/io/resources.hpp"

namespace app {

PictureTitles PictureTitles::FromJson(std::string_view text) {
    PictureTitles out;
    // With exceptions switched off, a syntax error comes back as a discarded value, which the next
    // test catches.
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_array()) {
        engine::Log::Warn("picture credits: not a JSON list; pictures go without their names");
        return out;
    }
    for (const nlohmann::json& e : doc) {
        if (!e.is_object()) continue;
        const auto list = e.find("list");
        if (list == e.end() || !list->is_string()) continue;
        const auto name = e.find("name");
        out.names_[list->get<std::string>()].push_back(name != e.end() && name->is_string() ? name->get<std::string>() : "");
    }
    return out;
}

const PictureTitles& PictureTitles::Shipped() {
    static const PictureTitles titles = [] {
        const auto text = engine::Resources::LoadText("attribution.json");
        // A missing file is parsed as an empty list, so every later lookup answers "".
        if (!text) engine::Log::Warn("attribution.json missing; pictures go without their names");
        return FromJson(text.value_or("[]"));
    }();
    return titles;
}

std::string PictureTitles::Of(std::string_view list, int index) const {
    const auto it = names_.find(list);
    if (it == names_.end() || index < 0 || static_cast<std::size_t>(index) >= it->second.size()) return {};
    return it->second[static_cast<std::size_t>(index)];
}

}  // namespace app
