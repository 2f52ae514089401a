#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace app {

// One parsed table of interface texts. Text n is the text content of the n-th element under the
// root, in document order; element names and attributes carry no meaning to the app.
class LocalizedTable {
public:
    static constexpr std::string_view kFolder = "Localization/Interface/";

    // nullopt, with the reason in `error`, when the XML is damaged or has no root element.
    static std::optional<LocalizedTable> Parse(std::string_view xml, std::string* error = nullptr);

    // The table of `language`, else the English one. A name that is not a language member reads
    // English without asking for a file, so a stored value can never pick a path. Null (logged)
    // only when the English table is missing or damaged too.
    static std::shared_ptr<const LocalizedTable> Load(std::string_view language);

    // The member name of the table that was actually read ("ENGLISH" after a fallback).
    const std::string& language() const { return language_; }
    const std::vector<std::string>& texts() const { return texts_; }
    std::size_t size() const { return texts_.size(); }
    // Null when `number` is outside the table.
    const std::string* Find(int number) const;

private:
    std::string language_;
    std::vector<std::string> texts_;
};

}  // namespace app
