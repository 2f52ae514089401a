#pragma once

#include <memory>

namespace engine {
class SceneBuild;
struct Sprite;
}  // namespace engine

namespace app {

// The app's scenes in the order of use: the consent step, the scene where the bridge and the
// loader wake and stay for the run, the loader scene and the main scene.
constexpr const char* kConsentScene = "ConsentScene";
constexpr const char* kBridgeScene = "BridgeScene";
constexpr const char* kLoaderScene = "LoaderScene";
constexpr const char* kMainScene = "MainScene";

// Whether this build asks for the user's age before consent.
// A setting of the build; tests turn it off.
inline bool buildHasAgeGate = true;

// Registers the four scenes at indices 0..3 and logs every scene load by name.
void RegisterAppScenes();

// Makes the start-up behaviours known to layout files. Safe to call again.
void RegisterStartupBehaviours();

void BuildConsentScene(engine::SceneBuild& build);
void BuildBridgeScene(engine::SceneBuild& build);
void BuildLoaderScene(engine::SceneBuild& build);

// Gets a scripted run past whatever start-up screen waits, as a returning user would: an adult
// age on the age screen, the consent form accepted, the loader's continue button. True once the
// loader is closed and the main scene is up.
bool PassStartUpScreens();

// The loader's and the consent screens' background: the brand gradient, top left to bottom right.
std::shared_ptr<engine::Sprite> BrandGradient();

}  // namespace app
