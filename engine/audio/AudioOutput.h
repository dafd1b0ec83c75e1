#pragma once
#include <string>

namespace engine {
// One sound file known to the audio system.
struct ClipFile {
    int id = -1;
    std::string name;
    std::string path;
    double length = 0;  // seconds, 0 when unknown
};

// What actually makes the sound: SDL_mixer, or a silent stand-in that keeps
// time so "is it still playing" answers as it would with sound. Volumes are
// the effective ones (mute already applied). Main thread only.
class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    virtual bool IsSilent() const = 0;
    virtual int Channels() const = 0;

    virtual bool PlayMusic(const ClipFile& clip, bool loop, double fadeInSeconds) = 0;
    virtual void StopMusic(double fadeOutSeconds) = 0;
    virtual bool MusicPlaying() const = 0;
    virtual void SetMusicVolume(float volume) = 0;

    virtual bool PlayEffect(int channel, const ClipFile& clip) = 0;
    virtual void StopEffect(int channel) = 0;
    virtual bool EffectPlaying(int channel) const = 0;
    virtual void SetEffectVolume(int channel, float volume) = 0;

    // Once per frame with the frame's duration.
    virtual void Update(double dt) = 0;
};
}  // namespace engine
