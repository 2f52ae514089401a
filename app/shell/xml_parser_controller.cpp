/*
 * Serves interface texts by number from one cached language table and writes them into the
 * registered text views. The cache belongs to the process, not to an instance, so the static
 * lookups work with no controller alive. After a language change InvalidateXmlNode has to run
 * before ChangeLanguage, or the views are filled from the old table again.
 */
#include "app/shell/xml_parser_controller.hpp"

#include "app/data/user_notice.hpp"
#include "app/shell/localized_table.hpp"
#include "app/shell/ui_text_group_localization.hpp"
#include "engine/core/log.hpp"
#include "engine/ui/text.hpp"

namespace app {

namespace {

// The parsed table of the current language, shared by every lookup until invalidated. `tried`
// keeps a table that could not be read at all from being retried on every lookup.
struct Holder {
    std::shared_ptr<const LocalizedTable> table;
    bool tried = false;
};

// A function-local static is built on first use, so a lookup made during static initialization
// already finds it ready.
Holder& Cache() {
    static Holder holder;
    return holder;
}

}  // namespace

XmlParserController::XmlParserController(const XmlParserController& other)
    : engine::BehaviourT<XmlParserController>(other), engine::InstanceSlot<XmlParserController>(other),
      languageLocalizedLabelAndFlagMapper(other.languageLocalizedLabelAndFlagMapper),
      TextListForTranslation(other.TextListForTranslation) {}

std::shared_ptr<const LocalizedTable> XmlParserController::xmlHolder() {
    Holder& h = Cache();
    if (!h.tried) {
        h.table = LocalizedTable::Load(Language::SELECTED_LANGUAGE);
        h.tried = true;
    }
    // The caller shares ownership, so its table stays valid even if the cache is dropped
    // meanwhile.
    return h.table;
}

namespace {
// The data layer's notices (a save that failed) are told in the interface language.
const bool kNoticeTextsInstalled = [] {
    // Installed during static initialization. The table is not loaded here, only when a notice
    // asks for a text.
    UserNotice::SetTexts([](int number) { return XmlParserController::ReturnLocalizedText(number); });
    return true;
}();
}  // namespace

std::string XmlParserController::ReturnLocalizedText(int number, bool /*flag*/) {
    const std::shared_ptr<const LocalizedTable> table = xmlHolder();
    // No table gives "" without a log entry; only a number missing from a loaded table is logged.
    if (!table) return {};
    if (const std::string* text = table->Find(number)) return *text;
    engine::Log::Error("text {} is not in the {} table ({} texts)", number, table->language(), table->size());
    return {};
}

// Resets the tried flag together with the table, so a failed load gets a new attempt as well.
void XmlParserController::InvalidateXmlNode() { Cache() = Holder{}; }

std::string XmlParserController::FixArabic(std::string text) { return text; }

void XmlParserController::ChangeLanguage() {
    for (UITextGroupLocalization* group : TextListForTranslation) {
        if (!group) continue;
        for (const UITextElement& e : group->UITextArrayArray)
            if (e.UIText) e.UIText->text = ReturnLocalizedText(e.indexInXML, true);
    }
}

void XmlParserController::OnEnable() { ChangeLanguage(); }

std::vector<XmlParserController::LanguageLabelAndFlag> XmlParserController::DefaultLanguageList() {
    // The position must equal the language's enum value: index 2 is labelled "Español". A name
    // left out at the end would leave a null pointer, from which no string can be built.
    static constexpr const char* kOwnNames[Language::kLanguageCount] = {
        "English", "Français", "Español", "Русский", "Português", "Deutsch", "العربية", "Italiano",
        "ไทย", "Polski", "Српски", "Hrvatski", "中文", "Български", "Türkçe", "한국어",
        "日本語", "Tiếng Việt", "Norsk", "Svenska", "Dansk", "Nederlands",
    };
    std::vector<LanguageLabelAndFlag> list;
    for (int i = 0; i < Language::kLanguageCount; ++i)
        list.push_back({static_cast<Language::languagesEnum>(i), kOwnNames[i], nullptr});
    return list;
}

}  // namespace app
