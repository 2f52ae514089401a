// The board's construction: room for the cells, the grid, the palette's slots and the build of
// the picture the statics name into the session.
#include <algorithm>
#include <string>

#include "app/board/palette_entry.hpp"
#include "app/board/pixel_art.hpp"
#include "app/gallery/all_categories_controller.hpp"
#include "engine/core/log.hpp"
#include "engine/core/node.hpp"
#include "engine/core/screen.hpp"
#include "engine/core/warm_storage.hpp"
#include "engine/render/grid_renderer.hpp"
#include "engine/render/material.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/texture2d.hpp"

namespace app {

namespace {

// Numbers the find button's search keeps room for before a picture is opened; more grow it once.
constexpr int kReservedPalette = 64;

}  // namespace

void PixelArt::AddFieldToPool(int i) { ReserveCells(static_cast<std::size_t>(std::max(i, 0)) + 1); }

void PixelArt::ReserveCells(std::size_t cells) {
    // Rounded up to the pool, so adding the pool one cell at a time reserves once.
    cells = std::max(cells, static_cast<std::size_t>(std::max(numberOfInatantiatedObject, kInitialPoolSize)));
    if (cells <= session_.capacity()) return;
    EnsureGrid();
    session_.Reserve(cells);
    previewTexture = session_.preview();
    engine::ReserveWarm(visited_, cells);
    finder_.Reserve(cells, kReservedPalette);
    // The queue is only ever filled as far as a fill reaches; its room needs no warming.
    queue_.reserve(2 * cells + 1);
    numberOfInatantiatedObject = static_cast<int>(std::max<std::size_t>(cells, static_cast<std::size_t>(numberOfInatantiatedObject)));
}

void PixelArt::ReserveForLists() {
    AllCategoriesController* gallery = AllCategoriesController::allCategoriesController;
    std::size_t largest = 0;
    auto measure = [&largest](const PixelArtPhotoHolderMulti& list) {
        for (const auto& record : list.newHolder)
            if (record) largest = std::max(largest, record->CellCount());
    };
    if (gallery) {
        for (const auto& list : gallery->multiHolder) measure(list);
        measure(gallery->customPhotosHolder);
        measure(gallery->bonusPhotosHolder);
        measure(gallery->specialEventPhotosHolder);
    }
    ReserveCells(largest);
}

void PixelArt::EnsureGrid() {
    if (session_.cells().grid || !fieldParent) return;
    engine::Node* holder = fieldParent->Find("Cells");
    if (!holder) holder = engine::Node::Create("Cells", fieldParent);
    holder->SetLocalPosition({0.0f, 0.0f, kFieldZ});
    engine::GridRenderer* g = holder->GetComponent<engine::GridRenderer>();
    if (!g) g = holder->AddComponent<engine::GridRenderer>();
    g->cellSize = widthStep;
    session_.cells().grid = g;
    ScaleGridThresholds();
}

void PixelArt::ScaleGridThresholds() {
    if (!session_.cells().grid) return;
    // Reference units of the interface canvas, which follows the screen's width.
    const float k = static_cast<float>(std::max(engine::Screen::width, 1)) / 1080.0f;
    session_.cells().grid->minLabelPixels = kMinLabelGlyph / engine::GridRenderer::kLabelShare;
    session_.cells().grid->fullLabelPixels = kFullLabelCell * k;
    session_.cells().grid->minLinePixels = kMinLineCell * k;
    session_.cells().grid->fullLinePixels = kFullLineCell * k;
    session_.cells().grid->lineWidthPixels = std::max(1.0f, 2.0f * k);
}

engine::Vector2 PixelArt::CellCoordsAtLocal(engine::Vector2 local) const {
    const engine::GridRenderer* grid = session_.cells().grid;
    if (!grid || grid->cellSize <= 0.0f) return {};
    const engine::Vector3 at = grid->node()->localPosition;
    return {(local.x - at.x - grid->origin.x) / grid->cellSize, (local.y - at.y - grid->origin.y) / grid->cellSize};
}

bool PixelArt::CellAtLocal(engine::Vector2 local, int& x, int& y) const {
    if (!session_.cells().grid) return false;
    const engine::Vector3 p{local.x, local.y, 0.0f};
    const engine::Vector3 inGrid = p - session_.cells().grid->node()->localPosition;
    return session_.cells().grid->TileAt({inGrid.x, inGrid.y}, x, y);
}

engine::Vector3 PixelArt::WorldPositionOf(int x, int y) const {
    const engine::Vector3 local = LocalPositionOf(x, y);
    return fieldParent ? fieldParent->TransformPoint(local) : local;
}

engine::Vector3 PixelArt::LocalPositionOf(int x, int y) const {
    return {leftStartPoint + widthStep * static_cast<float>(x), bottomStartPoint + heightStep * static_cast<float>(y), kFieldZ};
}

void PixelArt::LoadFromCategory() {
    ++boardGeneration_;
    // The find button's index waits for its first use: most boards never need it.
    finderBuilt_ = false;
    numberOfPixelsForColoring = 0;
    startedNoteGiven_ = false;
    reopenedFinished_ = false;
    if (fieldParent) fieldParent->SetLocalScale(engine::Vector3::one());
    EnsureGrid();

    holder.reset();
    clrs.clear();
    const PictureRef where{currentCategory, currentImage};
    if (AllCategoriesController* gallery = AllCategoriesController::allCategoriesController) holder = gallery->RecordAt(where);
    if (!holder) {
        engine::Log::Warn("no picture at category {} index {}", where.code, where.index);
        session_.Clear();
        RefreshNumberViews();
        return;
    }
    const PixelArtPhotoHolder& record = *holder;
    const int w = std::max(record.width, 0);
    const int h = std::max(record.height, 0);
    clrs = record.colors;
    const int paletteSize = static_cast<int>(clrs.size());

    EnsureSlots(paletteSize);
    fullBytes_.resize(static_cast<std::size_t>(paletteSize));
    shadeBytes_.resize(static_cast<std::size_t>(paletteSize));
    for (std::size_t k = 0; k < static_cast<std::size_t>(paletteSize); ++k) {
        materialsForFields[k]->SetColor(clrs[k]);
        grayscaleMaterialsForFields[k]->SetColor(ShadeOf(clrs[k]));
        fullBytes_[k] = clrs[k].ToBytes();
        shadeBytes_[k] = grayscaleMaterialsForFields[k]->color().ToBytes();
    }

    // The grid is centred on the container: cell (0, 0)'s centre sits half a cell in from the
    // lower-left corner, so no column or row hangs over an edge.
    leftStartPoint = -static_cast<float>(w) * 0.025f + widthStep * 0.5f;
    bottomStartPoint = -static_cast<float>(h) * 0.025f + heightStep * 0.5f;
    ReserveCells(record.CellCount());
    const std::span<const std::shared_ptr<engine::Material>> full(materialsForFields.data(), static_cast<std::size_t>(paletteSize));
    const std::span<const std::shared_ptr<engine::Material>> shade(grayscaleMaterialsForFields.data(), static_cast<std::size_t>(paletteSize));
    leftCounts_.board = this;
    session_.AddBoardObserver(&leftCounts_);
    session_.Build(holder, where, full, shade, fullBytes_, shadeBytes_, transparentColor.ToBytes());
    previewTexture = session_.preview();
    OpenRecording(where);
    ScaleGridThresholds();
    if (fieldParent) {
        effectOverlay_ = fieldParent->Find("Effect");
        mat_ = fieldParent->Find("Mat");
    }
    if (engine::GridRenderer* g = session_.cells().grid) {
        // Empty cells show the mat, which keeps the grid opaque and cheap to draw.
        if (auto* mat = mat_ ? mat_->GetComponent<engine::QuadRenderer>() : nullptr) g->emptyColor = mat->drawColor();
        g->cellSize = widthStep;
        g->origin = {-static_cast<float>(w) * widthStep * 0.5f, -static_cast<float>(h) * heightStep * 0.5f};
        g->accentSlot = -1;
    }
    numberOfPixelsForColoring = session_.progress().nonEmpty();
    RefreshNumberViews();

    if (fieldParent && w > 0) {
        float s = 50.0f / static_cast<float>(w);
        fieldParent->SetLocalScale({s, s, 1.0f});
    }
    // The mat and the overlay cover the picture; the mat a little beyond it.
    const float boardW = static_cast<float>(w) * widthStep, boardH = static_cast<float>(h) * heightStep;
    const float pad = boardW * 0.02f;
    if (mat_) mat_->SetLocalScale({boardW + 2 * pad, boardH + 2 * pad, 1.0f});
    if (effectOverlay_) effectOverlay_->SetLocalScale({boardW, boardH, 1.0f});
    ShowEffectOverlay(false);
    reopenedFinished_ = record.isFinished;
    // The board was built from the record just now; there is nothing to take over from it.
    syncFromRecord_ = false;
    CheckAllColors();
    syncFromRecord_ = true;
    reopenedFinished_ = false;
    CommitPreview();
}

void PixelArt::EnsureSlots(int paletteSize) {
    // The scene's slots bound the palette; a larger one gets slots of its own rather than failing.
    auto grow = [paletteSize](std::vector<std::shared_ptr<engine::Material>>& slots, const char* prefix) {
        for (auto& slot : slots)
            if (!slot) slot = engine::Material::Create(prefix);
        while (slots.size() < static_cast<std::size_t>(paletteSize))
            slots.push_back(engine::Material::Create(prefix + std::to_string(slots.size())));
    };
    grow(materialsForFields, "color");
    grow(grayscaleMaterialsForFields, "shade");
    if (!materialBorder) materialBorder = engine::Material::Create("border", engine::Color{0.75f, 0.75f, 0.75f, 1.0f});
    if (!session_.cells().flashSlot) session_.cells().flashSlot = engine::Material::Create("wrong number", kDangerColor);
}

void PixelArt::CommitPreview() {
    if (!previewTexture) return;
    previewTexture->Apply();
    PaletteEntry::ShowTexture(previewImage, previewTexture);
}

void PixelArt::EnableEffects(bool show) { ShowEffectOverlay(show); }

void PixelArt::ShowEffectOverlay(bool show) {
    effectsShown_ = show;
    if (effectOverlay_ && effectOverlay_->activeSelf() != show) effectOverlay_->SetActive(show);
}

const std::shared_ptr<engine::Material>& PixelArt::ReturnActiveMat(int k) const {
    return materialsForFields.at(static_cast<std::size_t>(k));
}

const std::shared_ptr<engine::Material>& PixelArt::ReturnActiveGrayscaleMat(int k) const {
    return grayscaleMaterialsForFields.at(static_cast<std::size_t>(k));
}

}  // namespace app
