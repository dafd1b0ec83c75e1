// The slider pose demonstration: every part follows the slider's value.
#include "costume/CharaController.h"
#include "engine/World.h"
#include "tests/support/TestPlatform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

TEST(CharaControllerTest, TheSliderValuePosesBodyEarsHandsAndEyes) {
    TestPlatform tp;
    auto& root = GameObject::Create("Demo");
    auto& demo = root.AddComponent<CharaController>();
    // Parts start with a different non-zero value on most axes, so a pose that overwrites an axis
    // it should keep shows up in the checks.
    auto part = [&](const char* name) {
        auto& obj = GameObject::Create(name, &root.transform());
        obj.transform().localPosition = {0.5f, 1.25f, 0};
        obj.transform().localEulerAngles = {10, 20, 30};
        return obj.AsRef();
    };
    demo.Body = part("Body");
    demo.Eyes_fil = part("Eyes");
    demo.Mimi_R = part("EarRight");
    demo.Mimi_L = part("EarLeft");
    demo.Hand_L = part("HandLeft");
    demo.Hand_R = part("HandRight");

    struct Case {
        float v;
        bool bobs;  // the body's height changes only near the ends of the range
    };
    // The pairs -0.31 / -0.3 and 0.8 / 0.81 sit on both sides of the limits: the height changes
    // below -0.3 and above 0.8, and the limits themselves do not bob.
    const std::vector<Case> cases = {{-1, true},    {-0.31f, true}, {-0.3f, false}, {0, false},
                                     {0.5f, false}, {0.8f, false},  {0.81f, true},  {1, true}};
    for (const Case& c : cases) {
        // In the middle range DemoMove leaves the height alone, so without this reset the height
        // from -0.31 would still be there at -0.3.
        demo.Body->transform().localPosition = {0.5f, 1.25f, 0};
        demo.DemoMove(c.v);
        const Transform& body = demo.Body->transform();
        EXPECT_FLOAT_EQ(body.localEulerAngles.z, 15 * c.v) << c.v;
        EXPECT_FLOAT_EQ(body.localEulerAngles.x, 10) << "other angles are kept, " << c.v;
        EXPECT_FLOAT_EQ(body.localPosition.x, 0.5f) << c.v;
        // At v = 1 the sine is about -0.809, which gives a height of about -3.298. Between the
        // limits the starting 1.25 remains.
        const float height = c.bobs ? -0.25f * std::sin(5.340708f * c.v) - 3.5f : 1.25f;
        EXPECT_FLOAT_EQ(body.localPosition.y, height) << c.v;
        EXPECT_FLOAT_EQ(demo.Mimi_R->transform().localEulerAngles.z, 17 * c.v) << c.v;
        // The left ear mirrors the right one: 17 and -17 degrees at v = 1, whereas both hands turn
        // the same way.
        EXPECT_FLOAT_EQ(demo.Mimi_L->transform().localEulerAngles.z, -17 * c.v) << c.v;
        EXPECT_FLOAT_EQ(demo.Hand_L->transform().localEulerAngles.z, 15 * c.v) << c.v;
        EXPECT_FLOAT_EQ(demo.Hand_R->transform().localEulerAngles.z, 15 * c.v) << c.v;
        EXPECT_FLOAT_EQ(demo.Eyes_fil->transform().localPosition.y, c.v + 3) << c.v;
        EXPECT_FLOAT_EQ(demo.Eyes_fil->transform().localPosition.x, 0.5f) << c.v;
    }
}

TEST(CharaControllerTest, MissingPartsAreSkipped) {
    TestPlatform tp;
    auto& demo = GameObject::Create("Demo").AddComponent<CharaController>();
    demo.DemoMove(1);
    // Even with no part assigned the pose is computed and kept in the fields: 15 * 1 degrees for
    // the body and 1 + 3 for the eyes.
    EXPECT_FLOAT_EQ(demo.rotBodyAngles.z, 15);
    EXPECT_FLOAT_EQ(demo.rotEyes_fil.y, 4);
}

}  // namespace
