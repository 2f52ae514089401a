#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/shell/language.hpp"
#include "engine/core/behaviour.hpp"
#include "engine/core/instance_slot.hpp"

namespace engine {
class Text;
class Sprite;
}  // namespace engine

namespace app {

class LocalizedTable;
class UITextGroupLocalization;

// Reads interface texts by number from the current language's table and fills the interface
// text groups when its object is enabled.
class XmlParserController : public engine::BehaviourT<XmlParserController>, public engine::InstanceSlot<XmlParserController> {
public:
    // One text view of a group and the number of the text it shows.
    struct UITextElement {
        int indexInXML = 0;
        engine::Text* UIText = nullptr;
    };

    // One button of the language chooser.
    struct LanguageLabelAndFlag {
        Language::languagesEnum LanguageID = Language::languagesEnum::ENGLISH;
        std::string LocalizedName;  // the language's own name for itself
        std::shared_ptr<engine::Sprite> LanguageIcon;  // the flag; set by the scene
    };

    static constexpr engine::Instance<XmlParserController> xmlParserController{};

    // Every language in its own words, in member order; the scene sets the icons.
    std::vector<LanguageLabelAndFlag> languageLocalizedLabelAndFlagMapper = DefaultLanguageList();
    std::vector<UITextGroupLocalization*> TextListForTranslation;

    XmlParserController() = default;
    XmlParserController(const XmlParserController& other);

    // Text `number` of the current table, loading it on first use. A number outside the table is
    // a mistake in the caller: it is logged and gives "". `flag` has no effect.
    static std::string ReturnLocalizedText(int number, bool flag = true);
    // Drops the cached table; the next lookup reads the then current language.
    static void InvalidateXmlNode();
    // Hook for right-to-left display of Arabic; the text is shown as stored for now.
    static std::string FixArabic(std::string text);
    // The cached table, loading it if needed; null when not even English could be read.
    static std::shared_ptr<const LocalizedTable> xmlHolder();

    // Fills every existing text view of every group.
    void ChangeLanguage();

    static std::vector<LanguageLabelAndFlag> DefaultLanguageList();

protected:
    void OnEnable() override;
};

}  // namespace app
