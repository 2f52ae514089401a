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
#include "engine/core/warm_storage.hpp"
#include "app/data/category_code.hpp"
#include "app/data/utils.hpp"
#include "app/data/pixel_art_photo_holder_multi.hpp"
#include "app/data/save_retry.hpp"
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
#include "engine/render/grid_renderer.hpp"
#include "engine/render/material.hpp"
#include "engine/render/renderer.hpp"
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

// A single-category app keeps every regular picture in list 0.
int RegularList(int category) {
    return ProjectSettings::projectSettings && ProjectSettings::projectSettings->isSingleCategoryApp ? 0 : category;
}

// The first run of decimal digits in a name, as the palette entries and cells pass numbers on.
bool FirstNumberIn(std::string_view name, int& out) {
    auto first = std::find_if(name.begin(), name.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
    if (first == name.end()) return false;
    auto last = std::find_if(first, name.end(), [](char c) { return !std::isdigit(static_cast<unsigned char>(c)); });
    auto [ptr, ec] = std::from_chars(&*first, &*first + (last - first), out);
    return ec == std::errc{};
}

}  // namespace

int FieldMatrix::width() const { return board_->cells().progress.width(); }
int FieldMatrix::height() const { return board_->cells().progress.height(); }

OneField FieldMatrix::At(int x, int y) const {
    const BoardProgress& p = board_->cells().progress;
    if (!p.Contains(x, y)) return {};
    const std::size_t i = p.Index(x, y);
    return p.IsEmpty(i) ? OneField{} : OneField{const_cast<PixelArt*>(board_), i};
}

void PixelArt::Awake() {
    if (colorsScrollView) colorsScrollView->onBeginDrag.AddListener([this](engine::PointerEventData&) { DragStarted(); });
}

// ---------------------------------------------------------------------------------------------
// Construction

void PixelArt::AddFieldToPool(int i) { ReserveCells(static_cast<std::size_t>(std::max(i, 0)) + 1); }

void PixelArt::ReserveCells(std::size_t cells) {
    // Rounded up to the pool, so adding the pool one cell at a time reserves once.
    cells = std::max(cells, static_cast<std::size_t>(std::max(numberOfInatantiatedObject, kInitialPoolSize)));
    if (cells <= session_.capacity()) return;
    EnsureGrid();
    session_.Reserve(cells);
    previewTexture = session_.preview();
    engine::ReserveWarm(visited_, cells);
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
    // Reference pixels on the 1920-high canvas, scaled to the screen.
    const float k = static_cast<float>(std::max(engine::Screen::height, 1)) / 1920.0f;
    session_.cells().grid->minLabelPixels = kMinLabelCell * k;
    session_.cells().grid->minLinePixels = kMinLineCell * k;
    session_.cells().grid->fullLinePixels = kFullLineCell * k;
    session_.cells().grid->lineWidthPixels = std::max(1.0f, 2.0f * k);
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

PixelArtPhotoHolderMulti* PixelArt::ListOf(int category) const {
    AllCategoriesController* gallery = AllCategoriesController::allCategoriesController;
    if (!gallery) return nullptr;
    switch (category) {
        case CategoryCode::CUSTOM_PHOTOS: return &gallery->customPhotosHolder;
        case CategoryCode::BONUS_CONTENT: return &gallery->bonusPhotosHolder;
        case CategoryCode::SPECIAL_EVENT: return &gallery->specialEventPhotosHolder;
        default: break;
    }
    category = RegularList(category);
    if (category < 0 || static_cast<std::size_t>(category) >= gallery->multiHolder.size()) return nullptr;
    return &gallery->multiHolder[static_cast<std::size_t>(category)];
}

void PixelArt::LoadFromCategory() {
    ++boardGeneration_;
    numberOfPixelsForColoring = 0;
    startedNoteGiven_ = false;
    reopenedFinished_ = false;
    if (fieldParent) fieldParent->SetLocalScale(engine::Vector3::one());
    EnsureGrid();

    holder.reset();
    clrs.clear();
    const PictureRef where{currentCategory, currentImage};
    PixelArtPhotoHolderMulti* list = ListOf(where.code);
    if (list && where.index >= 0 && static_cast<std::size_t>(where.index) < list->newHolder.size())
        holder = list->newHolder[static_cast<std::size_t>(where.index)];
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
    session_.Build(holder, where, full, shade, fullBytes_, shadeBytes_, transparentColor.ToBytes());
    previewTexture = session_.preview();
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
            slots.push_back(engine::Material::Create(prefix + Decimal(static_cast<int>(slots.size()))));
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

void PixelArt::GenerateColors() {
    if (!holder) return;
    const int paletteSize = static_cast<int>(clrs.size());
    for (int a = 0; a < paletteSize; ++a) {
        if (RemainingOf(a) == 0) continue;
        if (!colorEntryTemplate || !imagesColorsHolder) continue;
        engine::Node* entry = engine::Node::Instantiate(*colorEntryTemplate, imagesColorsHolder);
        std::string name = Decimal(a);
        entry->name = name;
        entry->SetActive(true);
        PaletteEntry::Setup(*entry, clrs[static_cast<std::size_t>(a)], name,
                            [this, name] { ClickedOnColor(name); });
    }
    if (!imagesColorsHolder || imagesColorsHolder->childCount() == 0) {
        RecolorShades(ColoringControll::activeColor);
        return;
    }
    engine::Node* first = nullptr;
    for (const auto& child : imagesColorsHolder->children())
        if (!child->isPendingDestroy()) {
            first = child.get();
            break;
        }
    if (!first) return;
    PaletteEntry::Select(*first);
    // The bar opens with its first number chosen; a press must color what the bar shows, and
    // the board highlights it from the start.
    int number = 0;
    if (FirstNumberIn(first->name, number)) ColoringControll::activeColor = number;
    RecolorShades(ColoringControll::activeColor);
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
    // Numbers are the point of the board: open close enough to read them when the picture allows.
    if (ColoringControll* camera = ColoringControll::coloringControll) camera->FitOpeningZoom();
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
    SaveAtSavePoint();
    ClearBoard();
    if (CustimizeControls::custimizeControls) CustimizeControls::custimizeControls->ClearTexturesUsedForCustimizingPhoto();
}

void PixelArt::ClearBoard() {
    ++boardGeneration_;
    countDue_ = false;
    getToPosition = false;
    numberOfPixelsForColoring = 0;
    // The storage stays reserved for the next picture; only the drawn grid empties.
    session_.Clear();
    if (imagesColorsHolder)
        for (const auto& child : imagesColorsHolder->children()) engine::Node::Destroy(child.get());
    for (engine::Node* f : fireworks)
        if (f) f->SetActive(false);
}

void PixelArt::OnApplicationPause(bool paused) {
    if (!paused || !shown_) return;
    SaveAtSavePoint();
    // The save wrote the edit time, and coloring the started note, into the settings: an app
    // in the background may be ended without another word, so they go to disk now.
    engine::SettingsStore::TrySave();
}

void PixelArt::SaveAtSavePoint() {
    SaveRetry::RetryPending([](int category) { SaveListOfCategory(category); });
    SaveRetry::Attempt(session_.picture().code, [this] { SaveCurrentProgrees(); });
}

void PixelArt::SaveListOfCategory(int category, int index) {
    AllCategoriesController* gallery = AllCategoriesController::allCategoriesController;
    if (!gallery) return;
    switch (category) {
        case CategoryCode::CUSTOM_PHOTOS: gallery->SaveCustomCategory(index); break;
        case CategoryCode::BONUS_CONTENT: gallery->SaveBonusCategory(index); break;
        case CategoryCode::SPECIAL_EVENT: gallery->SaveSpecialEventCategory(Constants::specialEventCategoryName); break;
        default:
            gallery->SaveCategory(RegularList(category));
            break;
    }
}

void PixelArt::SaveCurrentProgrees() {
    if (!holder) return;
    AllCategoriesController* gallery = AllCategoriesController::allCategoriesController;
    if (!gallery) return;
    const int category = session_.picture().code, image = session_.picture().index;
    PixelArtPhotoHolderMulti* list = ListOf(category);
    if (!list || image < 0) return;
    const auto index = static_cast<std::size_t>(image);
    if (index >= list->newHolder.size() || list->newHolder[index] != holder) {
        // A slot holding another picture is never written over: both pictures' progress would go.
        if (index < list->newHolder.size() && list->newHolder[index] && !SamePicture(*list->newHolder[index], *holder)) {
            engine::Log::Error("picture {} of list {} holds another picture; the board's picture is not saved over it", image, category);
            return;
        }
        // The record goes back into its list only when it can be stored there.
        if (!AdmitRecord(*list, index, holder, std::to_string(category))) return;
    }

    switch (category) {
        case CategoryCode::CUSTOM_PHOTOS: gallery->RefreshCustomPhoto(holder, image); break;
        case CategoryCode::BONUS_CONTENT: gallery->RefreshBonusPhoto(holder, image); break;
        case CategoryCode::SPECIAL_EVENT:
            if (SpecialCategoryController::instance)
                SpecialCategoryController::instance->RefreshPhotoSpecialEvent(holder, image);
            break;
        default: gallery->RefreshPhoto(holder, RegularList(category), image); break;
    }
    SaveListOfCategory(category, image);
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
    BoardCells& cells = session_.cells();
    if (cells.grid) cells.grid->accentSlot = active >= 0 && active < cells.paletteSize() ? cells.ShadeSlot(active) : -1;
}

void PixelArt::DragStarted() { getToPosition = false; }

void PixelArt::Update() {
    session_.cells().Update(engine::Time::time);
    if (session_.TakePreviewChange()) CommitPreview();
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

bool PixelArt::ColorField(int x, int y) { return React(session_.Color(x, y)); }

bool PixelArt::PressField(int x, int y) {
    const ColorResult result = session_.Color(x, y);
    // The cell pops into place before what its coloring completes (the wave of a finish) starts.
    if (result) PopField(x, y);
    return React(result);
}

void PixelArt::PopField(int x, int y) {
    const BoardProgress& p = session_.progress();
    if (p.Contains(x, y)) session_.cells().Pop(p.Index(x, y), engine::Time::time);
}

void PixelArt::FlashWrongField(int x, int y) {
    const BoardProgress& p = session_.progress();
    if (p.Contains(x, y)) session_.cells().Flash(p.Index(x, y), engine::Time::time);
}

void PixelArt::DidColorOneField(int number, int x, int y) {
    if (number == -1) return;
    React(session_.Color(x, y));
}

bool PixelArt::React(const ColorResult& result) {
    if (!result) return false;
    GiveStartedNote();
    if (result.numberDone()) {
        RefreshNumberViews();
        CompleteNumber(result.number);
        if (result.pictureDone()) CheckFinishedPhoto();
    }
    ScheduleCount();
    return true;
}

void PixelArt::GiveStartedNote() {
    // The key is built once per board: the name cannot change while the picture is shown.
    if (startedNoteGiven_) return;
    startedNoteGiven_ = true;
    if (session_.picture().code == CategoryCode::CUSTOM_PHOTOS) return;
    std::string photo = AllCategoriesController::allCategoriesController ? AllCategoriesController::allCategoriesController->nameOfCurrentPhoto
                                                                         : std::string();
    std::string key = SettingsKeys::PictureStartedNote(photo);
    if (engine::SettingsStore::HasKey(key)) return;
    engine::SettingsStore::SetString(key, "aaa");
    if (CommunicationController::communicationController) CommunicationController::communicationController->LogPhotoStarted(photo);
}

void PixelArt::RefreshNumberViews() {
    session_.CompleteNumbers(finishedColors);
    session_.OpenNumbers(restOfColors);
}

void PixelArt::CompleteNumber(int number) {
    if (engine::Node* entry = FindColorEntry(number)) {
        PaletteEntry::ShowDoneMark(*entry, true);
        StartCoroutine(LeavingAnimation(entry));
    }
    ChooseNextNumber(number);
}

void PixelArt::ChooseNextNumber(int finished) {
    const int next = BoardProgress::NextNumber(finished, restOfColors);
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
    const BoardProgress& p = session_.progress();
    const std::size_t n = p.cellCount();
    for (std::size_t i = 0; i < n; ++i)
        if (p.NumberAt(i) == k) session_.ColorCell(i);
    holder->isStarted = true;
    if (PowerUpsController::powerUpsController) PowerUpsController::powerUpsController->FinishKillTheColor();
    RefreshNumberViews();
    CompleteNumber(k);
    ScheduleCount();
    CheckFinishedPhoto();
}

void PixelArt::CheckAllColors() {
    if (!holder) return;
    // The board was built from the record just now; otherwise cells colored elsewhere meanwhile
    // are taken over, so the recount follows the record.
    if (syncFromRecord_) session_.TakeOverRecord();
    RefreshNumberViews();
    for (int k = 0; k < static_cast<int>(clrs.size()); ++k) {
        engine::Node* entry = FindColorEntry(k);
        if (!entry) continue;
        if (RemainingOf(k) == 0)
            entry->SetActive(false);
        else
            PaletteEntry::ShowDoneMark(*entry, false);
    }
    CheckFinishedPhoto();
}

void PixelArt::CheckFinishedPhoto() {
    if (!holder || !session_.AllColored()) return;
    holder->isFinished = true;
    // Whatever finished it, the line beside the fireworks reads 100 %.
    CountFinished();
    if (MyWorksChooseActionDialog::shareClickedFromMyWorks) {
        MyWorksChooseActionDialog::shareClickedFromMyWorks = false;
        StartShare();
    } else {
        FinishPhoto();
    }
}

int PixelArt::ProgressPercentage(int done, int left, bool finished) { return BoardProgress::Percentage(done, left, finished); }

void PixelArt::CountFinished() {
    if (!holder) return;
    const int done = session_.progress().done();
    const int left = session_.progress().left();
    countOfFinishedFields = done;
    countOfNotFinishedFields = left;
    finishPercentage = ProgressPercentage(done, left, holder->isFinished);
    if (finishedInPrecentige)
        finishedInPrecentige->text = XmlParserController::ReturnLocalizedText(102) + "\n" + Decimal(finishPercentage) + " %";
}

void PixelArt::FinishPhoto() {
    blockPanAndZoom = true;
    // A picture finished before it was opened is shown finished, not counted again.
    const bool newFinish = !reopenedFinished_;
    numberOfFinishedPhotos = engine::SettingsStore::GetInt(SettingsKeys::NUMBER_OF_FINISHED_PHOTOS, 0) + (newFinish ? 1 : 0);
    // Only the finish that made this the first finished picture asks for a review at continue;
    // showing it again, or any later finish, does not.
    askReviewAtContinue_ = newFinish && numberOfFinishedPhotos == 1;
    if (newFinish) {
        // The picture is on disk before the count that says it was finished.
        SaveAtSavePoint();
        engine::SettingsStore::SetInt(SettingsKeys::NUMBER_OF_FINISHED_PHOTOS, numberOfFinishedPhotos);
        try {
            engine::SettingsStore::Save();
        } catch (const engine::StorageError& e) {
            engine::Log::Error("saving the finished-pictures count failed: {}", e.what());
        }
    }
    if (ColoringControll* camera = ColoringControll::coloringControll) {
        camera->FadeZoomAndPanWhenFinished();
        camera->SetPanCameraOrtographicSizeForShare(ColoringControll::kShareSize);
    }
    if (MyWorksChooseActionDialog::addTextureFromMyWorksClicked) {
        if (HeaderController::headerController) HeaderController::headerController->ActivateHeader(true);
    } else {
        if (CommunicationController* bridge = newFinish ? CommunicationController::communicationController.get() : nullptr) {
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
            if (OneField f = fieldMatrix(x, y)) f.Animate();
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
    if (FinishedPhotoChooseActionController::finishedPhotoChooseActionController)
        FinishedPhotoChooseActionController::finishedPhotoChooseActionController->Activate(true);
    const bool askReview = askReviewAtContinue_;
    askReviewAtContinue_ = false;
    if (askReview && CommunicationController::communicationController)
        CommunicationController::communicationController->AskUserForReview();
}

void PixelArt::ColorAllFields() {
    if (!holder) return;
    const std::size_t n = session_.progress().cellCount();
    for (std::size_t i = 0; i < n; ++i) session_.ColorCell(i);
    holder->isStarted = true;
    holder->isFinished = true;
    RefreshNumberViews();
    CountFinished();
    FinishPhoto();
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
    OneField start = fieldMatrix.At(startX, startY);
    if (!start) return;
    colorOfFirstField = start.ReturnColorOfPixel();
    FloodFillVarnek(startX, startY, colorOfFirstField);
}

void PixelArt::FloodFillVarnek(int aX, int aY, int aFillColor) {
    const int generation = boardGeneration_;
    ScanlineFill(
        fieldMatrix.width(), fieldMatrix.height(), aX, aY, visited_, queue_,
        [numbers = session_.progress().numbers().data(), h = fieldMatrix.height(), aFillColor](int x, int y) {
            return aFillColor >= 0 && numbers[PixelArtPhotoHolder::CellIndex(x, y, h)] == aFillColor;
        },
        [this, generation](int x, int y) {
            // Coloring may finish the picture and the board may be left mid-fill.
            if (generation != boardGeneration_) return false;
            ColorOneField(x, y);
            return true;
        });
}

void PixelArt::ColorOneField(int x, int y) {
    OneField f = fieldMatrix.At(x, y);
    if (!f || colorOfFirstField < 0 || f.ReturnColorOfPixel() != colorOfFirstField) return;
    ColorField(x, y);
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
    OneField f = fieldMatrix.At(x, y);
    if (!f) return;
    PressField(x, y);
}

void PixelArt::ColorHalfOfUncoloredPixels() {
    if (!holder) return;
    if (countOfFinishedFields >= countOfNotFinishedFields) {
        ColorAllFields();
        if (PowerUpsController::powerUpsController) PowerUpsController::powerUpsController->FinishColoringhalfofPixels();
        return;
    }
    const int target = numberOfPixelsForColoring / 2;
    const BoardProgress& p = session_.progress();
    const std::size_t n = p.cellCount();
    int c = 0;
    // Cell order is column by column, bottom to top: the leftmost uncolored cells go first.
    for (std::size_t i = 0; i < n && c != target; ++i)
        if (!p.IsEmpty(i) && !p.IsColored(i) && session_.ColorCell(i)) ++c;
    // Also reached when fewer cells were left than the count said: the bar and text still follow.
    if (PowerUpsController::powerUpsController) PowerUpsController::powerUpsController->FinishColoringhalfofPixels();
    CountFinished();
    CheckAllColors();
    holder->isStarted = true;
}

}  // namespace app
