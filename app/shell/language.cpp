#include "app/shell/language.hpp"

#include "app/board/pixel_art.hpp"
#include "app/data/save_retry.hpp"
#include "app/data/settings_keys.hpp"
#include "app/gallery/loader_controller.hpp"
#include "app/gallery/loader_wrapper.hpp"
#include "app/shell/xml_parser_controller.hpp"
#include "engine/core/log.hpp"
#include "engine/core/node.hpp"
#include "engine/io/settings_store.hpp"
#include "engine/scene/scene_manager.hpp"

namespace app {

namespace {

constexpr std::string_view kCurrentLanguageKey = SettingsKeys::CURRENT_LANGUAGE_KEY;
constexpr std::string_view kMainScene = "MainScene";

void StoreLanguage(const std::string& language) {
    Language::SELECTED_LANGUAGE = language;
    engine::SettingsStore::SetString(kCurrentLanguageKey, language);
    engine::SettingsStore::TrySave();
}

// The new scene is built before the old one goes, so a board leaving with the old scene would
// save into the new gallery, whose lists are not read yet, and its progress would be lost. The
// picture on the board is saved (and its tiles refreshed) while its own gallery is still there.
void SaveBoardBeforeRebuild() {
    PixelArt* board = PixelArt::pixelArt;
    if (!board || !board->node() || !board->node()->activeInHierarchy()) return;
    SaveRetry::Attempt(PixelArt::currentCategory, [board] { board->SaveCurrentProgrees(); });
}

}  // namespace

std::string_view Language::MemberName(languagesEnum language) {
    const int i = static_cast<int>(language);
    return i >= 0 && i < kLanguageCount ? kMemberNames[static_cast<std::size_t>(i)] : kMemberNames[0];
}

std::optional<Language::languagesEnum> Language::FromMemberName(std::string_view name) {
    for (int i = 0; i < kLanguageCount; ++i)
        if (kMemberNames[static_cast<std::size_t>(i)] == name) return static_cast<languagesEnum>(i);
    return std::nullopt;
}

void Language::LoadStoredLanguage() {
    const std::string english(MemberName(languagesEnum::ENGLISH));
    std::string stored = engine::SettingsStore::GetString(kCurrentLanguageKey, english);
    // A damaged value must not become the name of the table file to read.
    if (!FromMemberName(stored)) {
        engine::Log::Warn("stored language \"{}\" is not a language, using English", stored);
        stored = english;
    }
    SELECTED_LANGUAGE = std::move(stored);
}

std::string Language::AppNameReplacer(std::string text) {
    const std::string name = XmlParserController::ReturnLocalizedText(0, true);
    for (std::size_t at = text.find(APP_NAME); at != std::string::npos; at = text.find(APP_NAME, at + name.size()))
        text.replace(at, APP_NAME.size(), name);
    if (SELECTED_LANGUAGE == MemberName(languagesEnum::ARABIC)) text = XmlParserController::FixArabic(std::move(text));
    return text;
}

void Language::SetInitialLanguage(const std::string& language) {
    if (engine::SettingsStore::HasKey(kCurrentLanguageKey)) {
        // The stored choice wins; make sure it is also the one in force.
        LoadStoredLanguage();
        return;
    }
    if (FromMemberName(language)) {
        StoreLanguage(language);
    } else {
        engine::Log::Warn("initial language \"{}\" is not a language, using English", language);
        StoreLanguage(std::string(MemberName(languagesEnum::ENGLISH)));
    }
}

void Language::SetNewLanguage(const std::string& language) {
    if (!FromMemberName(language)) {
        engine::Log::Warn("ignoring a switch to \"{}\", which is not a language", language);
        return;
    }
    StoreLanguage(language);
    XmlParserController::InvalidateXmlNode();
    SaveBoardBeforeRebuild();
    LoaderWrapper* wrapper = LoaderWrapper::loaderWrapper;
    if (wrapper && wrapper->loaderController) {
        wrapper->loaderController->ActivateScene(std::string(kMainScene));
    } else if (engine::SceneManager::GetBuildIndex(kMainScene) >= 0) {
        // A run without the loader screen rebuilds the main scene itself, so every text is read again.
        engine::SceneManager::LoadScene(kMainScene);
    }
}

}  // namespace app
