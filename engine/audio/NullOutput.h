#pragma once
#include "engine/audio/AudioOutput.h"

#include <vector>

namespace engine {
// Silent output for machines without sound and for tests: a clip "plays" for
// its length in frame time (a clip of unknown length for one second), looping
// music plays until stopped, and a fade-out ends the music when it is over.
class NullOutput final : public AudioOutput {
public:
    explicit NullOutput(int channels);
    bool IsSilent() const override { return true; }
    int Channels() const override { return static_cast<int>(effects_.size()); }
    bool PlayMusic(const ClipFile& clip, bool loop, double fadeInSeconds) override;
    void StopMusic(double fadeOutSeconds) override;
    bool MusicPlaying() const override { return musicPlaying_; }
    void SetMusicVolume(float) override {}
    bool PlayEffect(int channel, const ClipFile& clip) override;
    void StopEffect(int channel) override;
    bool EffectPlaying(int channel) const override;
    void SetEffectVolume(int, float) override {}
    void Update(double dt) override;

    static constexpr double kUnknownLength = 1.0;

private:
    bool musicPlaying_ = false;
    bool musicLoops_ = false;
    double musicLeft_ = 0;         // until a one-shot ends
    double musicFadeLeft_ = -1;    // until a fade-out ends (-1: none)
    std::vector<double> effects_;  // seconds left per channel
};
}  // namespace engine
