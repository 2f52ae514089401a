#include "app/board/one_field.hpp"

namespace app {

OneField::OneField(const OneField& other)
    : engine::BehaviourT<OneField>(other),
      numberOfField(other.numberOfField),
      xCoor(other.xCoor),
      yCoor(other.yCoor),
      isFieldFinished(other.isFieldFinished),
      timeOfLastClick(other.timeOfLastClick) {}

void OneField::Awake() { BindParts(); }
void OneField::BindParts() {}
void OneField::ResetField() { isFieldFinished = false; }
void OneField::SetText(int number) { numberOfField = number; }
void OneField::FinishTheField() { isFieldFinished = true; }
void OneField::SetMeshMaterial(const std::shared_ptr<engine::Material>&) {}
void OneField::SetMeshMaterialBorder(const std::shared_ptr<engine::Material>&) {}
bool OneField::IsTouchable() const { return !isFieldFinished && numberOfField != transparentColor; }
bool OneField::IsNumberShown() const { return IsTouchable(); }
void OneField::ShowEffect(bool) {}
void OneField::Animate() {}
void OneField::ReturnScale() {}
bool OneField::CheckDoubleTap(float now) {
    bool success = now - timeOfLastClick < kDoubleTapSeconds;
    timeOfLastClick = success ? now - 0.5f : now;
    return success;
}
bool OneField::CheckDoubleTap() { return CheckDoubleTap(0.0f); }

}  // namespace app
