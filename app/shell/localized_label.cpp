/*
 * Turns a text number from a layout file into the words on a label: the number is checked while
 * the layout is read, and Apply looks it up when the node wakes.
 */
#include "app/shell/localized_label.hpp"

#include "app/shell/language.hpp"
#include "app/shell/xml_parser_controller.hpp"
#include "engine/core/node.hpp"
#include "engine/scene/layout.hpp"
#include "engine/ui/text.hpp"

namespace app {

void LocalizedLabel::ReadLayout(const pugi::xml_node& xml, engine::LayoutContext& ctx) {
    ctx.AllowOnly(xml, {"number"});
    number = ctx.Int(xml, "number", 0);
    if (number < 0) ctx.Fail(xml, "attribute number: a text number is 0 or more");
}

void LocalizedLabel::Apply() {
    auto* text = node() ? node()->GetComponent<engine::Text>() : nullptr;
    // A node without a Text is left alone, with no error.
    if (!text) return;
    text->text = Language::AppNameReplacer(XmlParserController::ReturnLocalizedText(number));
}

}  // namespace app
