#pragma once
#include "engine/audio/AudioOutput.h"
#include "platform/Audio.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {
// The game's audio: clips by resource folder under the asset root ("Audio/SE"
// is <root>/audio/SE), one music source and 16 effect channels, with the
// bookkeeping (which clip each source holds, volumes, mute flags) kept here,
// so the silent output answers exactly like the mixer. Main thread only.
class AudioSystem final : public IAudio {
public:
    static constexpr int kEffectChannels = 16;

    struct Options {
        std::string assetRoot;
        bool silent = false;  // headless runs and tests: never open a device
    };
    // Opens the mixer unless silent is asked for, the audio driver is "dummy",
    // or no device opens (then logs why and stays silent).
    explicit AudioSystem(const Options& options);
    // With a given output (tests).
    AudioSystem(std::string assetRoot, std::unique_ptr<AudioOutput> output);
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    bool IsSilent() const { return output_->IsSilent(); }
    // Silences every source while the window is minimised, whatever the game's
    // own volumes and mute flags say; they apply again when resumed.
    void SetSuspended(bool suspended);
    bool IsSuspended() const { return suspended_; }
    // Once per frame with the frame's duration (the silent output keeps time by it).
    void Update(double dt) { output_->Update(dt); }

    // IAudio
    std::vector<AudioClip> LoadClips(const std::string& folder) override;
    void PlayMusic(const AudioClip& clip, bool loop = true, float fadeInSeconds = 0) override;
    void StopMusic(float fadeOutSeconds = 0) override;
    bool IsMusicPlaying() const override;
    AudioClip MusicClip() const override;
    void SetMusicVolume(float volume) override;
    float MusicVolume() const override { return musicVolume_; }
    void SetMusicMute(bool mute) override;
    bool MusicMuted() const override { return musicMute_; }
    int EffectChannels() const override { return kEffectChannels; }
    void PlayEffect(int channel, const AudioClip& clip) override;
    void StopEffect(int channel) override;
    bool IsEffectPlaying(int channel) const override;
    AudioClip EffectClip(int channel) const override;
    void SetEffectVolume(int channel, float volume) override;
    float EffectVolume(int channel) const override;
    void SetEffectMute(int channel, bool mute) override;
    bool EffectMuted(int channel) const override;

    // Length in seconds of a WAV file from its header (0 when it is not a readable WAV).
    static double WavLength(const std::string& path);

private:
    struct Channel {
        int clip = -1;
        float volume = 1;
        bool mute = false;
    };
    AudioClip ToClip(int id) const;
    const ClipFile* File(const AudioClip& clip) const;
    bool ValidChannel(int channel) const { return channel >= 0 && channel < kEffectChannels; }
    void ApplyMusicVolume();
    void ApplyEffectVolume(int channel);

    std::string root_;
    std::unique_ptr<AudioOutput> output_;
    std::vector<ClipFile> clips_;
    std::map<std::string, int> byPath_;
    int musicClip_ = -1;
    float musicVolume_ = 1;
    bool musicMute_ = false;
    bool suspended_ = false;
    Channel channels_[kEffectChannels];
};
}  // namespace engine
