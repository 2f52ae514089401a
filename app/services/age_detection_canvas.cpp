/*
 * Stores a confirmed age and logs its side of the limit; an age equal to initilAge counts as over.
 */
#include "app/services/age_detection_canvas.hpp"

#include "engine/core/log.hpp"

namespace app {

void AgeDetectionCanvas::Confirmed(int age) {
    lastAge = age;
    engine::Log::Info("age {}: {}", age, age < initilAge ? "under the age limit" : "over the age limit");
}

}  // namespace app
