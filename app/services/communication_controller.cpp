#include "app/services/communication_controller.hpp"

#include "app/gallery/loader_controller.hpp"
#include "app/gallery/loader_wrapper.hpp"
#include "app/services/device_language.hpp"
#include "app/shell/language.hpp"
#include "app/shell/xml_parser_controller.hpp"
#include "engine/core/node.hpp"

namespace app {

namespace {
constexpr const char* kMainScene = "MainScene";
}

void CommunicationController::Awake() {
    if (node()) engine::Node::DontDestroyOnLoad(node()->root());
    SetInitalLanguage(AppHasStarted());
}

std::string CommunicationController::AppHasStarted() {
    const std::string code = MiscellaneousHelper::Library().ReturnDeviceLocalizationTwoLetterCode();
    const std::string language = LanguageForDeviceCode(code);
    engine::Log::Info("device language \"{}\": {}", code, language);
    return language;
}

void CommunicationController::SetInitalLanguage(const std::string& language) {
    Language::SetInitialLanguage(language);
    XmlParserController::InvalidateXmlNode();
    if (XmlParserController* reader = XmlParserController::xmlParserController)
        if (reader->node()) reader->node()->SetActive(true);
    LoaderWrapper* wrapper = LoaderWrapper::loaderWrapper;
    if (wrapper && wrapper->loaderController) wrapper->loaderController->ActivateScene(kMainScene);
}

}  // namespace app
