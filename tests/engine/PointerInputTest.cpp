/*
 * Feeds press, move and release events into a pointer queue and checks what a game polling once
 * per frame would see. Frame() starts a frame and writes its state as a short string, so a whole
 * gesture reads as a list of strings. Events injected between two frames are spread over as many
 * frames as it takes for each press and release to be seen.
 */
#include "engine/input/PointerInput.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
using engine::PointerInput;

// One frame's view of the pointer: "D" down, "H" held, "U" up, "-" nothing, then the position.
std::string Frame(PointerInput& in) {
    // Has to come before the queries: it takes queued events into the state that they read.
    in.BeginFrame();
    std::string s;
    s += in.PointerDown() ? 'D' : '-';
    s += in.PointerHeld() ? 'H' : '-';
    s += in.PointerUp() ? 'U' : '-';
    // Casting drops fractions, so expected strings hold whole pixels.
    s += " " + std::to_string(static_cast<int>(in.PointerPosition().x)) + "," +
         std::to_string(static_cast<int>(in.PointerPosition().y));
    return s;
}

std::vector<std::string> Frames(PointerInput& in, int n) {
    std::vector<std::string> out;
    for (int i = 0; i < n; ++i) out.push_back(Frame(in));
    return out;
}

TEST(PointerInput, PressAndReleaseInOneFrameAreSeenInTwoFramesEachWhereItHappened) {
    PointerInput in;
    in.InjectDown(100, 200);
    in.InjectMove(150, 250);
    in.InjectUp(160, 260);
    // The press takes frame one, at its own position. Frame two takes the move and the release
    // together, so 150,250 is never shown and the pointer ends at 160,260. Frame three has nothing
    // left and keeps the position.
    EXPECT_EQ(Frames(in, 3), (std::vector<std::string>{"DH- 100,200", "--U 160,260", "--- 160,260"}));
}

TEST(PointerInput, HeldAcrossFramesWhileDragging) {
    PointerInput in;
    in.InjectDown(10, 10);
    EXPECT_EQ(Frame(in), "DH- 10,10");
    in.InjectMove(20, 30);
    in.InjectMove(40, 50);  // several moves in a frame: the last one counts
    EXPECT_EQ(Frame(in), "-H- 40,50");
    EXPECT_EQ(Frame(in), "-H- 40,50");
    in.InjectUp(45, 55);
    EXPECT_EQ(Frame(in), "--U 45,55");
}

TEST(PointerInput, TwoTapsInOneFrameAreBothDelivered) {
    PointerInput in;
    in.InjectDown(1, 1);
    in.InjectUp(1, 1);
    in.InjectDown(2, 2);
    in.InjectUp(2, 2);
    // Four events need four frames, since a press and a release never share one; the fifth shows
    // that the queue has run dry.
    EXPECT_EQ(Frames(in, 5), (std::vector<std::string>{"DH- 1,1", "--U 1,1", "DH- 2,2", "--U 2,2", "--- 2,2"}));
}

TEST(PointerInput, ASecondPressWhileHeldAndAReleaseWithoutPressAreIgnored) {
    PointerInput in;
    in.InjectUp(5, 5);
    EXPECT_EQ(Frame(in), "--- 0,0");
    in.InjectDown(10, 10);
    in.InjectDown(90, 90);  // another finger or button
    // The second press neither starts a new "D" nor moves the pointer to 90,90.
    EXPECT_EQ(Frames(in, 2), (std::vector<std::string>{"DH- 10,10", "-H- 10,10"}));
}

TEST(PointerInput, CancelReleasesWhereThePointerLastWas) {
    PointerInput in;
    in.InjectDown(10, 10);
    in.InjectMove(30, 40);
    in.Cancel();
    EXPECT_EQ(Frames(in, 2), (std::vector<std::string>{"DH- 10,10", "--U 30,40"}));
    in.Cancel();  // nothing held: nothing happens
    EXPECT_EQ(Frame(in), "--- 30,40");
}

TEST(PointerInput, HoverMovesThePointerWithoutPressing) {
    PointerInput in;
    in.Move({300, 400});
    EXPECT_EQ(Frame(in), "--- 300,400");
    in.Reset();
    EXPECT_EQ(Frame(in), "--- 0,0");
    // Neither Move nor Reset leaves an event waiting for a later frame.
    EXPECT_EQ(in.Pending(), 0u);
}
}  // namespace
