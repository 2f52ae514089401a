#include "app/board/one_field.hpp"

#include <charconv>

#include "engine/core/node.hpp"
#include "engine/core/time.hpp"
#include "engine/render/box_collider.hpp"
#include "engine/render/material.hpp"
#include "engine/render/renderer.hpp"

namespace app {

namespace {

template <class T>
T* PartOf(const engine::Node& cell, const char* name) {
    engine::Node* part = cell.Find(name);
    return part ? part->GetComponent<T>() : nullptr;
}

}  // namespace

// Parts belong to the copy's own subtree, so they are looked up again rather than copied.
OneField::OneField(const OneField& other)
    : engine::BehaviourT<OneField>(other),
      numberOfField(other.numberOfField),
      xCoor(other.xCoor),
      yCoor(other.yCoor),
      isFieldFinished(other.isFieldFinished),
      timeOfLastClick(other.timeOfLastClick) {}

void OneField::Awake() {
    if (!meshRendBorder && !meseRenderInside && !numberOfColorText && !boxCollider) BindParts();
}

void OneField::BindParts() {
    engine::Node* cell = node();
    if (!cell) return;
    meshRendBorder = PartOf<engine::QuadRenderer>(*cell, kBorderPart);
    meseRenderInside = PartOf<engine::QuadRenderer>(*cell, kInsidePart);
    numberOfColorText = PartOf<engine::TextMesh>(*cell, kNumberPart);
    effectObject = cell->Find(kEffectPart);
    effectShown_ = effectObject && effectObject->activeSelf();
    boxCollider = cell->GetComponent<engine::BoxCollider>();
}

void OneField::ResetField() {
    isFieldFinished = false;
    if (numberOfColorText) numberOfColorText->enabled = true;
    if (boxCollider) boxCollider->enabled = true;
}

void OneField::SetText(int number) {
    numberOfField = number;
    bool shown = number != transparentColor;
    if (numberOfColorText) {
        numberOfColorText->enabled = shown;
        if (shown) {
            // Small numbers fit the string's own buffer: no allocation per cell.
            char digits[12];
            auto end = std::to_chars(digits, digits + sizeof digits, number).ptr;
            numberOfColorText->text.assign(digits, end);
        }
    }
    if (boxCollider) boxCollider->enabled = shown;
}

void OneField::FinishTheField() {
    if (numberOfColorText) numberOfColorText->enabled = false;
    if (boxCollider) boxCollider->enabled = false;
    isFieldFinished = true;
}

void OneField::SetMeshMaterial(const std::shared_ptr<engine::Material>& slot) {
    if (meseRenderInside && meseRenderInside->sharedMaterial != slot) meseRenderInside->sharedMaterial = slot;
}

void OneField::SetMeshMaterialBorder(const std::shared_ptr<engine::Material>& slot) {
    if (meshRendBorder && meshRendBorder->sharedMaterial != slot) meshRendBorder->sharedMaterial = slot;
}

bool OneField::IsTouchable() const { return boxCollider ? boxCollider->enabled : !isFieldFinished; }

bool OneField::IsNumberShown() const { return numberOfColorText && numberOfColorText->enabled; }

void OneField::ShowEffect(bool show) {
    if (!effectObject || effectShown_ == show) return;
    effectShown_ = show;
    effectObject->SetActive(show);
}

void OneField::Animate() {
    if (!node()) return;
    node()->SetLocalScale({kAnimateScale, kAnimateScale, kAnimateScale});
    if (returnScale_) StopCoroutine(returnScale_);
    returnScale_ = Invoke([this] { ReturnScale(); }, kAnimateSeconds);
}

void OneField::ReturnScale() {
    returnScale_ = {};
    if (node()) node()->SetLocalScale(engine::Vector3::one());
}

bool OneField::CheckDoubleTap() { return CheckDoubleTap(static_cast<float>(engine::Time::realtimeSinceStartup)); }

bool OneField::CheckDoubleTap(float now) {
    bool success = now - timeOfLastClick < kDoubleTapSeconds;
    timeOfLastClick = success ? now - 0.5f : now;
    return success;
}

}  // namespace app
