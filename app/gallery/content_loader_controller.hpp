#pragma once

#include "engine/core/behaviour.hpp"
#include "engine/core/instance_slot.hpp"
#include "engine/core/routine.hpp"

namespace app {

class OrderChangeSettingsSO;

// Builds the tiles the gallery's first build left out, one picture per category per frame, so
// the gallery shows at once and fills in the background. One instance, in
// `contentLoaderController`.
class ContentLoaderController : public engine::BehaviourT<ContentLoaderController>,
                                public engine::InstanceSlot<ContentLoaderController> {
public:
    static constexpr engine::Instance<ContentLoaderController> contentLoaderController{};

    // Where the loader continues: the gallery's count of pictures built at start.
    int numberOfImagesToLoaadOnEntry = 4;
    OrderChangeSettingsSO* orderChangeSettings = nullptr;
    // Until a start-up sequence calls LoadRestOfContentAfterEntryInApp, the scene can ask the
    // loader to begin by itself when it starts.
    bool loadOnStart = false;

    ContentLoaderController() = default;
    ContentLoaderController(const ContentLoaderController& other) = default;

    // Starts one routine per category (and one for the running special event). Once per scene;
    // later calls do nothing.
    void LoadRestOfContentAfterEntryInApp();
    // Every routine has reached the end of its list.
    bool finished() const { return started_ && running_ == 0; }

protected:
    void Start() override;

private:
    engine::Routine CategoryRoutine(int category);
    engine::Routine SpecialRoutine();
    bool started_ = false;
    int running_ = 0;
};

}  // namespace app
