#pragma once

#include <string>

#include "engine/core/behaviour.hpp"

namespace pugi {
class xml_node;
}
namespace engine {
class LayoutContext;
class Text;
}  // namespace engine

namespace app {

// A button that saves a picture's time-lapse to the gallery: on the finished-picture actions the
// picture on the board, on the share screen the picture being shared. While a time-lapse is being
// written its label shows how far it got.
class TimeLapseButton : public engine::BehaviourT<TimeLapseButton> {
public:
    // Which picture: the share screen's (true) or the board's.
    bool forShareScreen = false;

    void ReadLayout(const pugi::xml_node& xml, engine::LayoutContext& ctx);
    void Clicked();

protected:
    void Start() override;
    void Update() override;

private:
    engine::Text* label_ = nullptr;
    std::string idleText_;
    bool showingProgress_ = false;
};

}  // namespace app
