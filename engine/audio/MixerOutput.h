#pragma once
#include "engine/audio/AudioOutput.h"

#include <map>
#include <memory>

struct Mix_Chunk;
struct _Mix_Music;

namespace engine {
// Sound through SDL2_mixer: the music stream and a fixed number of effect
// channels. Whether something still plays is asked from the mixer on the main
// thread; no mixer callback is installed, because the mixer must not be called
// from its own (audio-thread) callbacks.
class MixerOutput final : public AudioOutput {
public:
    // Opens the audio device; nullptr (and the reason in *error) when there is none.
    static std::unique_ptr<MixerOutput> Open(int channels, std::string* error);
    ~MixerOutput() override;
    MixerOutput(const MixerOutput&) = delete;
    MixerOutput& operator=(const MixerOutput&) = delete;

    bool IsSilent() const override { return false; }
    int Channels() const override { return channels_; }
    bool PlayMusic(const ClipFile& clip, bool loop, double fadeInSeconds) override;
    void StopMusic(double fadeOutSeconds) override;
    bool MusicPlaying() const override;
    void SetMusicVolume(float volume) override;
    bool PlayEffect(int channel, const ClipFile& clip) override;
    void StopEffect(int channel) override;
    bool EffectPlaying(int channel) const override;
    void SetEffectVolume(int channel, float volume) override;
    void Update(double) override {}

private:
    explicit MixerOutput(int channels) : channels_(channels) {}
    Mix_Chunk* Chunk(const ClipFile& clip);
    _Mix_Music* Music(const ClipFile& clip);

    int channels_;
    std::map<int, Mix_Chunk*> chunks_;
    std::map<int, _Mix_Music*> music_;
    std::map<int, bool> failed_;  // clips that would not load (logged once)
};
}  // namespace engine
