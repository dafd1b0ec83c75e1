/*
 * Builds and looks up the data an Animator plays: tracks of timed keys, states, transitions and
 * parameters. The track makers pack each value into a key's four floats, or its sprite, and pass
 * the keys through Make, which sorts them because Sample needs rising times. States and parameters
 * are found by name with a search from the front, so the first match wins.
 */
#include "platform/ui/AnimatorController.h"

#include <algorithm>

namespace {
AnimationTrack Make(std::string target, AnimationTrack::Property p, std::vector<AnimationTrack::Key> keys) {
    AnimationTrack t;
    t.target = std::move(target);
    t.property = p;
    // Stable, so keys at the same time keep the order given. Two keys at 0.5 make a jump: at 0.5
    // the first still shows, just after it the second leads.
    std::stable_sort(keys.begin(), keys.end(), [](auto& a, auto& b) { return a.time < b.time; });
    t.keys = std::move(keys);
    return t;
}
AnimationTrack::Key K(float time, float a, float b = 0, float c = 0, float d = 0) {
    AnimationTrack::Key k;
    k.time = time;
    k.v[0] = a;
    k.v[1] = b;
    k.v[2] = c;
    k.v[3] = d;
    return k;
}
}  // namespace

AnimationTrack AnimationTrack::Position(std::string target, std::vector<std::pair<float, Vector3>> keys) {
    std::vector<Key> ks;
    for (auto& [t, v] : keys) ks.push_back(K(t, v.x, v.y, v.z));
    return Make(std::move(target), Property::Position, std::move(ks));
}
AnimationTrack AnimationTrack::Scale(std::string target, std::vector<std::pair<float, Vector3>> keys) {
    std::vector<Key> ks;
    for (auto& [t, v] : keys) ks.push_back(K(t, v.x, v.y, v.z));
    return Make(std::move(target), Property::Scale, std::move(ks));
}
AnimationTrack AnimationTrack::RotationZ(std::string target, std::vector<std::pair<float, float>> keys) {
    std::vector<Key> ks;
    for (auto& [t, v] : keys) ks.push_back(K(t, v));
    return Make(std::move(target), Property::RotationZ, std::move(ks));
}
AnimationTrack AnimationTrack::Alpha(std::string target, std::vector<std::pair<float, float>> keys) {
    std::vector<Key> ks;
    for (auto& [t, v] : keys) ks.push_back(K(t, v));
    return Make(std::move(target), Property::Alpha, std::move(ks));
}
AnimationTrack AnimationTrack::Tint(std::string target, std::vector<std::pair<float, Color>> keys) {
    std::vector<Key> ks;
    // The order r, g, b, a is the one Animator::Pose reads back.
    for (auto& [t, c] : keys) ks.push_back(K(t, c.r, c.g, c.b, c.a));
    return Make(std::move(target), Property::Tint, std::move(ks));
}
AnimationTrack AnimationTrack::Frames(std::string target, std::vector<std::pair<float, ::Sprite>> keys) {
    std::vector<Key> ks;
    for (auto& [t, s] : keys) {
        // The floats go unused here; the sprite carries the value.
        Key k = K(t, 0);
        k.sprite = s;
        ks.push_back(k);
    }
    AnimationTrack tr = Make(std::move(target), Property::Sprite, std::move(ks));
    tr.curve = Curve::Step;
    return tr;
}
AnimationTrack AnimationTrack::Active(std::string target, std::vector<std::pair<float, bool>> keys) {
    std::vector<Key> ks;
    // Pose reads anything above 0.5 as active.
    for (auto& [t, b] : keys) ks.push_back(K(t, b ? 1.0f : 0.0f));
    AnimationTrack tr = Make(std::move(target), Property::Active, std::move(ks));
    tr.curve = Curve::Step;
    return tr;
}

// Before the first key and after the last, that key is held. Without keys the result is a default
// Key.
AnimationTrack::Key AnimationTrack::Sample(float t) const {
    if (keys.empty()) return {};
    if (t <= keys.front().time) return keys.front();
    if (t >= keys.back().time) return keys.back();
    // t lies strictly between the first and last times here, so the search ends on a valid key
    // with one before it.
    size_t i = 1;
    while (i < keys.size() && keys[i].time < t) ++i;
    const Key& a = keys[i - 1];
    const Key& b = keys[i];
    // Sprites and the active flag have nothing in between, so they step whatever the curve says.
    const bool step = curve == Curve::Step || property == Property::Sprite || property == Property::Active;
    if (step) return t >= b.time ? b : a;
    // Keys 10 at 0.2 and 20 at 0.6 give u = 0.25 at t = 0.3, so 12.5; with EaseInOut u becomes
    // 0.15625 and the value 11.5625.
    float u = b.time > a.time ? (t - a.time) / (b.time - a.time) : 1;
    if (curve == Curve::EaseInOut) u = u * u * (3 - 2 * u);
    Key k = a;
    k.time = t;
    for (int j = 0; j < 4; ++j) k.v[j] = a.v[j] + (b.v[j] - a.v[j]) * u;
    return k;
}

AnimatorState& AnimatorController::AddState(const std::string& name, float length, bool loop) {
    AnimatorState s;
    s.name = name;
    // Animator::Step divides by the length, so zero or less becomes a very short state.
    s.length = length > 0 ? length : 1e-3f;
    s.loop = loop;
    states.push_back(std::move(s));
    // Refers to the stored state, so tracks and events can be filled in through it.
    return states.back();
}

AnimatorTransition& AnimatorController::AddTransition(const std::string& from, const std::string& to) {
    AnimatorTransition t;
    t.from = from;
    t.to = to;
    // The order of adding matters: the Animator takes the first transition that holds.
    transitions.push_back(std::move(t));
    return transitions.back();
}

// A known name is changed in place, so this never adds a second one. An Animator already bound
// keeps its value until its next Rebind.
void AnimatorController::AddParameter(const std::string& name, AnimatorParameterType type, float defaultValue) {
    for (auto& p : parameters)
        if (p.name == name) {
            p.type = type;
            p.defaultValue = defaultValue;
            return;
        }
    parameters.push_back({name, type, defaultValue});
}

const AnimatorState* AnimatorController::FindState(const std::string& name) const {
    for (auto& s : states)
        if (s.name == name) return &s;
    return nullptr;
}

const AnimatorParameter* AnimatorController::FindParameter(const std::string& name) const {
    for (auto& p : parameters)
        if (p.name == name) return &p;
    return nullptr;
}

const std::string& AnimatorController::DefaultStateName() const {
    // Gives the returned reference something that outlives the call when there are no states.
    static const std::string none;
    if (!defaultState.empty()) return defaultState;
    return states.empty() ? none : states.front().name;
}
