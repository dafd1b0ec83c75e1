/*
 * Plays the states of a controller on a game object. Each LateUpdate hands the frame time to Step,
 * which takes transitions, moves time_ on, fires the events passed and has Pose write the tracks
 * to their targets. time_ is normalised: 1 is one pass of the state, and it runs on past 1. Enter
 * starts a state and resets the time, the paced frame and the event range together. bound_ tells
 * which controller the parameters and state belong to, so that Ready can bind again when it has
 * changed.
 */
#include "platform/ui/Animator.h"

#include "engine/World.h"
#include "platform/Log.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/SpriteRenderer.h"
#include "platform/Clock.h"
#include "platform/Platform.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {
// Taken off the entry time because FireEvents leaves out the lower end of its range.
constexpr float kJustBefore = 1e-5f;
}

// Binds on demand, so parameters can be set before Awake has run. Also false when the controller
// has no default state to enter and none was played.
bool Animator::Ready() {
    if (!controller) return false;
    if (bound_ != controller.get()) Rebind();
    return !state_.empty();
}

// Starts over: values set so far are lost, parameters go back to their defaults and the default
// state is entered at 0.
void Animator::Rebind() {
    params_.clear();
    state_.clear();
    time_ = 0;
    bound_ = controller.get();
    if (!controller) return;
    for (auto& p : controller->parameters) params_[p.name] = p.defaultValue;
    const std::string& def = controller->DefaultStateName();
    if (controller->FindState(def)) Enter(def, 0);
}

void Animator::Awake() {
    if (controller) Rebind();
}

// Enabling again restarts the animator unless keepAnimatorStateOnDisable is set; a controller
// swapped meanwhile is bound in either case.
void Animator::OnEnable() {
    if (!controller) return;
    if (!keepAnimatorStateOnDisable || bound_ != controller.get()) Rebind();
}

// The common path of the setters. Values are held as floats, with bools and triggers as 1 or 0; a
// name the controller does not declare is logged and not stored.
bool Animator::ParamSet(const std::string& name, AnimatorParameterType type, float value) {
    if (!Ready()) {
        Log::Warning("Animator on " + gameObject().name + " has no controller; parameter " + name + " not set");
        return false;
    }
    const AnimatorParameter* p = controller->FindParameter(name);
    if (!p) {
        Log::Warning("Animator on " + gameObject().name + ": parameter '" + name + "' does not exist");
        return false;
    }
    (void)type;
    params_[name] = value;
    return true;
}

void Animator::SetTrigger(const std::string& name) { ParamSet(name, AnimatorParameterType::Trigger, 1); }
void Animator::ResetTrigger(const std::string& name) { ParamSet(name, AnimatorParameterType::Trigger, 0); }
void Animator::SetBool(const std::string& name, bool value) {
    ParamSet(name, AnimatorParameterType::Bool, value ? 1.0f : 0.0f);
}
void Animator::SetInteger(const std::string& name, int value) {
    ParamSet(name, AnimatorParameterType::Int, static_cast<float>(value));
}
void Animator::SetFloat(const std::string& name, float value) { ParamSet(name, AnimatorParameterType::Float, value); }

// An unknown name reads as 0. The getters do not bind, so declared defaults show only after the
// first Rebind.
float Animator::GetFloat(const std::string& name) const {
    auto it = params_.find(name);
    return it == params_.end() ? 0 : it->second;
}
bool Animator::GetBool(const std::string& name) const { return GetFloat(name) != 0; }
int Animator::GetInteger(const std::string& name) const { return static_cast<int>(std::lround(GetFloat(name))); }
bool Animator::HasParameter(const std::string& name) const {
    return controller && controller->FindParameter(name) != nullptr;
}

// Jumps to the state at once, without looking at transitions or conditions.
void Animator::Play(const std::string& stateName, int layer, float normalizedTime) {
    (void)layer;
    // Ready is called for its binding. A controller without a default state makes it false, yet a
    // state can still be played by name.
    if (!Ready() && !controller) {
        Log::Warning("Animator on " + gameObject().name + " has no controller; cannot play " + stateName);
        return;
    }
    if (!controller->FindState(stateName)) {
        Log::Warning("Animator on " + gameObject().name + ": state '" + stateName + "' does not exist");
        return;
    }
    float t = normalizedTime;
    // A negative time means no time was given: the running state keeps its place, another one
    // starts at 0.
    if (t < 0) t = stateName == state_ ? time_ : 0;
    Enter(stateName, t);
}

// normalizedTime is the running time, not wrapped or clamped: 2.5 is halfway through the third
// pass of a loop.
AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    (void)layer;
    AnimatorStateInfo info;
    info.name = state_;
    info.normalizedTime = time_;
    if (controller)
        if (const AnimatorState* s = controller->FindState(state_)) {
            info.length = s->length;
            info.loop = s->loop;
        }
    return info;
}

void Animator::Enter(const std::string& state, float time) {
    state_ = state;
    time_ = time;
    // With -1, Pose takes the new state's time as it is instead of holding it to the time last
    // shown in the old state.
    pacedFrame_ = -1;
    eventFrom_ = time - kJustBefore;  // events at the entry time fire on the first advance
    Pose();
}

// Takes at most one transition per call: those from AnyState are tried first, then those of the
// current state, each in list order.
bool Animator::CheckTransitions() {
    auto holds = [&](const AnimatorCondition& c) {
        const float v = GetFloat(c.parameter);
        switch (c.mode) {
            case AnimatorCondition::Mode::If:
                return v != 0;
            case AnimatorCondition::Mode::IfNot:
                return v == 0;
            case AnimatorCondition::Mode::Greater:
                return v > c.threshold;
            case AnimatorCondition::Mode::Less:
                return v < c.threshold;
            case AnimatorCondition::Mode::Equals:
                return v == c.threshold;
            case AnimatorCondition::Mode::NotEqual:
                return v != c.threshold;
        }
        return false;
    };
    auto tryTake = [&](const AnimatorTransition& tr) {
        // With neither an exit time nor a condition it would be taken on every check, so it is
        // never taken.
        if (!tr.hasExitTime && tr.conditions.empty()) return false;
        // Compared with the running time: in a loop an exit time of 0.75 is still met at 1.2, in
        // the second pass.
        if (tr.hasExitTime && time_ < tr.exitTime) return false;
        for (auto& c : tr.conditions)
            if (!holds(c)) return false;
        // Tested before the triggers are spent, so a missing target leaves them set.
        if (!controller->FindState(tr.to)) return false;
        // Triggers are spent only once all conditions hold, and before Enter, so one trigger does
        // not drive a second transition in the same Step.
        for (auto& c : tr.conditions)
            if (const AnimatorParameter* p = controller->FindParameter(c.parameter))
                if (p->type == AnimatorParameterType::Trigger) params_[c.parameter] = 0;
        const AnimatorState* to = controller->FindState(tr.to);
        if (to->framesPerSecond > 0 && !to->loop && engine::World::Current().AmbientRest())
            return false;  // a resting screen skips an ambient one-off (its trigger is spent)
        Enter(tr.to, 0);
        return true;
    };
    for (auto& tr : controller->transitions) {
        if (tr.from != AnimatorController::AnyState) continue;
        // Otherwise a condition that stays true would restart its own target on every check.
        if (tr.to == state_ && !tr.canTransitionToSelf) continue;
        if (tryTake(tr)) return true;
    }
    for (auto& tr : controller->transitions)
        if (tr.from == state_ && tryTake(tr)) return true;
    return false;
}

// Fires the events later than from and up to and including to. Step passes ranges that meet end to
// end, so an event on a border fires once.
void Animator::FireEvents(float from, float to) {
    const AnimatorState* s = controller->FindState(state_);
    if (!s || s->events.empty() || to <= from) return;
    const std::string state = state_;
    const auto events = s->events;  // a receiver may change the animator
    auto fire = [&](const AnimationEvent& e) {
        bool any = false;
        // Every component that has the method gets the call, not just the first.
        for (auto& c : gameObject().Components())
            if (c->HasMethod(e.functionName)) {
                any = true;
                c->SendMessage(e.functionName);
            }
        if (!any)
            Log::Warning("Animation event '" + e.functionName + "' of state " + state + " on " + gameObject().name +
                         " has no receiver");
    };
    if (!s->loop) {
        for (auto& e : events) {
            // A receiver may have changed the state; the events left belong to the old one.
            if (state_ != state) return;
            // An event placed after 1 does not fire in a state that does not loop, though its time
            // runs on.
            if (e.time > from && e.time <= to && e.time <= 1) fire(e);
        }
        return;
    }
    // Looping: every pass over an event's time fires it.
    const long long first = static_cast<long long>(std::floor(from));
    // From 0.9 to 2.1, k runs 0, 1, 2; an event at 0.5 gives 0.5, 1.5 and 2.5, and only 1.5 is in
    // range. The loop stops after 1000 passes, which bounds the work after a huge time jump.
    const long long last = static_cast<long long>(std::floor(to));
    for (long long k = first; k <= last && k - first < 1000; ++k)
        for (auto& e : events) {
            if (state_ != state) return;
            const float at = static_cast<float>(k) + e.time;
            if (at > from && at <= to) fire(e);
        }
}

// Transitions are checked first, so parameters set since the last frame act in this one, and again
// after the time has moved, so an exit time just reached does too.
void Animator::Step(float seconds) {
    if (!Ready()) return;
    CheckTransitions();
    const AnimatorState* s = controller->FindState(state_);
    if (!s) return;
    // Passes per second: speed 1, state speed 2 and length 0.5 give 4, so 0.25 s is one full pass.
    const float rate = speed * s->speed / s->length;
    if (s->framesPerSecond > 0 && s->loop && engine::World::Current().AmbientRest()) {
        // Resting: the round ends at its first pose and stays there.
        const float end = std::ceil(time_);
        // From 2.3 the end is 3; at 3 the ceiling is 3 again, so the time stands still.
        time_ = std::min(end, time_ + seconds * rate);
    } else {
        time_ += seconds * rate;
    }
    const std::string before = state_;
    FireEvents(eventFrom_, time_);
    // If a receiver moved to another state, Enter has already set eventFrom_ and posed, so the
    // rest is skipped.
    if (state_ == before) eventFrom_ = time_;
    if (state_ == before && CheckTransitions()) return;  // an exit time reached: the new state is posed
    if (state_ == before) Pose();
}

void Animator::LateUpdate() {
    // Without a clock no time passes, but transitions are still checked and the pose is written.
    const double dt = Platform::Services().clock ? Platform::Clock().DeltaTime() : 0;
    Step(static_cast<float>(dt));
}

// Writes the tracks in order, so of two on the same property and target the later wins. Values
// other code gave these properties are overwritten at the next pose.
void Animator::Pose() const {
    if (!controller) return;
    const AnimatorState* s = controller->FindState(state_);
    if (!s) return;
    float t = time_;
    engine::World& world = engine::World::Current();
    if (s->framesPerSecond > 0 && world.PacedAnimation()) {
        // Held on the pose of its last frame. The frames fall on whole steps of
        // game time, so every loop of the same rate changes on the same frames
        // and the frame loop wakes once for all of them.
        const double rate = static_cast<double>(speed) * s->speed / s->length;  // normalised time per second
        // The exact comparison works because Step stops a resting loop on the whole number itself.
        const bool resting = world.AmbientRest() && s->loop && time_ == std::floor(time_);
        if (resting) {
            pacedTime_ = time_;  // at its first pose, waking nothing; resumes from here
        } else if (rate > 0) {
            const double step = 1.0 / s->framesPerSecond;
            // At 10 frames per second and game time 2.37 this is frame 23, which began at 2.3. The
            // pose uses the state's time 0.07 s ago, and the next frame is asked for in 0.03 s.
            const double frame = std::floor(world.GameTime() / step + 1e-6);  // a hair early counts as on the step
            if (frame != pacedFrame_) {
                // The state's time at that step, kept until the next one (recomputed,
                // the rounding of the running time would move the pose a hair each
                // frame), and never behind the pose already shown.
                const float at = static_cast<float>(std::max(0.0, time_ - (world.GameTime() - frame * step) * rate));
                pacedTime_ = pacedFrame_ < 0 ? at : std::max(at, pacedTime_);
                pacedFrame_ = frame;
            }
            world.RequestFrameIn((frame + 1) * step - world.GameTime());
        }
        // At a rate of 0 or below the pose is not held to steps and follows time_.
        if (resting || rate > 0) t = pacedTime_;
        world.NotePacedPose(&gameObject());
    }
    if (s->loop) {
        // Keeps the part within the pass: 2.25 gives 0.25, and exactly 1 shows the first pose
        // again.
        t = t - std::floor(t);
    } else {
        // After its end the state holds its last pose.
        t = Mathf::Clamp01(t);
    }
    for (const AnimationTrack& tr : s->tracks) {
        // An empty target is this object itself; a child that is not found is skipped.
        Transform* target = tr.target.empty() ? &transform() : transform().Find(tr.target);
        if (!target) continue;
        const AnimationTrack::Key k = tr.Sample(t);
        GameObject& o = target->gameObject();
        switch (tr.property) {
            case AnimationTrack::Property::Position:
                // A rect takes only x and y; the key's z is dropped.
                if (target->isRect)
                    target->anchoredPosition = {k.v[0], k.v[1]};
                else
                    target->localPosition = {k.v[0], k.v[1], k.v[2]};
                break;
            case AnimationTrack::Property::Scale:
                target->localScale = {k.v[0], k.v[1], k.v[2]};
                break;
            case AnimationTrack::Property::RotationZ:
                target->localEulerAngles.z = k.v[0];
                break;
            case AnimationTrack::Property::Alpha:
                // Only the first of these found takes the value, so a CanvasGroup leaves the
                // object's own Graphic colour alone.
                if (auto* g = o.GetComponent<CanvasGroup>())
                    g->alpha = k.v[0];
                else if (auto* gr = o.GetComponent<Graphic>())
                    gr->color.a = k.v[0];
                else if (auto* sr = o.GetComponent<SpriteRenderer>())
                    sr->color.a = k.v[0];
                break;
            case AnimationTrack::Property::Tint: {
                // Tint sets alpha as well, so it competes with an Alpha track that reaches the
                // same colour.
                const Color c{k.v[0], k.v[1], k.v[2], k.v[3]};
                if (auto* gr = o.GetComponent<Graphic>())
                    gr->color = c;
                else if (auto* sr = o.GetComponent<SpriteRenderer>())
                    sr->color = c;
                break;
            }
            case AnimationTrack::Property::Sprite:
                if (auto* im = o.GetComponent<Image>())
                    im->sprite = k.sprite;
                else if (auto* sr = o.GetComponent<SpriteRenderer>())
                    sr->sprite = k.sprite;
                break;
            case AnimationTrack::Property::Active:
                // Set only on a change, since Pose runs again and again with the same value.
                if (o.activeSelf() != (k.v[0] > 0.5f)) o.SetActive(k.v[0] > 0.5f);
                break;
        }
    }
}

void Animator::Describe(std::vector<std::pair<std::string, std::string>>& fields) const {
    fields.emplace_back("state", state_);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.3g", time_);
    fields.emplace_back("normalizedTime", buf);
}
