#pragma once
// Sound output: one music source and a fixed set of effect channels. Clips are
// found by resource folder ("Audio/SE", "Audio/BGM") and named by their file
// name without extension. Main thread only. When the machine has no audio
// device (headless runs, tests) the same bookkeeping runs silently: what plays
// where, volumes and mute flags read back exactly as with sound.
#include <string>
#include <vector>

struct AudioClip {
    std::string name;
    int id = -1;        // -1: no clip
    double length = 0;  // seconds (0 when unknown)
    bool IsValid() const { return id >= 0; }
    bool operator==(const AudioClip& o) const { return id == o.id; }
};

class IAudio {
public:
    virtual ~IAudio() = default;

    // Every clip in a resource folder, ordered by file name. An unknown folder
    // gives an empty list (and a warning in the log).
    virtual std::vector<AudioClip> LoadClips(const std::string& folder) = 0;

    // Music: one source. Playing replaces what the source held and starts from
    // the beginning; a fade-in raises the source from silence over the given time.
    virtual void PlayMusic(const AudioClip& clip, bool loop = true, float fadeInSeconds = 0) = 0;
    // Stops the music (after fading it out over the given time) and empties the source.
    virtual void StopMusic(float fadeOutSeconds = 0) = 0;
    virtual bool IsMusicPlaying() const = 0;
    // The clip on the music source (invalid when empty).
    virtual AudioClip MusicClip() const = 0;
    virtual void SetMusicVolume(float volume) = 0;  // 0..1
    virtual float MusicVolume() const = 0;
    virtual void SetMusicMute(bool mute) = 0;
    virtual bool MusicMuted() const = 0;

    // Effects: channels 0 .. EffectChannels()-1, each plays one clip once.
    virtual int EffectChannels() const = 0;
    // Starts clip on channel from the beginning (replacing what played there).
    virtual void PlayEffect(int channel, const AudioClip& clip) = 0;
    // Stops the channel and empties it.
    virtual void StopEffect(int channel) = 0;
    virtual bool IsEffectPlaying(int channel) const = 0;
    // The clip the channel holds (it keeps it after playing to the end; invalid when empty).
    virtual AudioClip EffectClip(int channel) const = 0;
    virtual void SetEffectVolume(int channel, float volume) = 0;  // 0..1
    virtual float EffectVolume(int channel) const = 0;
    virtual void SetEffectMute(int channel, bool mute) = 0;
    virtual bool EffectMuted(int channel) const = 0;
};
