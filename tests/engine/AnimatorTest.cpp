// The animator: parameters, transitions, events, replay at a normalised time.
#include "platform/ui/Animator.h"
#include "engine/World.h"
#include "platform/Clock.h"
#include "platform/Platform.h"
#include "platform/ui/AmbientClock.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/SpriteRenderer.h"
#include "tests/engine/UiFixture.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

std::shared_ptr<AnimatorController> PanelController() {
    auto c = std::make_shared<AnimatorController>();
    c->AddParameter("IsPlay", AnimatorParameterType::Bool);
    c->AddParameter("Pop", AnimatorParameterType::Trigger);
    c->AddParameter("Stage", AnimatorParameterType::Int);
    auto& closed = c->AddState("Closed", 0.5f);
    closed.tracks.push_back(AnimationTrack::Scale("", {{0, {0, 0, 1}}}));
    auto& open = c->AddState("Open", 1.0f);
    open.tracks.push_back(AnimationTrack::Scale("", {{0, {0, 0, 1}}, {1, {1, 1, 1}}}));
    open.tracks.push_back(AnimationTrack::Alpha("", {{0, 0}, {0.5f, 1}}));
    open.events.push_back({0.5f, "Half"});
    open.events.push_back({1.0f, "PlayAfterAction"});
    auto& pop = c->AddState("Pop", 0.25f);
    pop.tracks.push_back(AnimationTrack::RotationZ("Icon", {{0, 0}, {1, 90}}));
    auto& spin = c->AddState("Spin", 1.0f, true);
    spin.events.push_back({0.0f, "Turn"});
    c->AddTransition("Closed", "Open").If("IsPlay");
    c->AddTransition("Open", "Closed").IfNot("IsPlay");
    c->AddTransition(AnimatorController::AnyState, "Pop").If("Pop");
    c->AddTransition("Pop", "Open").ExitTime(1);
    c->AddTransition(AnimatorController::AnyState, "Spin").Equals("Stage", 3);
    c->defaultState = "Closed";
    return c;
}

class AnimatorTest : public UiFixture {
protected:
    AnimatorTest() {
        auto& c = MakeCanvas("Canvas");
        panel = &MakeBox("Panel", c, 0, 0, 500, 500);
        panel->AddComponent<CanvasGroup>();
        MakeBox("Icon", *panel, 0, 0, 50, 50);
        recorder = &panel->AddComponent<Recorder>();
        anim = &panel->AddComponent<Animator>();
        anim->controller = PanelController();
    }
    struct Recorder : Component {
        std::vector<std::string> calls;
        void Awake() override {
            for (const char* n : {"Half", "PlayAfterAction", "Turn"})
                RegisterMethod(n, [this, n] { calls.push_back(n); });
        }
    };
    float Scale() const { return panel->transform().localScale.x; }
    GameObject* panel = nullptr;
    Recorder* recorder = nullptr;
    Animator* anim = nullptr;
};

TEST_F(AnimatorTest, BoolOpensAndClosesAndEventsFireOnce) {
    engine.RunFrames(1);
    EXPECT_EQ(anim->GetCurrentStateName(), "Closed");
    EXPECT_FLOAT_EQ(Scale(), 0);
    anim->SetBool("IsPlay", true);
    engine.RunFrames(31);  // just over half a second of the one-second open
    EXPECT_EQ(anim->GetCurrentStateName(), "Open");
    EXPECT_NEAR(anim->normalizedTime(), 0.5f, 0.02f);
    EXPECT_NEAR(Scale(), 0.5f, 0.02f);
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"Half"}));
    engine.RunFrames(60);
    EXPECT_FLOAT_EQ(Scale(), 1);  // holds its last pose
    EXPECT_FLOAT_EQ(panel->GetComponent<CanvasGroup>()->alpha, 1);
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"Half", "PlayAfterAction"}));
    anim->SetBool("IsPlay", false);
    engine.RunFrames(1);
    EXPECT_EQ(anim->GetCurrentStateName(), "Closed");
}

TEST_F(AnimatorTest, TriggerIsConsumedAndExitTimeReturns) {
    engine.RunFrames(1);
    anim->SetTrigger("Pop");
    anim->SetBool("IsPlay", true);  // any-state transitions are checked first
    engine.RunFrames(1);
    EXPECT_EQ(anim->GetCurrentStateName(), "Pop");
    EXPECT_FALSE(anim->GetBool("Pop"));  // used up by the transition
    engine.RunFrames(20);                // past the quarter second
    EXPECT_EQ(anim->GetCurrentStateName(), "Open");
    // Any-state transitions do not re-enter their own state without a new trigger.
    anim->SetTrigger("Pop");
    anim->ResetTrigger("Pop");
    engine.RunFrames(2);
    EXPECT_EQ(anim->GetCurrentStateName(), "Open");
    anim->SetInteger("Stage", 3);
    engine.RunFrames(1);
    EXPECT_EQ(anim->GetCurrentStateName(), "Spin");
    engine.RunFrames(2);
    EXPECT_EQ(anim->GetCurrentStateName(), "Spin");
}

TEST_F(AnimatorTest, PlayReplaysAndScrubsAtANormalisedTime) {
    engine.RunFrames(1);
    anim->Play("Open", 0, 0.25f);
    EXPECT_FLOAT_EQ(Scale(), 0.25f);  // posed at once
    EXPECT_FLOAT_EQ(panel->GetComponent<CanvasGroup>()->alpha, 0.5f);
    auto info = anim->GetCurrentAnimatorStateInfo(0);
    EXPECT_TRUE(info.IsName("Open"));
    EXPECT_FLOAT_EQ(info.length, 1);
    anim->Play("Open", 0, 0.75f);
    EXPECT_FLOAT_EQ(Scale(), 0.75f);
    anim->Play("Pop", 0, 0.5f);
    EXPECT_FLOAT_EQ(panel->transform().Find("Icon")->localEulerAngles.z, 45);
    // Replaying from the start fires the events again.
    anim->SetBool("IsPlay", true);
    anim->Play("Open", 0, 0);
    engine.RunFrames(70);
    anim->Play("Open", 0, 0);
    engine.RunFrames(70);
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"Half", "PlayAfterAction", "Half", "PlayAfterAction"}));
    // Unknown states and parameters change nothing.
    anim->Play("Nope");
    anim->SetBool("Nope", true);
    EXPECT_EQ(anim->GetCurrentStateName(), "Open");
    EXPECT_FALSE(anim->HasParameter("Nope"));
}

TEST_F(AnimatorTest, LoopingStateFiresItsEventEveryLoop) {
    anim->SetInteger("Stage", 3);
    engine.RunFrames(1);
    engine.RunFrames(150);  // 2.5 loops
    int turns = 0;
    for (auto& c : recorder->calls) turns += c == "Turn";
    EXPECT_EQ(turns, 3);  // at 0, 1 and 2
    EXPECT_GT(anim->normalizedTime(), 2.4f);
}

TEST_F(AnimatorTest, ShowingTheObjectAgainStartsOverInTheDefaultState) {
    anim->SetBool("IsPlay", true);
    engine.RunFrames(10);
    EXPECT_EQ(anim->GetCurrentStateName(), "Open");
    panel->SetActive(false);
    panel->SetActive(true);
    EXPECT_EQ(anim->GetCurrentStateName(), "Closed");
    EXPECT_FALSE(anim->GetBool("IsPlay"));
    anim->keepAnimatorStateOnDisable = true;
    anim->SetBool("IsPlay", true);
    engine.RunFrames(10);
    panel->SetActive(false);
    panel->SetActive(true);
    EXPECT_EQ(anim->GetCurrentStateName(), "Open");
}

TEST_F(AnimatorTest, SpriteFramesSwapOnWorldSprites) {
    auto& o = GameObject::Create("Crop");
    auto& sr = o.AddComponent<SpriteRenderer>();
    Sprite a, b;
    a.name = "seed";
    b.name = "ripe";
    auto c = std::make_shared<AnimatorController>();
    c->AddParameter("IsGrow", AnimatorParameterType::Trigger);
    c->AddState("Idle");
    c->AddState("Grow", 1.0f).tracks.push_back(AnimationTrack::Frames("", {{0, a}, {0.5f, b}}));
    c->AddTransition(AnimatorController::AnyState, "Grow").If("IsGrow");
    auto& an = o.AddComponent<Animator>();
    an.controller = c;
    an.SetTrigger("IsGrow");
    an.Step(0.2f);
    EXPECT_EQ(sr.sprite.name, "seed");
    an.Step(0.4f);
    EXPECT_EQ(sr.sprite.name, "ripe");
}

// A breath: one slow loop, 12 frames a second of its own, and a wink that
// plays once when triggered, also ambient.
std::shared_ptr<AnimatorController> AmbientController() {
    auto c = std::make_shared<AnimatorController>();
    c->AddParameter("Wink", AnimatorParameterType::Trigger);
    auto& breath = c->AddState("Breath", 1.0f, true);
    breath.framesPerSecond = 12;
    breath.tracks.push_back(AnimationTrack::Scale("", {{0, {1, 1, 1}}, {0.5f, {2, 2, 1}}, {1, {1, 1, 1}}}));
    auto& wink = c->AddState("Wink", 0.2f);
    wink.framesPerSecond = 30;
    c->AddTransition(AnimatorController::AnyState, "Wink").If("Wink");
    c->AddTransition("Wink", "Breath").ExitTime(1);
    c->defaultState = "Breath";
    return c;
}

// Where animation is paced (a window), an ambient loop changes its pose only
// at its own rate and asks the idle loop to wake for its next frame; where it
// is not (headless runs, screenshots), it poses every frame as before.
TEST_F(AnimatorTest, AnAmbientLoopPosesAtItsOwnRateOnlyWherePaced) {
    anim->controller = AmbientController();
    engine::World& world = engine::World::Current();
    for (const bool paced : {false, true}) {
        SCOPED_TRACE(paced ? "paced" : "every frame");
        world.SetPacedAnimation(paced);
        anim->Rebind();
        std::vector<float> scales;
        for (int frame = 0; frame < 60; ++frame) {
            engine.RunFrames(1);
            if (scales.empty() || scales.back() != Scale()) scales.push_back(Scale());
            EXPECT_EQ(world.PosedAtPace(*panel), paced);  // a change of its picture is a paced step
            if (paced) {
                const double wake = world.SecondsToNextTimer(1);
                EXPECT_GT(wake, 0);
                EXPECT_LE(wake, 1.0 / 12 + 1e-9);
            }
        }
        // One second: a pose per frame, or about one per twelfth of a second.
        if (paced) {
            EXPECT_GE(scales.size(), 11u);
            EXPECT_LE(scales.size(), 13u);
        } else {
            EXPECT_GE(scales.size(), 59u);
        }
        EXPECT_GT(*std::max_element(scales.begin(), scales.end()), 1.8f);  // the whole breath still shows
    }
    world.SetPacedAnimation(false);
    engine.RunFrames(1);
    EXPECT_DOUBLE_EQ(world.SecondsToNextTimer(1), 1);  // nothing paced asks for a frame
}

// A resting screen (no input for a while): the loop finishes its round and
// holds its first pose without asking for frames, a triggered one-off does
// not play (its trigger is spent), and input resumes the loop from that pose.
TEST_F(AnimatorTest, ARestingScreenHoldsTheFirstPoseUntilInputResumesIt) {
    anim->controller = AmbientController();
    engine::World& world = engine::World::Current();
    world.SetPacedAnimation(true);
    engine.RunFrames(20);  // a third of the way through the round
    EXPECT_GT(Scale(), 1.3f);
    world.SetAmbientRest(true);
    engine.RunFrames(20);
    EXPECT_GT(Scale(), 1.0f);  // still finishing its round
    engine.RunFrames(30);
    EXPECT_FLOAT_EQ(Scale(), 1);
    EXPECT_DOUBLE_EQ(world.SecondsToNextTimer(5), 5);
    engine.RunFrames(120);
    EXPECT_FLOAT_EQ(Scale(), 1);
    EXPECT_EQ(anim->GetCurrentStateName(), "Breath");
    anim->SetTrigger("Wink");
    engine.RunFrames(1);
    EXPECT_EQ(anim->GetCurrentStateName(), "Breath");
    EXPECT_FALSE(anim->GetBool("Wink"));
    world.SetAmbientRest(false);
    engine.RunFrames(1);
    EXPECT_LT(Scale(), 1.1f);  // from the first pose on, no jump
    engine.RunFrames(20);
    EXPECT_GT(Scale(), 1.3f);
    anim->SetTrigger("Wink");
    engine.RunFrames(1);
    EXPECT_EQ(anim->GetCurrentStateName(), "Wink");
}

// A loop a component drives itself (a prompt that breathes) follows the same
// pacing: every frame's time where nothing is paced, whole steps of its own
// rate where it is (marking what it poses), and at rest the round ends and holds.
TEST_F(AnimatorTest, AComponentsOwnAmbientLoopIsPacedAndRestsLikeTheAnimatorsOnes) {
    struct Pulse : Component {
        AmbientClock clock{1.0, 12};
        double shown = 0;
        void Update() override { shown = clock.Advance(gameObject(), Platform::Clock().DeltaTime()); }
    };
    GameObject& icon = panel->transform().Find("Icon")->gameObject();
    GameObject& glow = MakeBox("Glow", icon, 0, 0, 10, 10);
    Pulse& pulse = icon.AddComponent<Pulse>();
    engine::World& world = engine::World::Current();
    for (const bool paced : {false, true}) {
        SCOPED_TRACE(paced ? "paced" : "every frame");
        world.SetPacedAnimation(paced);
        std::vector<double> shown;
        for (int frame = 0; frame < 60; ++frame) {
            engine.RunFrames(1);
            if (shown.empty() || shown.back() != pulse.shown) shown.push_back(pulse.shown);
            if (paced) {
                EXPECT_LE(world.SecondsToNextTimer(1), 1.0 / 12 + 1e-9);
            } else {
                EXPECT_DOUBLE_EQ(pulse.shown, pulse.clock.RunningTime());
            }
            EXPECT_EQ(world.PosedAtPace(glow), paced);  // what it poses, and everything under it
            EXPECT_FALSE(world.PosedAtPace(*panel));
        }
        if (paced) {
            EXPECT_GE(shown.size(), 11u);
            EXPECT_LE(shown.size(), 13u);
        } else {
            EXPECT_GE(shown.size(), 59u);
        }
    }
    world.SetAmbientRest(true);
    engine.RunFrames(90);
    const double held = pulse.shown;
    EXPECT_DOUBLE_EQ(held, std::round(held));  // a round ended, and holds
    EXPECT_GE(held, 2.0);
    EXPECT_DOUBLE_EQ(world.SecondsToNextTimer(5), 5);
    engine.RunFrames(60);
    EXPECT_DOUBLE_EQ(pulse.shown, held);
    world.SetAmbientRest(false);
    engine.RunFrames(1);
    EXPECT_GE(pulse.shown, held);  // on from the held pose, no jump
    EXPECT_LT(pulse.shown, held + 0.1);
    world.SetPacedAnimation(false);
}

}  // namespace
