#pragma once

#include <vector>

#include "app/shell/xml_parser_controller.hpp"
#include "engine/core/component.hpp"

namespace app {

// A screen's or dialog's text views with the numbers of the texts they show; the localization
// object fills them when it is enabled.
class UITextGroupLocalization : public engine::ComponentT<UITextGroupLocalization> {
public:
    std::vector<XmlParserController::UITextElement> UITextArrayArray;
};

}  // namespace app
