#include "app/board/pixel_art.hpp"

#include "app/board/one_field.hpp"
#include "engine/render/material.hpp"

namespace app {

void FieldMatrix::Reset(int width, int height) {
    width_ = width;
    height_ = height;
    cells_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), nullptr);
}

PixelArt::PixelArt() { pixelArt = this; }
PixelArt::PixelArt(const PixelArt& other) : engine::BehaviourT<PixelArt>(other) { pixelArt = this; }
PixelArt::~PixelArt() {
    if (pixelArt == this) pixelArt = nullptr;
}

void PixelArt::Awake() {}
void PixelArt::OnEnable() {}
void PixelArt::OnDisable() {}
void PixelArt::Update() {}
void PixelArt::OnApplicationPause(bool) {}

void PixelArt::AddFieldToPool(int) {}
void PixelArt::LoadFromCategory() {}
void PixelArt::GenerateColors() {}
void PixelArt::EnableEffects(bool) {}
const std::shared_ptr<engine::Material>& PixelArt::ReturnActiveMat(int k) const { return materialsForFields.at(k); }
const std::shared_ptr<engine::Material>& PixelArt::ReturnActiveGrayscaleMat(int k) const {
    return grayscaleMaterialsForFields.at(k);
}
void PixelArt::SaveCurrentProgrees() {}
void PixelArt::ClickedOnColor(std::string_view) {}
void PixelArt::DidColorOneField(int, int, int) {}
void PixelArt::FinishOneColor(int) {}
void PixelArt::CheckAllColors() {}
void PixelArt::CountFinished() {}
void PixelArt::ColorAllFields() {}
void PixelArt::DragStarted() { getToPosition = false; }
void PixelArt::ContinueButtonOnFinieshedColoringClicked() {}
void PixelArt::StartShare() {}
void PixelArt::FinishPhoto() {}
void PixelArt::ApplyMagicWand(int, int) {}
void PixelArt::FloodFillVarnek(int, int, int) {}
void PixelArt::ColorOneField(int, int) {}
void PixelArt::ApplyBomb(int, int) {}
bool PixelArt::CheckMatrixLocation(int i, int j) {
    if (i == 0 || i == 6) return j >= 2 && j <= 4;
    if (i == 1 || i == 5) return j >= 1 && j <= 5;
    return i >= 2 && i <= 4 && j >= 0 && j <= 6;
}
void PixelArt::ExplodeTheField(int, int) {}
void PixelArt::ColorHalfOfUncoloredPixels() {}
engine::Node* PixelArt::FindColorEntry(int) const { return nullptr; }
engine::Color PixelArt::ShadeOf(const engine::Color& c) {
    float v = (c.r + c.g + c.b) / 3.0f + 0.2f;
    v = v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
    return {v, v, v, 1.0f};
}
float PixelArt::ScrollTargetFor(int, int, float) { return 0.0f; }
int PixelArt::ProgressPercentage(int, int, bool) { return 0; }
int PixelArt::RemainingOf(int) const { return 0; }

}  // namespace app
