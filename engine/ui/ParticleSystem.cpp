/*
 * Simulates a particle emitter and tells the renderer where, how large and in what colour each
 * particle is. Update passes the frame time to Simulate, which ages and moves the living
 * particles, removes the expired ones and then emits new ones by rate and by bursts. Awake must
 * seed the generator before anything spawns. Stopping only ends emission; the system counts as
 * playing until its last particle is gone.
 */
#include "platform/ui/ParticleSystem.h"

#include "platform/Clock.h"
#include "platform/Platform.h"
#include "platform/ui/Camera.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {
uint32_t g_seedCounter = 0x9e3779b9u;
}

float ParticleSystem::Rand01() {
    // xorshift32: cheap, and independent of the game's random numbers.
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    // The top 24 bits fit a float exactly, so the result is at least 0 and below 1.
    return static_cast<float>(rng_ >> 8) / static_cast<float>(1u << 24);
}

void ParticleSystem::Awake() {
    // Advances for every system that wakes, so those without a seed of their own get different
    // sequences.
    g_seedCounter = g_seedCounter * 1664525u + 1013904223u;
    rng_ = seed ? seed : g_seedCounter;
    // Xorshift would stay at 0 forever, so the state must not start there.
    if (rng_ == 0) rng_ = 1;
    if (playOnAwake) Play();
}

void ParticleSystem::Play() {
    // Restarting from rest with a fixed seed replays the same sequence; a restart with particles
    // still alive carries on with the current one.
    if (seed && !playing_ && particles_.empty()) rng_ = seed;
    playing_ = true;
    emitting_ = true;
    time_ = 0;
    emitDebt_ = 0;
    nextBurst_ = 0;
}

void ParticleSystem::Stop(bool clear) {
    emitting_ = false;
    if (clear) Clear();
    // With particles left, Simulate clears playing_ once the last one expires.
    if (particles_.empty()) playing_ = false;
}

void ParticleSystem::Clear() { particles_.clear(); }

Vector2 ParticleSystem::Origin() const {
    if (IsUi()) return transform().ScreenRect().Center();
    const Vector3 p = transform().position();
    return {p.x, p.y};
}

void ParticleSystem::Spawn() {
    // At the limit new particles are dropped, not queued.
    if (static_cast<int>(particles_.size()) >= maxParticles) return;
    Particle p;
    // Varies base by up to frac either way: base 10 with 0.2 gives 8 to 12. The order of the
    // random draws in this method decides what a fixed seed produces.
    auto spread = [&](float base, float frac) { return base * (1 + (Rand01() * 2 - 1) * frac); };
    // An angle of 0 points up, and spreadAngle is the full width: 60 gives -30 to 30 degrees.
    const float ang = (Rand01() - 0.5f) * spreadAngle * Mathf::PI / 180 +
                      (IsUi() ? 0 : transform().WorldRotationZ() * Mathf::PI / 180);
    const float speed = spread(startSpeed, speedRandom);
    // Up is +y in the world and -y on the canvas.
    Vector2 dir{-std::sin(ang), std::cos(ang)};
    if (IsUi()) dir.y = -dir.y;
    p.velocity = dir * speed;
    // Without worldSpace the position is kept relative to the origin, which CanvasPositionOf adds
    // later, so living particles follow the emitter.
    Vector2 at = worldSpace ? Origin() : Vector2{};
    if (shapeRadius > 0) {
        // The square root spreads points evenly over the disc; a plain random radius would crowd
        // the centre.
        const float a = Rand01() * 2 * Mathf::PI, r = shapeRadius * std::sqrt(Rand01());
        at = at + Vector2{std::cos(a) * r, std::sin(a) * r};
    }
    p.position = at;
    p.lifetime = std::max(0.01f, spread(startLifetime, lifetimeRandom));
    p.size = std::max(0.0f, spread(startSize, sizeRandom));
    p.rotation = Rand01() * 360;
    particles_.push_back(p);
}

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i) Spawn();
}

void ParticleSystem::Simulate(float dt) {
    if (dt < 0) dt = 0;
    // Age and move the living particles.
    const float g = IsUi() ? gravity : -gravity;  // canvas y grows downwards
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity.y += g * dt;
        p.position = p.position + p.velocity * dt;
    }
    // Runs before emission, so new particles are first drawn at age 0 and expired ones free their
    // places under maxParticles.
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
    if (playing_ && emitting_) {
        const float before = time_;
        time_ += dt;
        // A system that does not loop emits only during its duration.
        const float end = loop ? time_ : std::min(time_, duration);
        const float span = std::max(0.0f, end - before);
        // Carries the fraction of a particle over to the next step: a rate of 10 over 0.25 s gives
        // 2.5, so 2 are emitted and 0.5 is kept.
        emitDebt_ += rateOverTime * span;
        int n = static_cast<int>(emitDebt_);
        emitDebt_ -= n;
        Emit(n);
        if (!bursts.empty()) {
            // nextBurst_ indexes this sorted order, so the bursts may be listed in any order.
            std::vector<Burst> sorted = bursts;
            std::stable_sort(sorted.begin(), sorted.end(), [](auto& a, auto& b) { return a.time < b.time; });
            while (nextBurst_ < sorted.size() && sorted[nextBurst_].time <= end) Emit(sorted[nextBurst_++].count);
            if (loop && time_ >= duration && duration > 0) {
                // Start the next cycle of a looping system.
                time_ = std::fmod(time_, duration);
                nextBurst_ = 0;
            }
        } else if (loop && duration > 0 && time_ >= duration) {
            time_ = std::fmod(time_, duration);
        }
        if (!loop && time_ >= duration) emitting_ = false;
    }
    // Also reached after Stop, so the stop action waits until the last particle has faded.
    if (playing_ && !emitting_ && particles_.empty()) {
        playing_ = false;
        switch (stopAction) {
            case StopAction::None:
                break;
            case StopAction::Disable:
                gameObject().SetActive(false);
                break;
            case StopAction::Destroy:
                GameObject::Destroy(&gameObject());
                break;
        }
    }
}

void ParticleSystem::Update() {
    const double dt = Platform::Services().clock ? Platform::Clock().DeltaTime() : 0;
    Simulate(static_cast<float>(dt));
}

Color ParticleSystem::ColorOf(const Particle& p) const {
    const float t = p.lifetime > 0 ? Mathf::Clamp01(p.age / p.lifetime) : 1;
    return {Mathf::Lerp(startColor.r, endColor.r, t), Mathf::Lerp(startColor.g, endColor.g, t),
            Mathf::Lerp(startColor.b, endColor.b, t), Mathf::Lerp(startColor.a, endColor.a, t)};
}

float ParticleSystem::SizeOf(const Particle& p) const {
    // A lifetime of 0 counts as fully aged. Halfway through life, a size of 10 with an end factor
    // of 0.5 gives 7.5.
    const float t = p.lifetime > 0 ? Mathf::Clamp01(p.age / p.lifetime) : 1;
    return p.size * Mathf::Lerp(1, endSizeFactor, t);
}

Vector2 ParticleSystem::CanvasPositionOf(const Particle& p) const {
    const Vector2 pos = worldSpace ? p.position : Origin() + p.position;
    if (IsUi()) return pos;
    const Vector3 s = Camera::Main().WorldToScreenPoint({pos.x, pos.y, 0});
    return {s.x, s.y};
}

void ParticleSystem::Describe(std::vector<std::pair<std::string, std::string>>& fields) const {
    fields.emplace_back("isPlaying", playing_ ? "true" : "false");
    fields.emplace_back("particles", std::to_string(particles_.size()));
}
