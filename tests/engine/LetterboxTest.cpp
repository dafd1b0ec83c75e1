#include "engine/render/FramePacer.h"
#include "engine/render/Letterbox.h"

#include <gtest/gtest.h>

#include <ostream>

#include <cmath>

namespace {
using engine::Letterbox;

struct BoxCase {
    const char* name;
    Vector2 output;  // renderer pixels
    Vector2 window;  // window points
    Rect viewport;   // where the canvas lands, in output pixels
};
void PrintTo(const BoxCase& c, std::ostream* os) { *os << c.name; }

class LetterboxFit : public ::testing::TestWithParam<BoxCase> {};

TEST_P(LetterboxFit, CanvasFitsCentredWithBars) {
    const BoxCase& c = GetParam();
    Letterbox box({1080, 1920}, c.output, c.window);
    EXPECT_EQ(box.Viewport(), c.viewport);
    // The canvas corners map to the viewport's corners in window points.
    const float k = c.window.x / c.output.x;
    Vector2 tl = box.CanvasToWindow({0, 0}), br = box.CanvasToWindow({1080, 1920});
    EXPECT_NEAR(tl.x, c.viewport.x * k, 1e-3);
    EXPECT_NEAR(tl.y, c.viewport.y * k, 1e-3);
    EXPECT_NEAR(br.x, (c.viewport.x + c.viewport.w) * k, 1e-3);
    EXPECT_NEAR(br.y, (c.viewport.y + c.viewport.h) * k, 1e-3);
    // Window points and canvas pixels convert back and forth.
    for (Vector2 p : {Vector2{0, 0}, Vector2{540, 960}, Vector2{1079, 1919}, Vector2{12.5f, 1700}}) {
        Vector2 back = box.WindowToCanvas(box.CanvasToWindow(p));
        EXPECT_NEAR(back.x, p.x, 1e-2);
        EXPECT_NEAR(back.y, p.y, 1e-2);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LetterboxFit,
    ::testing::Values(BoxCase{"DefaultWindow", {540, 960}, {540, 960}, {0, 0, 540, 960}},
                      BoxCase{"HighDpiWindow", {1080, 1920}, {540, 960}, {0, 0, 1080, 1920}},
                      BoxCase{"WideWindowHasSideBars", {1000, 960}, {1000, 960}, {230, 0, 540, 960}},
                      BoxCase{"TallWindowHasTopAndBottomBars", {540, 1200}, {540, 1200}, {0, 120, 540, 960}},
                      BoxCase{"HighDpiWideWindow", {2000, 1920}, {1000, 960}, {460, 0, 1080, 1920}},
                      BoxCase{"LandscapeWindow", {1920, 1080}, {1920, 1080}, {656, 0, 608, 1080}},
                      BoxCase{"OddSizeRoundsToWholePixels", {541, 961}, {541, 961}, {0, 0, 541, 961}}),
    [](const ::testing::TestParamInfo<BoxCase>& info) { return std::string(info.param.name); });

TEST(Letterbox, PointerOnAHighDpiWindowLandsOnTheSameCanvasPixel) {
    // 540x960 points drawn with 1080x1920 pixels: a click in the middle of the window is the canvas centre.
    Letterbox box({1080, 1920}, {1080, 1920}, {540, 960});
    EXPECT_EQ(box.WindowToCanvas({270, 480}), (Vector2{540, 960}));
    EXPECT_EQ(box.WindowToCanvas({0, 0}), (Vector2{0, 0}));
}

TEST(Letterbox, PointerOverTheBarsIsOutsideTheCanvas) {
    Letterbox box({1080, 1920}, {1000, 960}, {1000, 960});
    Vector2 left = box.WindowToCanvas({100, 480});
    Vector2 right = box.WindowToCanvas({900, 480});
    EXPECT_LT(left.x, 0);
    EXPECT_GT(right.x, 1080);
    EXPECT_NEAR(box.WindowToCanvas({500, 480}).x, 540, 1e-3);
    // Touch reports fractions of the window.
    EXPECT_NEAR(box.NormalizedToCanvas({0.5f, 0.5f}).x, 540, 1e-3);
    EXPECT_NEAR(box.NormalizedToCanvas({0.5f, 0.5f}).y, 960, 1e-3);
}

TEST(Letterbox, DegenerateSizesDoNotDivideByZero) {
    Letterbox box({1080, 1920}, {0, 0}, {0, 0});
    Vector2 p = box.WindowToCanvas({10, 10});
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
}

TEST(FramePacer, FramesAreDueAtFixedSteps) {
    engine::FramePacer pacer(60);
    EXPECT_DOUBLE_EQ(pacer.Remaining(5.0), 0) << "the first frame is due at once";
    pacer.FrameStarted(5.0);
    EXPECT_NEAR(pacer.Remaining(5.0), 1.0 / 60, 1e-9);
    EXPECT_NEAR(pacer.Remaining(5.01), 1.0 / 60 - 0.01, 1e-9);
    // A frame that starts a little late keeps the schedule (the next one comes sooner).
    pacer.FrameStarted(5.0 + 1.0 / 60 + 0.004);
    EXPECT_NEAR(pacer.Remaining(5.0 + 1.0 / 60 + 0.004), 1.0 / 60 - 0.004, 1e-9);
    // After a long stall the schedule starts again instead of rushing frames.
    pacer.FrameStarted(9.0);
    EXPECT_NEAR(pacer.Remaining(9.0), 1.0 / 60, 1e-9);
    EXPECT_DOUBLE_EQ(pacer.Remaining(100.0), 0);
}
}  // namespace
