#pragma once
// A simple emitter: particles leave the object's position at rateOverTime per
// second plus bursts, fly at startSpeed within a cone of spreadAngle around
// the object's up direction, fall with gravity, and fade and shrink toward
// their end colour and size over their lifetime. On a world object the units
// are world units; on a UI object (with a rect) they are canvas pixels and the
// system is drawn with its canvas. Without a sprite each particle is a soft
// round dot. A system that does not loop stops emitting after duration and
// stops playing once its last particle is gone (then stopAction applies).
// Random spreads come from the system's own seeded source, never from the
// game's random numbers.
#include "platform/Component.h"
#include "platform/Sprite.h"

#include <cstdint>
#include <vector>

class ParticleSystem : public Component {
public:
    enum class StopAction { None, Disable, Destroy };
    struct Burst {
        float time = 0;  // seconds after Play
        int count = 10;
    };

    float duration = 1;
    bool loop = false;
    bool playOnAwake = true;
    float startLifetime = 1;
    float lifetimeRandom = 0.3f;  // +- fraction
    float startSpeed = 2;
    float speedRandom = 0.3f;
    float startSize = 0.2f;
    float sizeRandom = 0.3f;
    float endSizeFactor = 0.3f;  // size at the end of life, times the start size
    Color startColor = Color::White();
    Color endColor{1, 1, 1, 0};
    float gravity = 0;        // units per second^2 downwards (negative rises)
    float spreadAngle = 360;  // degrees of the emission cone around up
    float shapeRadius = 0;    // particles start within this circle
    float rateOverTime = 10;
    std::vector<Burst> bursts;
    int maxParticles = 200;
    bool worldSpace = true;  // particles stay where they were born when the object moves
    Sprite sprite;
    int sortingOrder = 0;  // world systems, as SpriteRenderer
    StopAction stopAction = StopAction::None;
    uint32_t seed = 0;  // 0: a different seed per system

    void Play();
    // Stops emitting; the living particles finish unless clear.
    void Stop(bool clear = false);
    void Clear();
    // Emits count particles now.
    void Emit(int count);
    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return playing_ && emitting_; }
    bool isStopped() const { return !playing_; }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    float time() const { return time_; }

    // Advances the simulation (the engine calls it once a frame; tests may call it).
    void Simulate(float seconds);

    struct Particle {
        Vector2 position;  // world units, or canvas pixels (y down) on UI objects
        Vector2 velocity;
        float age = 0;
        float lifetime = 1;
        float size = 1;
        float rotation = 0;
    };
    const std::vector<Particle>& Particles() const { return particles_; }
    bool IsUi() const { return transform().isRect; }
    // A particle's colour and size now.
    Color ColorOf(const Particle& p) const;
    float SizeOf(const Particle& p) const;
    // Where a particle is drawn: canvas pixels, y down.
    Vector2 CanvasPositionOf(const Particle& p) const;

    void Awake() override;
    void Update() override;
    void Describe(std::vector<std::pair<std::string, std::string>>& fields) const override;

private:
    void Spawn();
    float Rand01();
    Vector2 Origin() const;
    std::vector<Particle> particles_;
    bool playing_ = false;
    bool emitting_ = false;
    float time_ = 0;
    float emitDebt_ = 0;
    size_t nextBurst_ = 0;
    uint32_t rng_ = 1;
};
