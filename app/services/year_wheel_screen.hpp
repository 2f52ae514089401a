#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "app/services/year_wheel.hpp"
#include "engine/core/behaviour.hpp"
#include "engine/core/math.hpp"

namespace engine {
class Button;
class Node;
class Text;
}  // namespace engine

namespace app {

// The birth-year wheel on screen: an odd number of rows around the middle one, shrinking and
// (when `fadeRows`) fading away from it, turned by holding the up and down arrows. Shared by the
// age screen of the consent step and the stand-alone age canvas.
class YearWheelScreen : public engine::Behaviour {
public:
    YearWheelScreen() = default;
    YearWheelScreen(const YearWheelScreen& other);

    bool LerpYearsUp = false;
    bool LerpYearDown = false;
    float initialLerpTime = 2.0f;
    // This year; 0 takes the calendar's year when the wheel is set up (the clock may not be
    // running yet when the screen is made).
    int endYear = 0;
    // The wheel's rows, top first; each shows its label in a Text on the row or its first child.
    std::vector<engine::Node*> TransformsArray;
    engine::Button* confirmBtn = nullptr;
    float alphaFactor = 0.6f;
    float scaleFactor = 0.85f;
    int initilAge = 13;
    int startYear = 1900;
    std::vector<engine::Vector2> initialPositions;
    std::vector<engine::Vector3> initialScales;
    std::vector<float> initialAlphas;
    int ScrollerSize = 0;
    int currentIndex = 0;
    int initialIndex = 0;
    int ScrollerMiddleIndex = 0;
    int yearRange = 0;
    float lerpTime = 2.0f;
    bool continueLerpDown = false;
    bool continueLerpUp = false;
    float currentLerpTime = 0.0f;

    // Sets the wheel up from the fields above; runs when the screen starts, and again when a test
    // or the scene changes the rows.
    void SetUpWheel();
    void DownArrowPressed();
    void DownArrowReleased();
    void UpArrowPressed();
    void UpArrowReleased();
    void ConfirmBtnClicked();

    // One step of the wheel at once, as a finished arrow motion ends (also for keys and tests).
    void ShiftUp();
    void ShiftDown();

    const std::optional<YearWheel>& wheel() const { return wheel_; }
    std::string RowLabel(int row) const;

protected:
    void Start() override;
    void Update() override;
    // What a confirmed age does.
    virtual void Confirmed(int age) = 0;
    // Whether rows fade away from the middle as well as shrink.
    bool fadeRows = true;

private:
    void FillRows();
    void MoveRow(int row, int towards);
    void SnapRows();
    void SetRowAlpha(int row, float alpha);
    engine::Text* RowText(int row) const;

    std::optional<YearWheel> wheel_;
};

}  // namespace app
