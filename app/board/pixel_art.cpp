#include "app/board/pixel_art.hpp"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <string>

#include "app/board/coloring_controll.hpp"
#include "app/board/one_field.hpp"
#include "app/board/palette_entry.hpp"
#include "app/board/power_ups_controller.hpp"
#include "app/board/scanline_fill.hpp"
#include "app/data/category_code.hpp"
#include "app/data/pixel_art_photo_holder_multi.hpp"
#include "app/data/settings_keys.hpp"
#include "app/finish/choosing_background_view.hpp"
#include "app/finish/choosing_filter_view.hpp"
#include "app/finish/choosing_frame_view.hpp"
#include "app/finish/custimize_controls.hpp"
#include "app/finish/finished_photo_choose_action_controller.hpp"
#include "app/finish/share_controller.hpp"
#include "app/gallery/all_categories_controller.hpp"
#include "app/gallery/constants.hpp"
#include "app/gallery/my_works_choose_action_dialog.hpp"
#include "app/gallery/special_category_controller.hpp"
#include "app/services/communication_controller.hpp"
#include "app/services/save_photo_for_noification_helper.hpp"
#include "app/shell/header_controller.hpp"
#include "app/shell/project_settings.hpp"
#include "app/shell/sound_controller.hpp"
#include "app/shell/xml_parser_controller.hpp"
#include "engine/core/log.hpp"
#include "engine/core/node.hpp"
#include "engine/core/screen.hpp"
#include "engine/core/time.hpp"
#include "engine/io/settings_store.hpp"
#include "engine/io/storage_error.hpp"
#include "engine/render/material.hpp"
#include "engine/render/texture2d.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "engine/ui/text.hpp"

namespace app {

namespace {

constexpr engine::Vector3 kParkedPosition{1000.0f, 1000.0f, 0.0f};
constexpr double kRecountDelay = 0.5;
constexpr double kContinueDelay = 3.0;
constexpr double kFireworkInterval = 0.2;

void Play(SoundController::SOUND_IDS id) {
    if (SoundController::soundsController) SoundController::soundsController->PlaySound(id);
}

std::string Decimal(int n) {
    char digits[12];
    auto end = std::to_chars(digits, digits + sizeof digits, n).ptr;
    return std::string(digits, end);
}

bool Contains(const std::vector<int>& v, int n) { return std::find(v.begin(), v.end(), n) != v.end(); }

void Remove(std::vector<int>& v, int n) { std::erase(v, n); }

// The first run of decimal digits in a name, as the palette entries and cells pass numbers on.
bool FirstNumberIn(std::string_view name, int& out) {
    auto first = std::find_if(name.begin(), name.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
    if (first == name.end()) return false;
    auto last = std::find_if(first, name.end(), [](char c) { return !std::isdigit(static_cast<unsigned char>(c)); });
    auto [ptr, ec] = std::from_chars(&*first, &*first + (last - first), out);
    return ec == std::errc{};
}

}  // namespace

void FieldMatrix::Reset(int width, int height) {
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    cells_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), nullptr);
}

void PixelArt::Awake() {
    if (colorsScrollView) colorsScrollView->onBeginDrag.AddListener([this](engine::PointerEventData&) { DragStarted(); });
}

// ---------------------------------------------------------------------------------------------
// Construction

void PixelArt::AddFieldToPool(int i) {
    if (!oneField) {
        engine::Log::Error("the board has no cell template");
        return;
    }
    engine::Node* cell = engine::Node::Instantiate(*oneField, fieldParent);
    cell->SetActive(false);
    cell->SetLocalPosition({leftStartPoint + widthStep * static_cast<float>(i),
                           bottomStartPoint + heightStep * static_cast<float>(i), kFieldZ});
    cell->SetLocalScale(engine::Vector3::one());
    OneField* field = cell->GetComponent<OneField>();
    if (!field) field = cell->AddComponent<OneField>();
    field->BindParts();
    fieldsPool.push_back(field);
    poolNodes_.push_back(cell);
}

PixelArtPhotoHolderMulti* PixelArt::ListOf(int category) const {
    AllCategoriesController* gallery = AllCategoriesController::allCategoriesController;
    if (!gallery) return nullptr;
    switch (category) {
        case CategoryCode::CUSTOM_PHOTOS: return &gallery->customPhotosHolder;
        case CategoryCode::BONUS_CONTENT: return &gallery->bonusPhotosHolder;
        case CategoryCode::SPECIAL_EVENT: return &gallery->specialEventPhotosHolder;
        default: break;
    }
    if (ProjectSettings::projectSettings && ProjectSettings::projectSettings->isSingleCategoryApp) category = 0;
    if (category < 0 || static_cast<std::size_t>(category) >= gallery->multiHolder.size()) return nullptr;
    return &gallery->multiHolder[static_cast<std::size_t>(category)];
}

void PixelArt::LoadFromCategory() {
    // A board that was not left before being built again gives its cells back first.
    ParkUsedFields();
    ++boardGeneration_;
    numberOfPixelsForColoring = 0;
    startedNoteGiven_ = false;
    if (fieldParent) fieldParent->SetLocalScale(engine::Vector3::one());

    holder.reset();
    clrs.clear();
    PixelArtPhotoHolderMulti* list = ListOf(currentCategory);
    if (list && currentImage >= 0 && static_cast<std::size_t>(currentImage) < list->newHolder.size())
        holder = list->newHolder[static_cast<std::size_t>(currentImage)];
    if (!holder) {
        engine::Log::Warn("no picture at category {} index {}", currentCategory, currentImage);
        fieldMatrix.Reset(0, 0);
        finishedColors.clear();
        restOfColors.clear();
        remaining_.clear();
        return;
    }
    PixelArtPhotoHolder& record = *holder;
    const int w = record.width;
    const int h = record.height;
    clrs = record.colors;
    const int paletteSize = static_cast<int>(clrs.size());
    // A record always has both cell arrays at full size; one that does not is never indexed past its end.
    record.fields.resize(record.CellCount(), -1);
    record.isColored.resize(record.CellCount(), 0);

    EnsureSlots(paletteSize);
    for (int k = 0; k < paletteSize; ++k) {
        materialsForFields[static_cast<std::size_t>(k)]->SetColor(clrs[static_cast<std::size_t>(k)]);
        grayscaleMaterialsForFields[static_cast<std::size_t>(k)]->SetColor(ShadeOf(clrs[static_cast<std::size_t>(k)]));
    }

    leftStartPoint = -static_cast<float>(w) * 0.025f;
    bottomStartPoint = -static_cast<float>(h) * 0.025f;
    fieldMatrix.Reset(w, h);
    finishedColors.clear();
    restOfColors.clear();
    remaining_.assign(static_cast<std::size_t>(paletteSize), 0);
    previewTexture = std::make_shared<engine::Texture2D>(std::max(w, 0), std::max(h, 0));
    previewTexture->name = "preview";
    previewTexture->filterMode = engine::FilterMode::Point;
    previewTexture->wrapMode = engine::WrapMode::Clamp;
    const engine::Color::Bytes emptyPixel = transparentColor.ToBytes();
    fullBytes_.resize(static_cast<std::size_t>(paletteSize));
    std::vector<engine::Color::Bytes> shadeBytes(static_cast<std::size_t>(paletteSize));
    for (int k = 0; k < paletteSize; ++k) {
        fullBytes_[static_cast<std::size_t>(k)] = clrs[static_cast<std::size_t>(k)].ToBytes();
        shadeBytes[static_cast<std::size_t>(k)] = grayscaleMaterialsForFields[static_cast<std::size_t>(k)]->color().ToBytes();
    }

    for (int x = 0; x < w; ++x) {
        for (int y = 0; y < h; ++y) {
            const std::size_t cell = PixelArtPhotoHolder::CellIndex(x, y, h);
            int n = record.fields[cell];
            if (n < 0 || n >= paletteSize) {
                // Only -1 is an empty cell; a number outside the palette cannot be drawn either.
                if (n != -1) engine::Log::Warn("cell ({}, {}) has number {} outside the palette", x, y, n);
                record.isColored[cell] = 0;
                previewTexture->SetPixel32(x, y, emptyPixel);
                continue;
            }
            ++numberOfPixelsForColoring;
            if (numberOfPixelsForColoring >= numberOfInatantiatedObject) {
                numberOfInatantiatedObject = numberOfPixelsForColoring;
                AddFieldToPool(static_cast<int>(fieldsPool.size()));
            }
            while (fieldsPool.size() < static_cast<std::size_t>(numberOfPixelsForColoring) && oneField)
                AddFieldToPool(static_cast<int>(fieldsPool.size()));
            if (fieldsPool.size() < static_cast<std::size_t>(numberOfPixelsForColoring)) {
                --numberOfPixelsForColoring;
                continue;
            }
            OneField* field = fieldsPool[static_cast<std::size_t>(numberOfPixelsForColoring - 1)];
            engine::Node* fieldNode = field->node();
            if (!fieldNode->activeSelf()) fieldNode->SetActive(true);
            fieldNode->SetLocalPosition({leftStartPoint + widthStep * static_cast<float>(x),
                                        bottomStartPoint + heightStep * static_cast<float>(y), kFieldZ});
            fieldNode->SetLocalScale(engine::Vector3::one());
            field->ResetField();
            field->ShowEffect(false);
            const auto& fullSlot = materialsForFields[static_cast<std::size_t>(n)];
            if (record.isColored[cell]) {
                previewTexture->SetPixel32(x, y, fullBytes_[static_cast<std::size_t>(n)]);
                field->SetMeshMaterial(fullSlot);
                field->SetMeshMaterialBorder(fullSlot);
                field->FinishTheField();
                field->numberOfField = n;
            } else {
                const auto& shadeSlot = grayscaleMaterialsForFields[static_cast<std::size_t>(n)];
                previewTexture->SetPixel32(x, y, shadeBytes[static_cast<std::size_t>(n)]);
                field->SetMeshMaterial(shadeSlot);
                field->SetMeshMaterialBorder(materialBorder);
                field->SetText(n);
                ++remaining_[static_cast<std::size_t>(n)];
            }
            field->SetCoordinates(x, y);
            fieldMatrix(x, y) = field;
        }
    }
    usedFields_ = numberOfPixelsForColoring;

    if (fieldParent && w > 0) {
        float s = 50.0f / static_cast<float>(w);
        fieldParent->SetLocalScale({s, s, 1.0f});
    }
    CheckAllColors();
    CommitPreview();
}

void PixelArt::EnsureSlots(int paletteSize) {
    // The scene's slots bound the palette; a larger one gets slots of its own rather than failing.
    auto grow = [paletteSize](std::vector<std::shared_ptr<engine::Material>>& slots, const char* prefix) {
        for (auto& slot : slots)
            if (!slot) slot = engine::Material::Create(prefix);
        while (slots.size() < static_cast<std::size_t>(paletteSize))
            slots.push_back(engine::Material::Create(prefix + Decimal(static_cast<int>(slots.size()))));
    };
    grow(materialsForFields, "color");
    grow(grayscaleMaterialsForFields, "shade");
    if (!materialBorder) materialBorder = engine::Material::Create("border", engine::Color{0.75f, 0.75f, 0.75f, 1.0f});
}

void PixelArt::CommitPreview() {
    if (!previewTexture) return;
    previewTexture->Apply();
    PaletteEntry::ShowTexture(previewImage, previewTexture);
}

void PixelArt::GenerateColors() {
    if (!holder) return;
    const int paletteSize = static_cast<int>(clrs.size());
    for (int a = 0; a < paletteSize; ++a) {
        if (Contains(finishedColors, a)) continue;
        restOfColors.push_back(a);
        if (!colorEntryTemplate || !imagesColorsHolder) continue;
        engine::Node* entry = engine::Node::Instantiate(*colorEntryTemplate, imagesColorsHolder);
        std::string name = Decimal(a);
        entry->name = name;
        entry->SetActive(true);
        PaletteEntry::Setup(*entry, clrs[static_cast<std::size_t>(a)], name,
                            [this, name] { ClickedOnColor(name); });
    }
    if (!imagesColorsHolder || imagesColorsHolder->childCount() == 0) return;
    engine::Node* first = nullptr;
    for (const auto& child : imagesColorsHolder->children())
        if (!child->isPendingDestroy()) {
            first = child.get();
            break;
        }
    if (!first) return;
    PaletteEntry::Select(*first);
    // The bar opens with its first number chosen; a press must color what the bar shows.
    int number = 0;
    if (FirstNumberIn(first->name, number)) ColoringControll::activeColor = number;
}

void PixelArt::EnableEffects(bool show) {
    const int w = fieldMatrix.width();
    const int h = fieldMatrix.height();
    for (int x = 0; x < w; ++x)
        for (int y = 0; y < h; ++y)
            if (OneField* f = fieldMatrix(x, y)) f->ShowEffect(show);
}

const std::shared_ptr<engine::Material>& PixelArt::ReturnActiveMat(int k) const {
    return materialsForFields.at(static_cast<std::size_t>(k));
}

const std::shared_ptr<engine::Material>& PixelArt::ReturnActiveGrayscaleMat(int k) const {
    return grayscaleMaterialsForFields.at(static_cast<std::size_t>(k));
}

engine::Color PixelArt::ShadeOf(const engine::Color& c) {
    float v = std::clamp((c.r + c.g + c.b) / 3.0f + 0.2f, 0.0f, 1.0f);
    return {v, v, v, 1.0f};
}

// ---------------------------------------------------------------------------------------------
// Showing, leaving, saving

void PixelArt::OnEnable() {
    EnableEffects(false);
    if (ChoosingFilterView::choosingFilterView && ChoosingFilterView::choosingFilterView->filtersObject)
        ChoosingFilterView::choosingFilterView->filtersObject->SetActive(false);
    if (colorsObject) colorsObject->SetActive(true);
    if (coloringStuff) coloringStuff->SetActive(true);
    LoadFromCategory();
    GenerateColors();
    CountFinished();
    if (finishedInPrecentigeGO) finishedInPrecentigeGO->SetActive(true);
    shown_ = true;
    if (!customizationBuilt_) {
        customizationBuilt_ = true;
        if (ChoosingFrameView::choosingFrameView) ChoosingFrameView::choosingFrameView->InitializeFrames();
        if (ChoosingFilterView::choosingFilterView) ChoosingFilterView::choosingFilterView->InitializeEffects();
        if (ChoosingBackgroundView::choosingBackgroundView)
            ChoosingBackgroundView::choosingBackgroundView->InitializeBackgrounds();
    }
}

void PixelArt::OnDisable() {
    if (!shown_) return;
    shown_ = false;
    if (colorsObject) colorsObject->SetActive(true);
    if (coloringStuff) coloringStuff->SetActive(true);
    if (ChoosingFilterView::choosingFilterView && ChoosingFilterView::choosingFilterView->filtersObject)
        ChoosingFilterView::choosingFilterView->filtersObject->SetActive(false);
    if (FinishedPhotoChooseActionController::finishedPhotoChooseActionController)
        FinishedPhotoChooseActionController::finishedPhotoChooseActionController->Activate(false);
    blockPanAndZoom = false;
    // The tear-down below must happen whatever the disk says; the record keeps the progress and
    // the next save writes it again.
    try {
        SaveCurrentProgrees();
    } catch (const engine::StorageError& e) {
        engine::Log::Error("saving the picture failed: {}", e.what());
    }
    ClearBoard();
    if (CustimizeControls::custimizeControls) CustimizeControls::custimizeControls->ClearTexturesUsedForCustimizingPhoto();
}

void PixelArt::ParkUsedFields() {
    const std::size_t used = std::min(static_cast<std::size_t>(usedFields_), poolNodes_.size());
    for (std::size_t i = 0; i < used; ++i) poolNodes_[i]->SetLocalPosition(kParkedPosition);
    usedFields_ = 0;
}

void PixelArt::ClearBoard() {
    ++boardGeneration_;
    countDue_ = false;
    getToPosition = false;
    numberOfPixelsForColoring = 0;
    // Every object of the pool ends far away; those parked before and not used since still are.
    ParkUsedFields();
    for (std::size_t i = neverParked_; i < poolNodes_.size(); ++i) poolNodes_[i]->SetLocalPosition(kParkedPosition);
    neverParked_ = poolNodes_.size();
    fieldMatrix.Reset(0, 0);
    if (imagesColorsHolder)
        for (const auto& child : imagesColorsHolder->children()) engine::Node::Destroy(child.get());
    for (engine::Node* f : fireworks)
        if (f) f->SetActive(false);
}

void PixelArt::OnApplicationPause(bool paused) {
    if (!paused || !shown_) return;
    try {
        SaveCurrentProgrees();
    } catch (const engine::StorageError& e) {
        engine::Log::Error("saving the picture failed: {}", e.what());
    }
}

void PixelArt::SaveCurrentProgrees() {
    if (!holder) return;
    AllCategoriesController* gallery = AllCategoriesController::allCategoriesController;
    if (!gallery) return;
    PixelArtPhotoHolderMulti* list = ListOf(currentCategory);
    if (!list || currentImage < 0) return;
    const auto index = static_cast<std::size_t>(currentImage);
    if (index >= list->newHolder.size()) list->newHolder.resize(index + 1);
    list->newHolder[index] = holder;

    switch (currentCategory) {
        case CategoryCode::CUSTOM_PHOTOS:
            gallery->RefreshCustomPhoto(holder, currentImage);
            gallery->SaveCustomCategory(currentImage);
            break;
        case CategoryCode::BONUS_CONTENT:
            gallery->RefreshBonusPhoto(holder, currentImage);
            gallery->SaveBonusCategory(currentImage);
            break;
        case CategoryCode::SPECIAL_EVENT:
            if (SpecialCategoryController::specialCategoryController)
                SpecialCategoryController::specialCategoryController->RefreshPhotoSpecialEvent(holder, currentImage);
            gallery->SaveSpecialEventCategory(Constants::specialEventCategoryName);
            break;
        default: {
            int category = currentCategory;
            if (ProjectSettings::projectSettings && ProjectSettings::projectSettings->isSingleCategoryApp) category = 0;
            gallery->RefreshPhoto(holder, category, currentImage);
            gallery->SaveCategory(category);
            break;
        }
    }
    if (SavePhotoForNoificationHelper::savePhotoForNotifHelper)
        SavePhotoForNoificationHelper::savePhotoForNotifHelper->SavePhotoForNotification(holder);
}

// ---------------------------------------------------------------------------------------------
// Coloring and completion

float PixelArt::ScrollTargetFor(int position, int paletteLength, float screenAspect) {
    float v = static_cast<float>(paletteLength) - (screenAspect * 12.149153f - 0.11186439f);
    if (v <= 0.0f) return 0.0f;
    return std::clamp(static_cast<float>(position - 1) / v, 0.0f, 1.0f);
}

void PixelArt::ClickedOnColor(std::string_view name) {
    int n = 0;
    if (!FirstNumberIn(name, n)) return;
    ColoringControll::activeColor = n;
    if (colorFinished) {
        colorFinished = false;
        Play(SoundController::SOUND_IDS::COLOR_DONE);
    } else {
        Play(SoundController::SOUND_IDS::PICK_COLOR);
    }
    if (imagesColorsHolder) {
        const float aspect = static_cast<float>(engine::Screen::width) / static_cast<float>(std::max(engine::Screen::height, 1));
        int i = 0;
        for (const auto& child : imagesColorsHolder->children()) {
            engine::Node* entry = child.get();
            // Entries of the last board go at the end of the frame; they hold no position.
            if (entry->isPendingDestroy()) continue;
            if (entry->name == name) {
                for (const auto& other : imagesColorsHolder->children()) PaletteEntry::ResetSwatch(*other);
                PaletteEntry::Select(*entry);
                targetNormalizedPosition = ScrollTargetFor(i, static_cast<int>(clrs.size()), aspect);
                getToPosition = true;
            } else {
                PaletteEntry::ShowSelectionMark(*entry, false);
            }
            ++i;
        }
    }
    RecolorShades(n);
}

void PixelArt::RecolorShades(int active) {
    const bool zoomedIn = ColoringControll::smallOrthograficSize;
    const std::size_t count = std::min(clrs.size(), grayscaleMaterialsForFields.size());
    for (std::size_t k = 0; k < count; ++k) {
        engine::Color c;
        if (static_cast<int>(k) == active)
            c = zoomedIn ? kLightGray : kActiveSelectedColor;
        else
            c = zoomedIn ? engine::Color::white() : ShadeOf(clrs[k]);
        if (grayscaleMaterialsForFields[k]) grayscaleMaterialsForFields[k]->SetColor(c);
    }
}

void PixelArt::DragStarted() { getToPosition = false; }

void PixelArt::Update() {
    if (countDue_ && engine::Time::time >= countDueAt_) {
        countDue_ = false;
        CountFinished();
    }
    if (getToPosition && colorsScrollView) {
        float pos = PaletteEntry::ScrollPosition(colorsScrollView);
        if (std::fabs(pos - targetNormalizedPosition) > 0.001f)
            PaletteEntry::SetScrollPosition(colorsScrollView,
                                            engine::Mathf::MoveTowards(pos, targetNormalizedPosition, engine::Time::deltaTime));
    }
}

void PixelArt::MarkColored(std::size_t cell, int number) {
    auto& colored = holder->isColored[cell];
    if (colored) return;
    colored = 1;
    if (number >= 0 && static_cast<std::size_t>(number) < remaining_.size() && remaining_[static_cast<std::size_t>(number)] > 0)
        --remaining_[static_cast<std::size_t>(number)];
}

int PixelArt::RemainingOf(int k) const {
    return k >= 0 && static_cast<std::size_t>(k) < remaining_.size() ? remaining_[static_cast<std::size_t>(k)] : 0;
}

void PixelArt::DidColorOneField(int number, int x, int y) {
    if (number == -1 || !holder) return;
    if (!fieldMatrix.Contains(x, y) || number < 0 || static_cast<std::size_t>(number) >= clrs.size()) return;

    // The key is built once per board: the name cannot change while the picture is shown.
    if (!startedNoteGiven_) {
        startedNoteGiven_ = true;
        if (currentCategory != CategoryCode::CUSTOM_PHOTOS) {
            std::string photo = AllCategoriesController::allCategoriesController
                                    ? AllCategoriesController::allCategoriesController->nameOfCurrentPhoto
                                    : std::string();
            std::string key = SettingsKeys::PictureStartedNote(photo);
            if (!engine::SettingsStore::HasKey(key)) {
                engine::SettingsStore::SetString(key, "aaa");
                if (CommunicationController::communicationController)
                    CommunicationController::communicationController->LogPhotoStarted(photo);
            }
        }
    }

    if (previewTexture) {
        previewTexture->SetPixel32(x, y, fullBytes_[static_cast<std::size_t>(number)]);
        previewTexture->Apply();
    }
    MarkColored(PixelArtPhotoHolder::CellIndex(x, y, holder->height), number);
    holder->isStarted = true;

    if (!Contains(finishedColors, number) && RemainingOf(number) == 0) {
        finishedColors.push_back(number);
        Remove(restOfColors, number);
        CompleteNumber(number);
        CheckFinishedPhoto();
    }
    ScheduleCount();
}

void PixelArt::CompleteNumber(int number) {
    if (engine::Node* entry = FindColorEntry(number)) {
        PaletteEntry::ShowDoneMark(*entry, true);
        StartCoroutine(LeavingAnimation(entry));
    }
    ChooseNextNumber(number);
}

void PixelArt::ChooseNextNumber(int finished) {
    int next = -1;
    if (Contains(restOfColors, finished + 1))
        next = finished + 1;
    else if (Contains(restOfColors, finished - 1))
        next = finished - 1;
    else if (!restOfColors.empty())
        next = *std::min_element(restOfColors.begin(), restOfColors.end());
    if (next < 0) return;
    colorFinished = true;
    ClickedOnColor(Decimal(next));
}

engine::Routine PixelArt::LeavingAnimation(engine::Node* entry) {
    PaletteEntry::ShowLabel(*entry, false);
    PaletteEntry::ShowDoneMark(*entry, true);
    co_await engine::WaitForSeconds(0.2);
    for (int step = 0; step < 20; ++step) {
        entry->SetLocalScale({entry->localScale.x - 0.05f, entry->localScale.y - 0.05f, entry->localScale.z});
        co_await engine::WaitForSeconds(0.005);
    }
    co_await engine::WaitForEndOfFrame();
    entry->SetActive(false);
}

engine::Node* PixelArt::FindColorEntry(int number) const {
    if (!imagesColorsHolder || number < 0) return nullptr;
    char digits[12];
    auto end = std::to_chars(digits, digits + sizeof digits, number).ptr;
    std::string_view name(digits, static_cast<std::size_t>(end - digits));
    for (const auto& child : imagesColorsHolder->children())
        if (!child->isPendingDestroy() && child->name == name) return child.get();
    return nullptr;
}

void PixelArt::ScheduleCount() {
    countDue_ = true;
    countDueAt_ = engine::Time::time + kRecountDelay;
}

void PixelArt::FinishOneColor(int k) {
    if (!holder || k < 0 || static_cast<std::size_t>(k) >= clrs.size()) return;
    const int w = holder->width;
    const int h = holder->height;
    const auto& slot = materialsForFields[static_cast<std::size_t>(k)];
    for (int x = 0; x < w; ++x)
        for (int y = 0; y < h; ++y) {
            std::size_t cell = PixelArtPhotoHolder::CellIndex(x, y, h);
            if (holder->fields[cell] != k) continue;
            if (OneField* f = fieldMatrix.At(x, y)) {
                f->SetMeshMaterial(slot);
                f->SetMeshMaterialBorder(slot);
                f->FinishTheField();
            }
            MarkColored(cell, k);
        }
    holder->isStarted = true;
    if (PowerUpsController::powerUpsController) PowerUpsController::powerUpsController->FinishKillTheColor();
    if (!Contains(finishedColors, k)) finishedColors.push_back(k);
    Remove(restOfColors, k);
    CompleteNumber(k);
    ScheduleCount();
    CheckFinishedPhoto();
}

void PixelArt::CheckAllColors() {
    if (!holder) return;
    // Counted afresh: callers such as the tornado color cells without recording them one by one.
    remaining_.assign(clrs.size(), 0);
    const std::size_t cells = holder->CellCount();
    for (std::size_t i = 0; i < cells; ++i) {
        int n = holder->fields[i];
        if (n >= 0 && static_cast<std::size_t>(n) < clrs.size() && !holder->isColored[i]) ++remaining_[static_cast<std::size_t>(n)];
    }
    finishedColors.clear();
    const int generation = boardGeneration_;
    for (int k = 0; k < static_cast<int>(clrs.size()); ++k) {
        engine::Node* entry = FindColorEntry(k);
        if (remaining_[static_cast<std::size_t>(k)] == 0) {
            finishedColors.push_back(k);
            Remove(restOfColors, k);
            if (entry) entry->SetActive(false);
            CheckFinishedPhoto();
            if (generation != boardGeneration_) return;
        } else if (entry) {
            PaletteEntry::ShowDoneMark(*entry, false);
        }
    }
}

void PixelArt::CheckFinishedPhoto() {
    if (!holder || finishedColors.size() != clrs.size()) return;
    holder->isFinished = true;
    if (MyWorksChooseActionDialog::shareClickedFromMyWorks) {
        MyWorksChooseActionDialog::shareClickedFromMyWorks = false;
        StartShare();
    } else {
        FinishPhoto();
    }
}

int PixelArt::ProgressPercentage(int done, int left, bool finished) {
    if (finished) return 100;
    const long long total = static_cast<long long>(done) + left;
    if (total <= 0) return 0;
    // Exact: a float quotient can land a hair off a true half.
    const long long scaled = 100LL * done;
    long long p = scaled / total;
    const long long twiceRest = 2 * (scaled % total);
    if (twiceRest > total || (twiceRest == total && (p % 2) != 0)) ++p;
    return p >= 100 ? 99 : static_cast<int>(p);
}

void PixelArt::CountFinished() {
    if (!holder) return;
    int done = 0;
    int left = 0;
    const std::size_t cells = holder->CellCount();
    for (std::size_t i = 0; i < cells; ++i) {
        if (holder->fields[i] == -1) continue;
        if (holder->isColored[i])
            ++done;
        else
            ++left;
    }
    countOfFinishedFields = done;
    countOfNotFinishedFields = left;
    finishPercentage = ProgressPercentage(done, left, holder->isFinished);
    if (finishedInPrecentige)
        finishedInPrecentige->text = XmlParserController::ReturnLocalizedText(102) + "\n" + Decimal(finishPercentage) + " %";
}

void PixelArt::FinishPhoto() {
    blockPanAndZoom = true;
    numberOfFinishedPhotos = engine::SettingsStore::GetInt(SettingsKeys::NUMBER_OF_FINISHED_PHOTOS, 0) + 1;
    engine::SettingsStore::SetInt(SettingsKeys::NUMBER_OF_FINISHED_PHOTOS, numberOfFinishedPhotos);
    try {
        engine::SettingsStore::Save();
    } catch (const engine::StorageError& e) {
        engine::Log::Error("saving the finished-pictures count failed: {}", e.what());
    }
    if (ColoringControll* camera = ColoringControll::coloringControll) {
        camera->FadeZoomAndPanWhenFinished();
        camera->SetPanCameraOrtographicSizeForShare(ColoringControll::kShareSize);
    }
    if (MyWorksChooseActionDialog::addTextureFromMyWorksClicked) {
        if (HeaderController::headerController) HeaderController::headerController->ActivateHeader(true);
    } else {
        if (CommunicationController* bridge = CommunicationController::communicationController) {
            for (std::size_t i = 0; i < numberOfPhotosForLog.size(); ++i)
                if (numberOfPhotosForLog[i] == numberOfFinishedPhotos)
                    bridge->LogEventToAnalytics(std::string(numberOfPhotosForLogToString[i]) + "_coloring_pages_complited");
            std::string photo = AllCategoriesController::allCategoriesController
                                    ? AllCategoriesController::allCategoriesController->nameOfCurrentPhoto
                                    : std::string();
            bridge->LogEventToAnalytics(photo + "_completed");
        }
        if (SoundController::soundsController)
            SoundController::soundsController->StopSound(SoundController::SOUND_IDS::BACKGROUND_LOOP);
        StartCoroutine(FireworksRoutine());
        StartCoroutine(ShowContinueLater());
        StartCoroutine(WaveOverColumns());
    }
    if (coloringStuff) coloringStuff->SetActive(false);
    if (colorsObject) colorsObject->SetActive(false);
    MyWorksChooseActionDialog::addTextureFromMyWorksClicked = false;
}

engine::Routine PixelArt::FireworksRoutine() {
    for (std::size_t i = 0; i < fireworks.size(); ++i) {
        if (engine::Node* f = fireworks[i]) {
            f->SetActive(true);
            if (f->childCount() > 0) f->GetChild(0)->SetActive(true);
            PaletteEntry::PlayEffect(f);
            Play(SoundController::SOUND_IDS::FIREWORKS);
        }
        co_await engine::WaitForSeconds(kFireworkInterval);
    }
}

engine::Routine PixelArt::ShowContinueLater() {
    co_await engine::WaitForSeconds(kContinueDelay);
    if (continueButtonOnFinieshedColoring) continueButtonOnFinieshedColoring->SetActive(true);
    photoIsFinished = true;
}

engine::Routine PixelArt::WaveOverColumns() {
    const int generation = boardGeneration_;
    const int w = fieldMatrix.width();
    const int h = fieldMatrix.height();
    for (int x = 0; x < w; ++x) {
        if (generation != boardGeneration_) co_return;
        for (int y = 0; y < h; ++y)
            if (OneField* f = fieldMatrix(x, y)) f->Animate();
        co_await engine::NextFrame();
    }
}

void PixelArt::ContinueButtonOnFinieshedColoringClicked() {
    if (HeaderController::headerController) HeaderController::headerController->ActivateHeader(true);
    if (finishedInPrecentigeGO) finishedInPrecentigeGO->SetActive(false);
    if (continueButtonOnFinieshedColoring) continueButtonOnFinieshedColoring->SetActive(false);
    photoIsFinished = false;
    for (engine::Node* f : fireworks)
        if (f) f->SetActive(false);
    Play(SoundController::SOUND_IDS::BACKGROUND_LOOP);
    int finished = engine::SettingsStore::GetInt(SettingsKeys::NUMBER_OF_FINISHED_PHOTOS, 0);
    if (FinishedPhotoChooseActionController::finishedPhotoChooseActionController)
        FinishedPhotoChooseActionController::finishedPhotoChooseActionController->Activate(true);
    if (finished == 1 && CommunicationController::communicationController)
        CommunicationController::communicationController->AskUserForReview();
}

void PixelArt::ColorAllFields() {
    if (!holder) return;
    const int h = holder->height;
    for (int x = 0; x < holder->width; ++x)
        for (int y = 0; y < h; ++y) {
            const std::size_t cell = PixelArtPhotoHolder::CellIndex(x, y, h);
            const int n = holder->fields[cell];
            if (n < 0 || static_cast<std::size_t>(n) >= clrs.size()) continue;
            if (OneField* f = fieldMatrix.At(x, y)) ColorFieldWith(*f, n);
            MarkColored(cell, n);
        }
    holder->isStarted = true;
    holder->isFinished = true;
    FinishPhoto();
}

void PixelArt::ColorFieldWith(OneField& field, int number) {
    const auto& slot = materialsForFields[static_cast<std::size_t>(number)];
    field.SetMeshMaterial(slot);
    field.SetMeshMaterialBorder(slot);
    field.FinishTheField();
}

void PixelArt::StartShare() {
    if (ShareController* share = ShareController::shareController) {
        share->holder = holder;
        share->ActivateScreen(true);
    }
}

// ---------------------------------------------------------------------------------------------
// Flood fill

void PixelArt::ApplyMagicWand(int startX, int startY) {
    OneField* start = fieldMatrix.At(startX, startY);
    if (!start) return;
    colorOfFirstField = start->numberOfField;
    FloodFillVarnek(startX, startY, colorOfFirstField);
}

void PixelArt::FloodFillVarnek(int aX, int aY, int aFillColor) {
    const int generation = boardGeneration_;
    ScanlineFill(
        fieldMatrix.width(), fieldMatrix.height(), aX, aY, visited_, queue_,
        // A cell has an object exactly when the record gives it a number, and the object carries
        // that number, so the record's contiguous array answers without visiting the objects.
        [numbers = holder ? holder->fields.data() : nullptr, h = fieldMatrix.height(), aFillColor](int x, int y) {
            return numbers && aFillColor >= 0 && numbers[PixelArtPhotoHolder::CellIndex(x, y, h)] == aFillColor;
        },
        [this, generation](int x, int y) {
            // Coloring may finish the picture and the board may be left mid-fill.
            if (generation != boardGeneration_) return false;
            ColorOneField(x, y);
            return true;
        });
}

void PixelArt::ColorOneField(int x, int y) {
    OneField* f = fieldMatrix.At(x, y);
    if (!f || colorOfFirstField < 0 || static_cast<std::size_t>(colorOfFirstField) >= materialsForFields.size()) return;
    ColorFieldWith(*f, colorOfFirstField);
    DidColorOneField(colorOfFirstField, x, y);
}

// ---------------------------------------------------------------------------------------------
// Power-ups

bool PixelArt::CheckMatrixLocation(int i, int j) {
    if (j < 0 || j > 6) return false;
    if (i == 0 || i == 6) return j >= 2 && j <= 4;
    if (i == 1 || i == 5) return j >= 1 && j <= 5;
    return i >= 2 && i <= 4;
}

void PixelArt::ApplyBomb(int x, int y) {
    const int generation = boardGeneration_;
    const int half = bombRadius / 2;
    for (int i = 0; i < bombRadius; ++i)
        for (int j = 0; j < bombRadius; ++j) {
            if (generation != boardGeneration_) return;
            if (CheckMatrixLocation(i, j)) ExplodeTheField(x - half + i, y - half + j);
        }
}

void PixelArt::ExplodeTheField(int x, int y) {
    OneField* f = fieldMatrix.At(x, y);
    if (!f) return;
    int n = f->numberOfField;
    if (n < 0 || static_cast<std::size_t>(n) >= materialsForFields.size()) return;
    ColorFieldWith(*f, n);
    DidColorOneField(n, x, y);
}

void PixelArt::ColorHalfOfUncoloredPixels() {
    if (!holder) return;
    if (countOfFinishedFields >= countOfNotFinishedFields) {
        ColorAllFields();
        if (PowerUpsController::powerUpsController) PowerUpsController::powerUpsController->FinishColoringhalfofPixels();
        return;
    }
    const int target = numberOfPixelsForColoring / 2;
    const int w = fieldMatrix.width();
    const int h = fieldMatrix.height();
    int c = 0;
    bool done = false;
    for (int x = 0; x < w && !done; ++x)
        for (int y = 0; y < h && !done; ++y) {
            std::size_t cell = PixelArtPhotoHolder::CellIndex(x, y, h);
            int n = holder->fields[cell];
            if (n >= 0 && static_cast<std::size_t>(n) < clrs.size() && !holder->isColored[cell]) {
                if (OneField* f = fieldMatrix(x, y)) ColorFieldWith(*f, n);
                MarkColored(cell, n);
                ++c;
            }
            done = c == target;
        }
    // Also reached when fewer cells were left than the count said: the bar and text still follow.
    if (PowerUpsController::powerUpsController) PowerUpsController::powerUpsController->FinishColoringhalfofPixels();
    CountFinished();
    CheckAllColors();
    holder->isStarted = true;
}

}  // namespace app
