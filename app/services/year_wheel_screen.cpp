/*
 * Animates a ring of row nodes over the index rules of YearWheel. SetUpWheel records the position,
 * scale and opacity of each slot and must run before anything moves. The arrows only set flags;
 * Update then slides the rows towards their neighbouring slots, and at the end of a step ShiftUp
 * or ShiftDown rotates the nodes, changes the index and refills the labels. Confirming passes the
 * age to the subclass.
 */
#include "app/services/year_wheel_screen.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "app/data/time_string.hpp"
#include "engine/core/log.hpp"
#include "engine/core/node.hpp"
#include "engine/core/time.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"

namespace app {

namespace {

// While an arrow is held, the step time closes this share of its gap to the shortest step on each
// frame: from 2.0 the first frame gives 1.979.
constexpr float kShortestStep = 0.6f;
constexpr float kStepEasing = 0.015f;

int CurrentLocalYear() {
    const auto local = TimeString::ToLocal(TimeString::NowValue());
    // year_month_day is built from whole days, so the time of day is floored away first.
    const std::chrono::year_month_day date{std::chrono::floor<std::chrono::days>(local)};
    return static_cast<int>(date.year());
}

}  // namespace

// Copies the configuration only. Rows, button and wheel stay empty, since the pointers would lead
// to the original's nodes; the copy needs its own rows before its set-up.
YearWheelScreen::YearWheelScreen(const YearWheelScreen& other)
    : engine::Behaviour(other), initialLerpTime(other.initialLerpTime), endYear(other.endYear),
      alphaFactor(other.alphaFactor), scaleFactor(other.scaleFactor), initilAge(other.initilAge),
      startYear(other.startYear), fadeRows(other.fadeRows) {}

engine::Text* YearWheelScreen::RowText(int row) const {
    if (row < 0 || row >= static_cast<int>(TransformsArray.size()) || !TransformsArray[static_cast<std::size_t>(row)]) return nullptr;
    engine::Node* n = TransformsArray[static_cast<std::size_t>(row)];
    if (auto* t = n->GetComponent<engine::Text>()) return t;
    return n->GetComponentInChildren<engine::Text>(true);
}

void YearWheelScreen::SetRowAlpha(int row, float alpha) {
    if (engine::Text* t = RowText(row)) t->color.a = alpha;
}

void YearWheelScreen::Start() { SetUpWheel(); }

// Can run again, and must after the rows change, because the other methods index the arrays by
// ScrollerSize. The slot positions are read from the nodes as they stand, so call it with the rows
// at rest.
void YearWheelScreen::SetUpWheel() {
    wheel_.emplace(startYear, endYear > 0 ? endYear : CurrentLocalYear(), initilAge);
    // Written back, so a later set-up keeps this year instead of asking the clock again, and shows
    // any floor the wheel applied.
    endYear = wheel_->endYear();
    yearRange = wheel_->yearRange();
    currentIndex = initialIndex = wheel_->initialIndex();
    lerpTime = initialLerpTime;
    ScrollerSize = static_cast<int>(TransformsArray.size());
    ScrollerMiddleIndex = ScrollerSize / 2;
    initialPositions.assign(TransformsArray.size(), {});
    initialScales.assign(TransformsArray.size(), {1, 1, 1});
    initialAlphas.assign(TransformsArray.size(), 1.0f);
    for (int i = 0; i < ScrollerSize; ++i) {
        engine::Node* n = TransformsArray[static_cast<std::size_t>(i)];
        if (!n) continue;
        const float away = static_cast<float>(std::abs(ScrollerMiddleIndex - i));
        initialPositions[static_cast<std::size_t>(i)] = engine::RectTransform::Of(n)->anchoredPosition();
        // With the default factors, a row two away from the middle gets scale 0.85 * 0.85 = 0.7225
        // and opacity 0.6 * 0.6 = 0.36.
        const float s = std::pow(scaleFactor, away);
        initialScales[static_cast<std::size_t>(i)] = {s, s, 1};
        n->SetLocalScale(initialScales[static_cast<std::size_t>(i)]);
        initialAlphas[static_cast<std::size_t>(i)] = fadeRows ? std::pow(alphaFactor, away) : 1.0f;
        SetRowAlpha(i, initialAlphas[static_cast<std::size_t>(i)]);
    }
    FillRows();
    if (confirmBtn) {
        // Without this, a second set-up would add another listener and one click would confirm
        // twice.
        confirmBtn->onClick.RemoveAllListeners();
        confirmBtn->onClick.AddListener([this] { ConfirmBtnClicked(); });
    }
    if (ScrollerSize % 2 == 0) engine::Log::Warn("Scroller has to have odd number of elements!!!");
}

// Later years stand higher. With five rows and currentIndex 111, row 0 shows index 113, the middle
// row 111 and row 4 index 109. Label wraps whatever falls off either end.
std::string YearWheelScreen::RowLabel(int row) const {
    return wheel_ ? wheel_->Label(static_cast<long long>(currentIndex) + ScrollerMiddleIndex - row) : std::string();
}

void YearWheelScreen::FillRows() {
    if (!wheel_) return;
    // currentIndex is a public field, so the wheel wraps it and the result is read back before any
    // label is made.
    wheel_->SetCurrentIndex(currentIndex);
    currentIndex = wheel_->currentIndex();
    for (int i = 0; i < ScrollerSize; ++i)
        if (engine::Text* t = RowText(i)) t->text = RowLabel(i);
    if (confirmBtn) {
        confirmBtn->interactable = wheel_->CanConfirm();
        if (auto* fade = confirmBtn->node()->GetComponent<engine::CanvasGroup>()) fade->alpha = confirmBtn->interactable ? 1.0f : 0.5f;
    }
}

// Drops a step still in motion: the rows snap back and the index stays, as it changes only in the
// shifts. The front row is hidden because it will travel across the whole wheel to the bottom
// slot.
void YearWheelScreen::DownArrowPressed() {
    continueLerpDown = continueLerpUp = false;
    currentLerpTime = 0;
    lerpTime = initialLerpTime;
    SnapRows();
    if (ScrollerSize > 0 && TransformsArray.front()) TransformsArray.front()->SetActive(false);
    LerpYearsUp = true;
}

// The step under way still runs to its end, so even a press and release within one frame turns the
// wheel by one year.
void YearWheelScreen::DownArrowReleased() {
    continueLerpDown = true;
    LerpYearsUp = false;
}

// The mirror of DownArrowPressed: the rows move down, and the hidden back row travels to the top
// slot.
void YearWheelScreen::UpArrowPressed() {
    continueLerpDown = continueLerpUp = false;
    currentLerpTime = 0;
    lerpTime = initialLerpTime;
    SnapRows();
    if (ScrollerSize > 0 && TransformsArray.back()) TransformsArray.back()->SetActive(false);
    LerpYearDown = true;
}

void YearWheelScreen::UpArrowReleased() {
    continueLerpUp = true;
    LerpYearDown = false;
}

// Each call adds the frame's time, even for a null row, so with five rows the step clock runs five
// times as fast as real time. The blend starts from the row's present place, not from where the
// step began, so the motion eases out as the fraction nears 1.
void YearWheelScreen::MoveRow(int row, int towards) {
    engine::Node* n = TransformsArray[static_cast<std::size_t>(row)];
    const auto t = static_cast<std::size_t>(towards);
    currentLerpTime += engine::Time::deltaTime;
    if (!n) return;
    const float f = lerpTime > 0 ? engine::Mathf::Clamp01(currentLerpTime / lerpTime) : 1.0f;
    auto* rt = engine::RectTransform::Of(n);
    rt->SetAnchoredPosition(engine::Vector2::Lerp(rt->anchoredPosition(), initialPositions[t], f));
    n->SetLocalScale(engine::Vector3::Lerp(n->localScale, initialScales[t], f));
    if (engine::Text* text = RowText(row)) text->color.a = engine::Mathf::Lerp(text->color.a, initialAlphas[t], f);
}

// Every row back in its place, scale and opacity, and showing.
void YearWheelScreen::SnapRows() {
    for (int i = 0; i < ScrollerSize; ++i) {
        engine::Node* n = TransformsArray[static_cast<std::size_t>(i)];
        if (!n) continue;
        engine::RectTransform::Of(n)->SetAnchoredPosition(initialPositions[static_cast<std::size_t>(i)]);
        n->SetLocalScale(initialScales[static_cast<std::size_t>(i)]);
        SetRowAlpha(i, initialAlphas[static_cast<std::size_t>(i)]);
        n->SetActive(true);
    }
}

// An arrow's hold flag repeats steps, and its continue flag finishes the last one after release.
// The finished step is handled on the frame after the clock reaches lerpTime. If both directions
// are set, the first branch wins.
void YearWheelScreen::Update() {
    if (!wheel_ || ScrollerSize == 0) return;
    if (LerpYearsUp || continueLerpDown) {
        lerpTime = engine::Mathf::Lerp(lerpTime, kShortestStep, kStepEasing);
        if (currentLerpTime >= lerpTime) {
            continueLerpDown = false;
            currentLerpTime = lerpTime;
            ShiftUp();
            // ShiftUp hides the front row ready for another step; with the arrow released there is
            // none, so it is shown again.
            if (!LerpYearsUp) SnapRows();
        } else {
            // Each row heads for the slot above it, and row 0 wraps to the last slot.
            for (int i = 0; i < ScrollerSize; ++i) MoveRow((i + 1) % ScrollerSize, i);
        }
    } else if (LerpYearDown || continueLerpUp) {
        lerpTime = engine::Mathf::Lerp(lerpTime, kShortestStep, kStepEasing);
        if (currentLerpTime >= lerpTime) {
            continueLerpUp = false;
            currentLerpTime = lerpTime;
            ShiftDown();
            if (!LerpYearDown) SnapRows();
        } else {
            // Each row heads for the slot below it, and the last one wraps to the top.
            for (int i = 0; i < ScrollerSize; ++i) MoveRow(i, (i + 1) % ScrollerSize);
        }
    }
}

// The empty check also covers a call before set-up, when there is no element to rotate.
void YearWheelScreen::ShiftUp() {
    if (ScrollerSize == 0) return;
    // Rows A B C become B C A. The index drops by one as well, so B and C keep their labels in
    // their new slots and only A gets a new one.
    std::rotate(TransformsArray.begin(), TransformsArray.begin() + 1, TransformsArray.end());
    SnapRows();
    if (TransformsArray.front()) TransformsArray.front()->SetActive(false);
    currentLerpTime = 0;
    currentIndex = currentIndex == 0 ? yearRange - 1 : currentIndex - 1;
    FillRows();
}

// The reverse of ShiftUp: A B C become C A B and the index rises by one. A non-zero ScrollerSize
// means set-up has run, so yearRange is not zero in the remainder below.
void YearWheelScreen::ShiftDown() {
    if (ScrollerSize == 0) return;
    std::rotate(TransformsArray.rbegin(), TransformsArray.rbegin() + 1, TransformsArray.rend());
    SnapRows();
    if (TransformsArray.back()) TransformsArray.back()->SetActive(false);
    currentLerpTime = 0;
    currentIndex = (currentIndex + 1) % yearRange;
    FillRows();
}

void YearWheelScreen::ConfirmBtnClicked() {
    if (!wheel_) return;
    // Takes over currentIndex in case it was set from outside since the last refill.
    wheel_->SetCurrentIndex(currentIndex);
    // The placeholder is not an answer, whatever the button's state says.
    if (!wheel_->CanConfirm()) return;
    Confirmed(wheel_->Age());
}

}  // namespace app
