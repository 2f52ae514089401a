// What the power-ups color on the real board, applied through touches and buttons.

#include <algorithm>
#include <set>
#include <utility>

#include "engine/render/particle_effect.hpp"
#include "engine/render/renderer.hpp"
#include "tests/board/touch_board_fixture.hpp"

namespace touch_test {
namespace {

using app::PowerUpsController;

class PowerEffects : public TouchBoard {
protected:
    void Arm(engine::Button* button) {
        ASSERT_NE(button, nullptr);
        button->Press();
    }
    // An armed power-up applied by a still press on the cell.
    void ApplyAt(int x, int y) { Press(ScreenOf(x, y), 0.05); }
    // Reads the picture record, which is what gets saved. The set sorts by x and then y, the same
    // as cell order.
    std::set<std::pair<int, int>> ColoredCells() const {
        std::set<std::pair<int, int>> out;
        for (int x = 0; x < width(); ++x)
            for (int y = 0; y < height(); ++y)
                if (RecordColored(x, y)) out.insert({x, y});
        return out;
    }
};

// The bomb's patch: 7 x 7 without its corners, drawn top row first.
constexpr const char* kPatch[7] = {"..XXX..", ".XXXXX.", "XXXXXXX", "XXXXXXX", "XXXXXXX", ".XXXXX.", "..XXX.."};

// Offsets are from the touched cell with dy upwards, while the drawing starts at its top row,
// hence 3 - dy. For example (-1, 3) reads row 0, column 2, an X, and (-3, 3) reads row 0, column
// 0, a dot. The range check has to come first, since larger offsets would index outside the
// drawing.
bool InPatch(int dx, int dy) {
    if (dx < -3 || dx > 3 || dy < -3 || dy > 3) return false;
    return kPatch[3 - dy][dx + 3] == 'X';
}

// The touched cell, and how many cells of the 10 x 10 board the patch should color there.
struct BombCase {
    int x, y;
    int colored;
};

class BombPatch : public PowerEffects, public ::testing::WithParamInterface<BombCase> {};

TEST_P(BombPatch, ColorsTheInGridPartOfThePatch) {
    const auto c = GetParam();
    BuildFilled(10, 10);
    Arm(powerUps->BombButton);
    ApplyAt(c.x, c.y);
    EXPECT_EQ(static_cast<int>(ColoredCells().size()), c.colored);
    for (int x = 0; x < 10; ++x)
        for (int y = 0; y < 10; ++y) {
            SCOPED_TRACE(::testing::Message() << x << "," << y);
            EXPECT_EQ(RecordColored(x, y), InPatch(x - c.x, y - c.y));
            EXPECT_EQ(Colored(x, y), InPatch(x - c.x, y - c.y));
        }
    EXPECT_TRUE(PowerUpsController::bombActivated);  // stays armed after use
}

// The whole patch has 3 + 5 + 7 + 7 + 7 + 5 + 3 = 37 cells. At (0, 0) only offsets of 0 and up are
// on the board, leaving 4 + 4 + 3 + 2 = 13, and (9, 0) mirrors that. At (1, 0) one more column
// fits, adding a cell to each of the four rows: 17.
INSTANTIATE_TEST_SUITE_P(Places, BombPatch,
                         ::testing::Values(BombCase{0, 0, 13}, BombCase{5, 5, 37}, BombCase{9, 0, 13},
                                           BombCase{1, 0, 17}));

// Number 1 fills a 3 x 3 block and number 2 one cell, both inside the patch around (4, 4).
TEST_F(PowerEffects, BombColorsEveryNumberWithItsOwnColorAndCanCompleteSeveral) {
    Build(9, 9, [](int x, int y) {
        if (x >= 3 && x <= 5 && y >= 3 && y <= 5) return 1;
        return x == 4 && y == 6 ? 2 : 0;
    });
    Arm(powerUps->BombButton);
    ApplyAt(4, 4);
    for (int n : {1, 2})
        EXPECT_NE(std::find(board->finishedColors.begin(), board->finishedColors.end(), n), board->finishedColors.end())
            << n;
    // One cell for each number: 1 at the center, 2 above it, and 0 at the patch's left edge.
    // Number 0 is not completed, since (0, 0) lies four columns away from the center and so
    // outside the patch.
    for (auto [x, y] : std::initializer_list<std::pair<int, int>>{{4, 4}, {4, 6}, {1, 4}}) {
        const int n = Cell(x, y).ReturnColorOfPixel();
        EXPECT_EQ(Cell(x, y).InsideMaterial(), board->ReturnActiveMat(n)) << x << "," << y;
        EXPECT_EQ(Cell(x, y).BorderMaterial(), board->ReturnActiveMat(n)) << x << "," << y;
    }
    EXPECT_FALSE(RecordColored(0, 0));
}

TEST_F(PowerEffects, KillTheColorColorsEveryCellOfTheTouchedNumber) {
    // Number 1 fills columns 1, 4 and 7, which do not touch each other, so the touch at (4, 2)
    // must reach cells that a connected fill would miss.
    Build(8, 8, [](int x, int) { return x % 3; });
    Arm(powerUps->KillTheColorButton);
    ApplyAt(4, 2);
    for (int x = 0; x < 8; ++x)
        for (int y = 0; y < 8; ++y) EXPECT_EQ(RecordColored(x, y), x % 3 == 1) << x << "," << y;
    EXPECT_TRUE(powerUps->SplashParticle->activeSelf());
    EXPECT_TRUE(PowerUpsController::killTheColorActivated);
}

// Two regions of 1; the wand fills the touched one only.
TEST_F(PowerEffects, MagicWandFillsTheTouchedRegion) {
    // The lone 1 at (6, 6) is cut off from the 3 x 3 block by cells of 0, so the fill from (1, 1)
    // stops at 9 cells.
    Build(8, 8, [](int x, int y) {
        if (x <= 2 && y <= 2) return 1;
        return x == 6 && y == 6 ? 1 : 0;
    });
    Arm(powerUps->MagicWandButton);
    ApplyAt(1, 1);
    EXPECT_EQ(ColoredCells().size(), 9u);
    EXPECT_TRUE(RecordColored(2, 2));
    EXPECT_FALSE(RecordColored(6, 6));
    EXPECT_TRUE(powerUps->magicDustEffect->activeSelf());
}

TEST_F(PowerEffects, EffectShowsWhereTheCellIsSeenThroughTheOverlayCamera) {
    BuildFilled(10, 10);
    Arm(powerUps->BombButton);
    // Gives the effect a depth of its own, to show that placing it changes only x and y.
    powerUps->bombEffect->SetLocalPosition({powerUps->bombEffect->localPosition.x, powerUps->bombEffect->localPosition.y, -4});
    ApplyAt(7, 2);
    const engine::Vector3 cell = board->WorldPositionOf(7, 2);
    const engine::Vector3 screenPoint = PanCamera()->WorldToScreenPoint(cell);
    // The board and the effect are seen by different cameras, so the two positions match on the
    // screen and not in world space.
    const engine::Vector3 expected = powerUps->overlayCamera->ScreenToWorldPoint(screenPoint);
    const engine::Vector3 at = powerUps->bombEffect->position();
    EXPECT_NEAR(at.x, expected.x, 1e-4);
    EXPECT_NEAR(at.y, expected.y, 1e-4);
    EXPECT_FLOAT_EQ(at.z, -4.0f);
}

// 7 x 43 = 301 cells, every third one in cell order colored: 100. The tornado colors
// 301 / 2 = 150 more, the first uncolored ones in cell order.
TEST_F(PowerEffects, TornadoColorsHalfTheBoardLeftmostFirst) {
    // Cell order is x * 43 + y. The multiples of 3 from 0 to 297 make 100 cells; the bound of 300
    // leaves out the last cell, which would be the 101st.
    Build(7, 43, [](int, int) { return 0; }, [](int x, int y) { return (x * 43 + y) % 3 == 0 && x * 43 + y < 300; });
    const auto before = ColoredCells();
    ASSERT_EQ(before.size(), 100u);
    Arm(powerUps->ColorHalfButton);
    Hold(1.4);
    EXPECT_EQ(ColoredCells().size(), 100u);  // still rising
    Hold(0.2);
    std::set<std::pair<int, int>> expected = before;
    int added = 0;
    // Two of every three cells are open here, so the 150 picks end at index 224, the cell (5, 9).
    // That makes 250 colored and leaves 51 open, so the picture is not finished.
    for (int x = 0; x < 7 && added < 150; ++x)
        for (int y = 0; y < 43 && added < 150; ++y)
            if (!before.count({x, y})) {
                expected.insert({x, y});
                ++added;
            }
    EXPECT_EQ(ColoredCells(), expected);
    EXPECT_EQ(board->countOfFinishedFields, 250);
    EXPECT_FALSE(record->isFinished);
    EXPECT_FALSE(powerUps->colorHalfOfPixelsActivated);
}

TEST_F(PowerEffects, TornadoAtHalfDoneColorsTheRestAndFinishes) {
    // 200 of 400 cells start colored and the tornado adds 400 / 2 = 200, exactly the ones left, so
    // its last cell also finishes the picture.
    Build(20, 20, [](int, int) { return 0; }, [](int x, int) { return x < 10; });
    Arm(powerUps->ColorHalfButton);
    Hold(1.6);
    EXPECT_EQ(ColoredCells().size(), 400u);
    EXPECT_TRUE(record->isFinished);
    EXPECT_TRUE(app::PixelArt::blockPanAndZoom);
    EXPECT_EQ(board->finishPercentage, 100) << "the line beside the fireworks read 99 %";
    // (15, 3) lies in the right half, so it was the tornado that colored it.
    EXPECT_EQ(board->previewTexture->GetPixel32(15, 3), record->colors[0].ToBytes()) << "the navigator's preview follows";
}

TEST_F(PowerEffects, TheTornadosParticlesStopWithItsSequence) {
    BuildFilled(20, 20);
    Arm(powerUps->ColorHalfButton);
    auto* particles = powerUps->tornadoEffect->GetComponent<engine::ParticleEffect>();
    Hold(1.0);
    // Without this the final checks would also pass for an effect that had not started at all.
    ASSERT_TRUE(particles->isPlaying());
    Hold(0.6 + 1.2);  // the sequence, then the longest particle life
    EXPECT_EQ(particles->particleCount(), 0) << "it looped over the board for good";
    EXPECT_FALSE(particles->isPlaying());
}

}  // namespace
}  // namespace touch_test
