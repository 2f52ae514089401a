/*
 * Reads a language's interface texts from an XML resource into a list addressed by position. Load
 * checks the language name, LoadFile fetches the resource and Parse turns it into a table; if that
 * fails for another language, Load tries English. Parse leaves the table's language empty, and
 * Load fills it in before sharing the table as const.
 */
#include "app/shell/localized_table.hpp"

#include <pugixml.hpp>

#include "app/shell/language.hpp"
#include "engine/core/log.hpp"
#include "engine/io/resources.hpp"

namespace app {

namespace {

// All character data below `node`, like the inner text of a DOM element.
void AppendText(const pugi::xml_node& node, std::string& out) {
    // Recurses in document order, so nested markup drops out but its words stay: "Hi " followed by
    // a nested element holding "you" gives "Hi you".
    for (const pugi::xml_node& child : node.children()) {
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata)
            out += child.value();
        else if (child.type() == pugi::node_element)
            AppendText(child, out);
    }
}

std::optional<LocalizedTable> LoadFile(std::string_view language) {
    const std::string name = std::string(LocalizedTable::kFolder) + std::string(language);
    std::optional<std::string> xml = engine::Resources::LoadText(name);
    // A missing resource returns without a log entry here, and Load reports it; a damaged one is
    // logged below with its parse error.
    if (!xml) return std::nullopt;
    std::string error;
    std::optional<LocalizedTable> table = LocalizedTable::Parse(*xml, &error);
    if (!table) engine::Log::Error("text table {} is damaged: {}", name, error);
    return table;
}

}  // namespace

std::optional<LocalizedTable> LocalizedTable::Parse(std::string_view xml, std::string* error) {
    pugi::xml_document doc;
    const pugi::xml_parse_result result = doc.load_buffer(xml.data(), xml.size(), pugi::parse_default, pugi::encoding_utf8);
    if (!result) {
        if (error) *error = std::string(result.description()) + " at byte " + std::to_string(result.offset);
        return std::nullopt;
    }
    const pugi::xml_node root = doc.document_element();
    if (!root) {
        if (error) *error = "no root element";
        return std::nullopt;
    }
    LocalizedTable table;
    for (const pugi::xml_node& child : root.children()) {
        if (child.type() != pugi::node_element) continue;
        std::string text;
        AppendText(child, text);
        // An empty element still adds an empty string. Skipping it would shift the number of every
        // text after it.
        table.texts_.push_back(std::move(text));
    }
    return table;
}

std::shared_ptr<const LocalizedTable> LocalizedTable::Load(std::string_view language) {
    const std::string_view english = Language::MemberName(Language::languagesEnum::ENGLISH);
    // The name is checked before it becomes part of a resource name. English skips this block, so
    // its table is not tried twice.
    if (Language::FromMemberName(language) && language != english) {
        if (std::optional<LocalizedTable> table = LoadFile(language)) {
            table->language_ = std::string(language);
            return std::make_shared<const LocalizedTable>(std::move(*table));
        }
        engine::Log::Warn("no usable text table for {}, using English", language);
    } else if (language != english) {
        engine::Log::Warn("\"{}\" is not a language, using English texts", language);
    }
    std::optional<LocalizedTable> table = LoadFile(english);
    if (!table) {
        engine::Log::Error("the English text table is missing or damaged; texts stay empty");
        return nullptr;
    }
    table->language_ = std::string(english);
    return std::make_shared<const LocalizedTable>(std::move(*table));
}

// With three texts, 0 to 2 are found, and -1 or 3 gives null. The pointer leads into the table's
// own list, so it must not outlive the table.
const std::string* LocalizedTable::Find(int number) const {
    if (number < 0 || static_cast<std::size_t>(number) >= texts_.size()) return nullptr;
    return &texts_[static_cast<std::size_t>(number)];
}

}  // namespace app
