#pragma once
// Plays an AnimatorController on its object: parameters by name, one layer,
// transitions checked and the state advanced once a frame after the updates
// (in LateUpdate), events fired as the time passes them. On enable the
// animator starts over in the default state with the parameters at their
// defaults (unless keepAnimatorStateOnDisable), as a freshly shown popup would.
// Setting an unknown parameter or playing an unknown state logs a warning and
// changes nothing.
#include "platform/Component.h"
#include "platform/ui/AnimatorController.h"

#include <map>
#include <memory>
#include <string>

struct AnimatorStateInfo {
    std::string name;
    float normalizedTime = 0;  // grows past 1: the integer part counts finished loops
    float length = 0;          // seconds
    bool loop = false;
    bool IsName(const std::string& n) const { return n == name; }
};

class Animator : public Component {
public:
    std::shared_ptr<const AnimatorController> controller;
    float speed = 1;
    bool keepAnimatorStateOnDisable = false;

    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    void SetBool(const std::string& name, bool value);
    void SetInteger(const std::string& name, int value);
    void SetFloat(const std::string& name, float value);
    bool GetBool(const std::string& name) const;
    int GetInteger(const std::string& name) const;
    float GetFloat(const std::string& name) const;
    bool HasParameter(const std::string& name) const;

    // Enters stateName at normalizedTime and poses it at once. A negative time
    // keeps the current time when stateName is already playing, else starts at
    // 0. layer is accepted for familiarity; there is one layer.
    void Play(const std::string& stateName, int layer = -1, float normalizedTime = -1);
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer = 0) const;
    const std::string& GetCurrentStateName() const { return state_; }
    float normalizedTime() const { return time_; }

    // Back to the default state and the default parameters.
    void Rebind();
    // Checks transitions and advances by seconds of time (the engine calls it
    // once a frame with the frame's duration; tests may call it directly).
    void Step(float seconds);

    void Awake() override;
    void OnEnable() override;
    void LateUpdate() override;
    // "state" and "normalizedTime"
    void Describe(std::vector<std::pair<std::string, std::string>>& fields) const override;

private:
    // Binds the controller when it was set or swapped since the last call.
    bool Ready();
    void Enter(const std::string& state, float time);
    bool CheckTransitions();
    void Pose() const;
    void FireEvents(float from, float to);
    bool ParamSet(const std::string& name, AnimatorParameterType type, float value);

    std::map<std::string, float> params_;
    std::string state_;
    float time_ = 0;
    float eventFrom_ = 0;  // events after this time fire on the next advance
    const AnimatorController* bound_ = nullptr;
    // A paced state's pose: the game-time step it was taken at and its time.
    mutable double pacedFrame_ = -1;
    mutable float pacedTime_ = 0;
};
