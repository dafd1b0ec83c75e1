#pragma once
// The state machine an Animator plays, built in code. Each state animates
// tracks over its normalised time (0 at entry, 1 at its end: length seconds at
// speed 1); looping states start over, others hold their last pose. Events
// call a named method (Component::RegisterMethod) on the components of the
// animator's object when the normalised time passes them.
//
//   auto c = std::make_shared<AnimatorController>();
//   c->AddParameter("IsPlay", AnimatorParameterType::Bool);
//   auto& open = c->AddState("Open", 0.3f);
//   open.tracks.push_back(AnimationTrack::Scale("Panel", {{0, {0.2f, 0.2f, 1}}, {1, {1, 1, 1}}}));
//   open.events.push_back({1.0f, "PlayAfterAction"});
//   c->AddState("Closed", 0.2f);
//   c->AddTransition("Closed", "Open").If("IsPlay");
//   c->AddTransition(AnimatorController::AnyState, "Closed").IfNot("IsPlay");
//   c->defaultState = "Closed";
#include "platform/Math.h"
#include "platform/Sprite.h"

#include <deque>
#include <memory>
#include <string>
#include <utility>
#include <vector>

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

// One animated property of one object over a state's normalised time.
struct AnimationTrack {
    enum class Property {
        Position,   // rect objects: anchoredPosition (x, y); world objects: localPosition
        Scale,      // localScale
        RotationZ,  // localEulerAngles.z, degrees
        Alpha,      // the object's CanvasGroup alpha, else its Graphic's or SpriteRenderer's colour alpha
        Tint,       // the Graphic's or SpriteRenderer's colour (r, g, b, a)
        Sprite,     // the Image's or SpriteRenderer's sprite (frame swap, no blending)
        Active,     // the object's active flag (no blending)
    };
    enum class Curve { Linear, EaseInOut, Step };
    struct Key {
        float time = 0;  // normalised 0..1
        float v[4] = {0, 0, 0, 0};
        ::Sprite sprite;
    };

    std::string target;  // path below the animator's object ("" = the object itself)
    Property property = Property::Position;
    Curve curve = Curve::Linear;
    std::vector<Key> keys;  // sorted by time

    static AnimationTrack Position(std::string target, std::vector<std::pair<float, Vector3>> keys);
    static AnimationTrack Scale(std::string target, std::vector<std::pair<float, Vector3>> keys);
    static AnimationTrack RotationZ(std::string target, std::vector<std::pair<float, float>> keys);
    static AnimationTrack Alpha(std::string target, std::vector<std::pair<float, float>> keys);
    static AnimationTrack Tint(std::string target, std::vector<std::pair<float, Color>> keys);
    static AnimationTrack Frames(std::string target, std::vector<std::pair<float, ::Sprite>> keys);
    static AnimationTrack Active(std::string target, std::vector<std::pair<float, bool>> keys);
    AnimationTrack& WithCurve(Curve c) {
        curve = c;
        return *this;
    }

    // The value at normalised time t (keys held before the first and after the last).
    Key Sample(float t) const;
};

struct AnimationEvent {
    float time = 0;            // normalised 0..1
    std::string functionName;  // a method registered on a component of the animator's object
};

struct AnimatorState {
    std::string name;
    float length = 1;  // seconds at speed 1 (> 0)
    bool loop = false;
    float speed = 1;
    // An ambient animation's own frame rate (0: a new pose every frame, and
    // not ambient). Where animation is paced (a window), its pose changes only
    // this often, which looks the same for a slow breath or wiggle and spares
    // drawing the frames in between; while the screen rests (no input for a
    // while) a loop ends its round and holds its first pose and a state that
    // does not loop is not entered.
    float framesPerSecond = 0;
    std::vector<AnimationTrack> tracks;
    std::vector<AnimationEvent> events;
};

struct AnimatorCondition {
    enum class Mode { If, IfNot, Greater, Less, Equals, NotEqual };
    Mode mode = Mode::If;
    std::string parameter;
    float threshold = 0;
};

// A way out of a state (or out of any state). It is taken when all its
// conditions hold and, with hasExitTime, once the state's normalised time has
// reached exitTime. A trigger it uses is consumed. Without conditions a
// transition needs an exit time (it then leaves at that point).
struct AnimatorTransition {
    std::string from;  // a state name or AnimatorController::AnyState
    std::string to;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1;
    bool canTransitionToSelf = false;  // any-state transitions: also when already in `to`

    AnimatorTransition& If(const std::string& p) { return Add(AnimatorCondition::Mode::If, p, 0); }
    AnimatorTransition& IfNot(const std::string& p) { return Add(AnimatorCondition::Mode::IfNot, p, 0); }
    AnimatorTransition& Greater(const std::string& p, float v) { return Add(AnimatorCondition::Mode::Greater, p, v); }
    AnimatorTransition& Less(const std::string& p, float v) { return Add(AnimatorCondition::Mode::Less, p, v); }
    AnimatorTransition& Equals(const std::string& p, float v) { return Add(AnimatorCondition::Mode::Equals, p, v); }
    AnimatorTransition& NotEqual(const std::string& p, float v) { return Add(AnimatorCondition::Mode::NotEqual, p, v); }
    AnimatorTransition& ExitTime(float t) {
        hasExitTime = true;
        exitTime = t;
        return *this;
    }

private:
    AnimatorTransition& Add(AnimatorCondition::Mode m, const std::string& p, float v) {
        conditions.push_back({m, p, v});
        return *this;
    }
};

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float defaultValue = 0;  // bools and triggers: 0 or 1
};

class AnimatorController {
public:
    static constexpr const char* AnyState = "Any State";

    std::string defaultState;                    // "" = the first state added
    std::deque<AnimatorState> states;            // references returned by AddState stay valid
    std::deque<AnimatorTransition> transitions;  // checked in order: any-state ones first, then the current state's
    std::vector<AnimatorParameter> parameters;

    AnimatorState& AddState(const std::string& name, float length = 1, bool loop = false);
    AnimatorTransition& AddTransition(const std::string& from, const std::string& to);
    void AddParameter(const std::string& name, AnimatorParameterType type, float defaultValue = 0);

    const AnimatorState* FindState(const std::string& name) const;
    const AnimatorParameter* FindParameter(const std::string& name) const;
    const std::string& DefaultStateName() const;
};
