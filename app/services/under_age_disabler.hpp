#pragma once

#include "engine/core/behaviour.hpp"

namespace app {

// Marks a view that users under the age limit must not see: it hides itself whenever it is shown.
class UnderAgeDisabler : public engine::BehaviourT<UnderAgeDisabler> {
protected:
    void OnEnable() override;
};

}  // namespace app
