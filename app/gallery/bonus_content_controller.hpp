#pragma once

#include <cstdint>
#include <string>

#include "app/gallery/bonus_content_so.hpp"
#include "engine/core/behaviour.hpp"
#include "engine/core/instance_slot.hpp"

namespace app {

// Releases the bonus pictures day by day from the first start and announces the coming releases
// while the app is in the background. One instance, in `bonusContentController`.
class BonusContentController : public engine::BehaviourT<BonusContentController>,
                               public engine::InstanceSlot<BonusContentController> {
public:
    static constexpr engine::Instance<BonusContentController> bonusContentController{};

    // Categories by index, as the bonus settings name them.
    enum class CategoryType { Animals, Anime, Architecture, Character, Fashion, Food, Mandala, Objects, PopArt, Transport, SpecialCategory };

    // The first release reminder; later ones count up and stop at the last id the reminders'
    // cancelling covers, so none outlives a return to the app.
    static constexpr int kFirstReleaseNotifId = 1004;
    static constexpr int kFirstStepNotifSeconds = 900;
    static constexpr int kNotifText = 105;

    std::string textForNotif;
    BonusContentSO* bonusContentSo = nullptr;

    BonusContentController() = default;
    BonusContentController(const BonusContentController& other)
        : engine::BehaviourT<BonusContentController>(other), engine::InstanceSlot<BonusContentController>(other),
          textForNotif(other.textForNotif), bonusContentSo(other.bonusContentSo) {}

    // Stores the first start on the very first run, then sets every entry's released and "new"
    // flags from the whole days and minutes since then.
    void CheckTime();
    // Schedules the release reminders through the bridge.
    void SetNotification();

    // Milliseconds since the stored first start (0 and nothing stored when there is none).
    static std::int64_t ElapsedMs(std::int64_t now, std::int64_t* start);

protected:
    void Start() override;
    void OnApplicationPause(bool paused) override {
        if (paused) SetNotification();
    }

private:
    bool checked_ = false;
};

}  // namespace app
