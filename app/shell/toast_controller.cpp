#include "app/shell/toast_controller.hpp"

#include <algorithm>

#include "app/data/user_notice.hpp"
#include "app/shell/screen_controler.hpp"
#include "app/shell/shell_parts.hpp"
#include "engine/core/time.hpp"
#include "engine/ui/canvas.hpp"

namespace app {

namespace {
constexpr float kMessageInsetWithCheck = 96.0f;
constexpr float kMessageInset = 40.0f;
}  // namespace

void ToastController::Awake() {
    if (!toast) toast = FindNode(node(), "Toast");
    if (!message) message = FindText(toast, "Message");
    if (!check) check = FindNode(toast, "Check");
    if (!fade && toast) fade = toast->GetComponent<engine::CanvasGroup>();
    ShowNode(toast, false);
    // Failures the user must hear about come out here as well as in the log.
    UserNotice::SetShower([this](const std::string& text) { ShowFailure(text); });
}

void ToastController::OnDestroy() { UserNotice::SetShower(nullptr); }

void ToastController::Show(const std::string& text, float seconds, Kind kind) {
    text_ = text;
    if (message) message->text = text;
    ShowNode(check, kind == Kind::Success);
    // Without the mark the message takes its place.
    if (auto* rect = message ? engine::RectTransform::Of(message->node()) : nullptr)
        rect->SetOffsetMin({kind == Kind::Success ? kMessageInsetWithCheck : kMessageInset, rect->offsetMin().y});
    elapsed_ = 0.0f;
    duration_ = std::max(seconds, 2.0f * kFadeSeconds);
    if (fade) fade->alpha = 0.0f;
    ShowNode(toast, true);
}

bool ToastController::showing() const { return IsShowing(toast); }

bool ToastController::showsCheck() const { return check && check->activeSelf(); }

void ToastController::Update() {
    if (!showing()) return;
    // Real time: a toast must not linger while the game clock is slowed or paused.
    elapsed_ += engine::Time::unscaledDeltaTime;
    if (elapsed_ >= duration_) {
        ShowNode(toast, false);
        return;
    }
    if (fade) {
        const float in = elapsed_ / kFadeSeconds, out = (duration_ - elapsed_) / kFadeSeconds;
        fade->alpha = std::clamp(std::min(in, out), 0.0f, 1.0f);
    }
}

}  // namespace app
