#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "engine/core/routine.hpp"

namespace engine {
class Behaviour;
class Node;
}  // namespace engine

namespace app {

class BoardCells;

// What follows the last colored cell: the picture saved, the finished-pictures count and its
// milestones, the fireworks, the wave over the cells, the continue button and, after the finish
// that made the first finished picture, the review request. It works on the board screen's
// scene parts and fields, held by reference.
class FinishingSequence {
public:
    static constexpr std::array<int, 8> kMilestones{1, 2, 5, 10, 20, 30, 50, 100};
    static constexpr std::array<std::string_view, 8> kMilestoneWords{"one", "two", "five", "ten", "twenty", "thirty", "fifty", "hundred"};
    static constexpr double kContinueDelay = 3.0;
    static constexpr double kFireworkInterval = 0.2;

    struct Parts {
        std::vector<engine::Node*>& fireworks;
        engine::Node*& continueButton;
        engine::Node*& progressHolder;
        engine::Node*& tools;
        engine::Node*& paletteArea;
        std::int32_t& finishedCount;  // the counter after the last finish
        bool& continueShown;          // the continue button is up
    };
    explicit FinishingSequence(Parts parts) : p_(parts) {}

    // Runs the sequence on `host` for the picture on the board. A picture shown finished again
    // (`newFinish` false) is neither saved nor counted and logs nothing. `save` writes the
    // picture; it runs before the count is stored, so no count is ever without its picture.
    void Run(engine::Behaviour& host, bool newFinish, const std::function<void()>& save, BoardCells& cells,
             const int& generation);
    // The continue button: the finished-picture actions, and the review request when due.
    void Continue();
    // Fireworks off and nothing due; the board is left.
    void Reset();

private:
    engine::Routine Fireworks();
    engine::Routine ShowContinueLater();
    engine::Routine Wave(BoardCells& cells, const int& generation);

    Parts p_;
    bool askReviewAtContinue_ = false;
};

}  // namespace app
