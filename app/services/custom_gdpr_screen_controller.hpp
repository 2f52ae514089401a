#pragma once

#include <functional>
#include <string>

#include "engine/core/behaviour.hpp"

namespace engine {
class Button;
class Node;
class Text;
}  // namespace engine

namespace app {

class PrivacyPolicyLinkedText;

// The app's own consent form: a text with links to the privacy policy and the terms of service,
// and an accept button.
class CustomGdprScreenController : public engine::BehaviourT<CustomGdprScreenController> {
public:
    engine::Button* acceptBtn = nullptr;
    PrivacyPolicyLinkedText* linkedText = nullptr;
    std::string privacyPolicyUrl = "https://quillamon.example/privacy";
    std::string termsOfServiceUrl = "https://quillamon.example/terms";
    std::function<void()> acceptBtnAction;
    // Shows the privacy policy or the terms over the form ("PolicyViewer" when not set); without
    // one the links open the addresses above.
    engine::Node* policyViewer = nullptr;

    void ActivateScreen();
    void DeactivateScreen();
    // Opens one of the two pages through the device library (web addresses only).
    static void OpenPage(const std::string& url);
    // The shipped text of the privacy policy (true) or the terms, in the form's language.
    void ShowPolicy(bool privacyPolicy);
    bool policyShown() const;

protected:
    void Awake() override;
    void Start() override;
};

}  // namespace app
