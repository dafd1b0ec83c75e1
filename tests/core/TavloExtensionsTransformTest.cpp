// The transform helpers of the shared operations.
#include "core/TavloExtensions.h"
#include "engine/Engine.h"
#include "tests/support/TestPlatform.h"

#include <gtest/gtest.h>

namespace {

// Position, rotation and scale each start away from their defaults, so a helper that forgot one of
// them fails its own check.
TEST(TavloExtensionsTransform, InitResetsPlacement) {
    TestPlatform tp;
    auto& o = GameObject::Create("O");
    o.transform().localPosition = {3, 4, 5};
    o.transform().localEulerAngles = {0, 0, 45};
    o.transform().localScale = {2, 2, 2};
    TavloExtensions::Init(o.transform());
    EXPECT_EQ(o.transform().localPosition, Vector3::Zero());
    EXPECT_EQ(o.transform().localEulerAngles, Vector3::Zero());
    EXPECT_EQ(o.transform().localScale, Vector3::One());
}

TEST(TavloExtensionsTransform, SetParentKeepsRotationAndZeroesTheRest) {
    TestPlatform tp;
    auto& parent = GameObject::Create("P");
    // A parent away from the origin tells a local reset from a move that keeps the world position;
    // the latter would leave the child at (-9, 2, 0) instead of zero.
    parent.transform().localPosition = {10, 0, 0};
    auto& child = GameObject::Create("C");
    child.transform().localPosition = {1, 2, 0};
    child.transform().localEulerAngles = {0, 0, 30};
    child.transform().localScale = {3, 3, 3};
    TavloExtensions::SetParentDefaultScaleAndPosition(child.transform(), parent.transform());
    EXPECT_EQ(child.transform().parent(), &parent.transform());
    EXPECT_EQ(child.transform().localPosition, Vector3::Zero());
    EXPECT_EQ(child.transform().localScale, Vector3::One());
    EXPECT_FLOAT_EQ(child.transform().localEulerAngles.z, 30);
}

TEST(TavloExtensionsTransform, DestroyAllChildrenTakesEveryChildAtFrameEnd) {
    TestPlatform tp;
    engine::Engine engine(tp.clock, tp.mainThread);
    auto& root = GameObject::Create("Root");
    for (int i = 0; i < 4; ++i) GameObject::Create("Cell" + std::to_string(i), &root.transform());
    // An inactive child must go as well: the four cells and this one make the 5 counted below.
    GameObject::Create("Hidden", &root.transform()).SetActive(false);
    TavloExtensions::DestroyAllChildren(root.transform());
    EXPECT_EQ(root.transform().childCount(), 5);  // still there until the frame ends
    // The helper only requests the destruction, and completing one frame carries it out. Code that
    // runs between the two still sees the old children.
    engine.Frame();
    EXPECT_EQ(root.transform().childCount(), 0);
}

}  // namespace
