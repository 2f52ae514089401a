#include "app/shell/toast_controller.hpp"

#include <algorithm>

#include "app/data/user_notice.hpp"
#include "app/shell/screen_controler.hpp"
#include "app/shell/shell_parts.hpp"
#include "engine/core/time.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"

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
    PlaceAboveBars();
    ShowNode(toast, true);
}

void ToastController::PlaceAboveBars() {
    auto* rect = toast ? engine::RectTransform::Of(toast) : nullptr;
    auto* layer = toast && toast->parent() ? engine::RectTransform::Of(toast->parent()) : nullptr;
    if (!rect || !layer || layer->rect().height <= 0.0f) return;
    engine::Canvas::ForceUpdateCanvases();
    // Screen pixels per unit of the toast's canvas; the bars may sit on other canvases.
    const float unit = layer->screenRect().height / layer->rect().height;
    if (unit <= 0.0f) return;
    float top = layer->screenRect().yMin();
    for (engine::Node* bar : bottomBars)
        if (IsShowing(bar))
            if (auto* r = engine::RectTransform::Of(bar)) top = std::max(top, r->screenRect().yMax());
    rect->SetAnchoredPosition({rect->anchoredPosition().x, (top - layer->screenRect().yMin()) / unit + kGapAboveBar});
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
