/*
 * Keeps one text table for the whole process and answers numbered lookups from it. A lookup goes
 * through Table(), which on first use passes the device library's code to SetLanguage; that
 * normalizes the code, loads the table and falls back to English. The shared state is read and
 * written without a lock, so calls belong on one thread.
 */
#include "app/services/localization_manager.hpp"

#include <cctype>
#include <optional>

#include "app/services/miscellaneous_helper.hpp"
#include "app/shell/localized_table.hpp"
#include "engine/core/log.hpp"
#include "engine/io/resources.hpp"

namespace app {

namespace {

struct State {
    std::shared_ptr<const LocalizedTable> table;
    std::string code;
    // Set even when no table could be loaded, so a failed load is not repeated on each lookup.
    bool chosen = false;
};

State& Current() {
    static State state;
    return state;
}

// Two ASCII letters, lower-cased; anything else is no code, so a reported value never picks a path.
std::optional<std::string> NormalizeCode(std::string_view code) {
    // "DE" becomes "de"; "en-US" has five characters and is no code.
    if (code.size() != 2) return std::nullopt;
    std::string out;
    for (char c : code) {
        if (!std::isalpha(static_cast<unsigned char>(c)) || static_cast<unsigned char>(c) > 0x7f) return std::nullopt;
        out.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    }
    return out;
}

// Null for a missing table and for a damaged one; only the damaged one is logged here.
std::shared_ptr<const LocalizedTable> LoadTable(const std::string& code) {
    const std::string name = std::string(LocalizationManager::kFolder) + code;
    std::optional<std::string> xml = engine::Resources::LoadText(name);
    if (!xml) return nullptr;
    std::string error;
    std::optional<LocalizedTable> table = LocalizedTable::Parse(*xml, &error);
    if (!table) {
        engine::Log::Error("text table {} is damaged: {}", name, error);
        return nullptr;
    }
    return std::make_shared<const LocalizedTable>(std::move(*table));
}

}  // namespace

void LocalizationManager::SetLanguage(std::string_view twoLetterCode) {
    State& s = Current();
    s.code = NormalizeCode(twoLetterCode).value_or(std::string(kEnglish));
    s.chosen = true;
    s.table = LoadTable(s.code);
    // A failed English load is not tried a second time.
    if (!s.table && s.code != kEnglish) {
        s.code = std::string(kEnglish);
        s.table = LoadTable(s.code);
    }
    if (!s.table) engine::Log::Error("no consent texts could be read");
}

std::shared_ptr<const LocalizedTable> LocalizationManager::Table() {
    State& s = Current();
    if (!s.chosen) SetLanguage(MiscellaneousHelper::Library().ReturnDeviceLocalizationTwoLetterCode());
    return s.table;
}

std::string LocalizationManager::ReturnLocalizedText(int number) {
    // Holding the shared pointer keeps the table alive while `text` points into it.
    std::shared_ptr<const LocalizedTable> table = Table();
    const std::string* text = table ? table->Find(number) : nullptr;
    if (!text) {
        engine::Log::Error("consent text {} does not exist", number);
        return {};
    }
    return *text;
}

std::string LocalizationManager::language() {
    // Called for its effect: the code is settled only once a table has been chosen.
    Table();
    return Current().code;
}

void LocalizationManager::Invalidate() { Current() = State{}; }

}  // namespace app
