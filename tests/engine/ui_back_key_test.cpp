#include "engine/ui/back_key.hpp"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace engine {
namespace {

// Two listeners once each polled the key, and one press ran the back rule twice unless they
// agreed on the frame; the press now goes to the newest listener alone.
TEST(BackKey, APressGoesOnceToTheNewestListenerWhileItListens) {
    std::string heard;
    EXPECT_FALSE(BackKey::Dispatch()) << "nobody listens";
    BackKey::Handle header = BackKey::Listen([&] { heard += 'h'; });
    {
        BackKey::Handle board = BackKey::Listen([&] { heard += 'b'; });
        EXPECT_TRUE(BackKey::Dispatch());
        EXPECT_EQ(heard, "b");
        BackKey::Handle moved = std::move(board);
        EXPECT_TRUE(BackKey::Dispatch());
        EXPECT_EQ(heard, "bb") << "a moved handle keeps listening";
        BackKey::Handle copy = moved;
        EXPECT_EQ(BackKey::listeners(), 2) << "a copy listens to nothing";
    }
    EXPECT_TRUE(BackKey::Dispatch());
    EXPECT_EQ(heard, "bbh");
    header.Reset();
    EXPECT_EQ(BackKey::listeners(), 0);
}

// A listener that stops listening, or starts another, while it handles the press.
TEST(BackKey, AListenerMayChangeTheListenersWhileHandlingAPress) {
    int inner = 0;
    BackKey::Handle second;
    BackKey::Handle first = BackKey::Listen([&] {
        first.Reset();
        second = BackKey::Listen([&] { ++inner; });
    });
    EXPECT_TRUE(BackKey::Dispatch());
    EXPECT_TRUE(BackKey::Dispatch());
    EXPECT_EQ(inner, 1);
    second.Reset();
}

}  // namespace
}  // namespace engine
