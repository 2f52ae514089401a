/*
 * Checks which object Controller::controller points to while Controllers are made, copied and
 * destroyed. The steps depend on each other, as each starts from the holder left by the one
 * before.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/instance_slot.hpp"

namespace {

struct Polymorphic {
    virtual ~Polymorphic() = default;
    int tag = 0;
};

// Polymorphic comes first, so the slot base need not share the object's address; comparing with
// first.get() checks the converted pointer.
struct Controller : Polymorphic, engine::InstanceSlot<Controller> {
    static constexpr engine::Instance<Controller> controller{};
};

}  // namespace

// Construction and copies take the slot; destroying anything but the current holder leaves it.
TEST(InstanceSlot, FollowsConstructionCopyAndDestruction) {
    EXPECT_EQ(Controller::controller, nullptr);
    auto first = std::make_unique<Controller>();
    first->tag = 1;
    EXPECT_EQ(Controller::controller, first.get());
    EXPECT_EQ(Controller::controller->tag, 1);

    auto copy = std::make_unique<Controller>(*first);
    copy->tag = 2;
    EXPECT_EQ(Controller::controller, copy.get());

    first.reset();
    ASSERT_TRUE(Controller::controller);
    EXPECT_EQ(Controller::controller->tag, 2);

    copy.reset();
    EXPECT_FALSE(Controller::controller);
    EXPECT_EQ(Controller::controller.get(), nullptr);
}
