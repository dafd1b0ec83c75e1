// The world camera, world sprites and point queries against colliders.
#include "platform/ui/BoxCollider2D.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Physics2D.h"
#include "platform/ui/SpriteRenderer.h"
#include "tests/engine/UiFixture.h"

#include <memory>

namespace {

class CameraTest : public UiFixture {};

// Supplies only a size, enough for layout without loading an image. Name returns a reference, so
// the string has to be a member.
struct FakeTexture : ITexture {
    int Width() const override { return 200; }
    int Height() const override { return 100; }
    const std::string& Name() const override { return name; }
    std::string name = "fake";
};

// The canvas is 1080 x 1920 with y growing downwards, and the world origin sits at its centre: x =
// 540 + 192 * x, y = 960 - 192 * y. World (1, 1) therefore lands on (732, 768).
TEST_F(CameraTest, WorldAndCanvasPointsConvertBothWays) {
    const Camera& cam = Camera::Main();
    EXPECT_FLOAT_EQ(cam.PixelsPerUnit(), 192);
    struct Case {
        Vector3 world;
        Vector3 canvas;
    } cases[] = {
        {{0, 0}, {540, 960}},        {{0, 5}, {540, 0}},   {{0, -4}, {540, 1728}},
        {{-2.8125f, -5}, {0, 1920}}, {{1, 1}, {732, 768}},
    };
    for (auto& c : cases) {
        const Vector3 s = cam.WorldToScreenPoint(c.world);
        EXPECT_NEAR(s.x, c.canvas.x, 1e-3) << c.world.x << "," << c.world.y;
        EXPECT_NEAR(s.y, c.canvas.y, 1e-3) << c.world.x << "," << c.world.y;
        const Vector3 back = cam.ScreenToWorldPoint(s);
        EXPECT_NEAR(back.x, c.world.x, 1e-4);
        EXPECT_NEAR(back.y, c.world.y, 1e-4);
    }
    // A flick of 2.0 world units is 384 canvas pixels.
    const Vector3 a = cam.ScreenToWorldPoint({100, 900, 0});
    const Vector3 b = cam.ScreenToWorldPoint({100, 900 + 384, 0});
    EXPECT_FLOAT_EQ(Vector3::Distance(a, b), 2.0f);
}

TEST_F(CameraTest, SpriteSitsWithItsPivotOnTheObject) {
    auto& o = GameObject::Create("Plot");
    o.transform().localPosition = {1, -2, 0};
    o.transform().localScale = {2, 1, 1};
    auto& sr = o.AddComponent<SpriteRenderer>();
    sr.sprite.texture = std::make_shared<FakeTexture>();
    sr.sprite.rect = {0, 0, 200, 100};
    sr.sprite.pixelsPerUnit = 100;  // 2 x 1 world units
    sr.sprite.pivot = {0.5f, 0};    // bottom centre
    // 4 x 1 units = 768 x 192 px, bottom centre at the point (1, -2).
    const Vector3 at = Camera::Main().WorldToScreenPoint({1, -2, 0});
    // The point is at (732, 1344), so the rect starts at (348, 1152). The pivot is the bottom edge
    // and canvas y grows downwards, hence the height is subtracted to reach the top.
    EXPECT_EQ(sr.ScreenRect(), (Rect{at.x - 384, at.y - 192, 768, 192}));
}

TEST_F(CameraTest, OverlapPointFindsTheTopmostCollider) {
    auto make = [](const char* name, Vector3 pos, int order) -> GameObject& {
        auto& o = GameObject::Create(name);
        o.transform().localPosition = pos;
        // Reaches 1 unit each way from the centre, so Back overlaps Front for x in 0..1 and Later
        // for x in -1..0.
        o.AddComponent<BoxCollider2D>().size = {2, 2};
        o.AddComponent<SpriteRenderer>().sortingOrder = order;
        return o;
    };
    make("Back", {0, 0, 0}, 0);
    make("Front", {1, 0, 0}, 5);
    // Has the same sorting order as Back, so where they overlap the one created later wins;
    // creation order matters here.
    make("Later", {-1, 0, 0}, 0);
    auto& turned = make("Turned", {0, 3, 0}, 0);
    // Turned by 45 degrees, the square reaches 1.41 units along the axes. (0, 4.3) is now inside,
    // though an unturned box ends at y = 4, and the old corner area at (0.9, 3.9) is outside.
    turned.transform().localEulerAngles.z = 45;
    struct Case {
        Vector2 p;
        const char* top;
    } cases[] = {
        {{0.5f, 0.5f}, "Front"}, {{-0.5f, 0.5f}, "Later"},  {{-1.9f, 0}, "Later"},
        {{5, 5}, nullptr},       {{0, 3 + 1.3f}, "Turned"}, {{0.9f, 3.9f}, nullptr},
    };
    for (auto& c : cases) {
        GameObject* hit = Physics2D::OverlapPoint(c.p);
        // Both sides turn a miss into "(none)", so no string is built from a null pointer.
        EXPECT_EQ(hit ? hit->name : std::string("(none)"), c.top ? c.top : "(none)") << c.p.x << "," << c.p.y;
    }
    EXPECT_EQ(Physics2D::OverlapPointAll({0.5f, 0.5f}).size(), 2u);
    // An inactive object drops out of point queries, which uncovers Back.
    GameObject::Find("Front")->SetActive(false);
    EXPECT_EQ(Physics2D::OverlapPoint({0.5f, 0.5f})->name, "Back");
}

}  // namespace
