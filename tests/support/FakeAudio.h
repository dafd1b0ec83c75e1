#pragma once
// An audio output for tests: clips are named by the test per folder, a sound
// plays until the test ends it (FinishEffect / FinishMusic) or the game stops
// it, and every start is counted, so a test sees restarts and channel use.
#include "platform/Audio.h"
#include "platform/Platform.h"

#include <array>
#include <map>
#include <string>
#include <vector>

class FakeAudio final : public IAudio {
public:
    static constexpr int kChannels = 16;

    // Makes this the platform's audio (until the platform is reset).
    void Install() { Platform::Services().audio = this; }

    // Clips of a folder, in the order given; ids are unique over all folders.
    void AddClips(const std::string& folder, const std::vector<std::string>& names) {
        for (auto& n : names) folders_[folder].push_back(AudioClip{n, nextId_++, 1.0});
    }

    // The sound reached its end (a non-looping music track, or an effect).
    void FinishEffect(int channel) { channels_.at(channel).playing = false; }
    void FinishMusic() { musicPlaying_ = false; }

    int musicStarts = 0;
    int effectStarts = 0;
    std::vector<std::string> loadedFolders;

    std::vector<AudioClip> LoadClips(const std::string& folder) override {
        loadedFolders.push_back(folder);
        auto it = folders_.find(folder);
        return it == folders_.end() ? std::vector<AudioClip>{} : it->second;
    }
    void PlayMusic(const AudioClip& clip, bool loop, float) override {
        music_ = clip;
        musicLoops = loop;
        musicPlaying_ = clip.IsValid();
        ++musicStarts;
    }
    void StopMusic(float) override {
        music_ = AudioClip{};
        musicPlaying_ = false;
    }
    bool IsMusicPlaying() const override { return musicPlaying_; }
    AudioClip MusicClip() const override { return music_; }
    void SetMusicVolume(float v) override { musicVolume_ = v; }
    float MusicVolume() const override { return musicVolume_; }
    void SetMusicMute(bool m) override { musicMute_ = m; }
    bool MusicMuted() const override { return musicMute_; }

    int EffectChannels() const override { return kChannels; }
    void PlayEffect(int channel, const AudioClip& clip) override {
        auto& c = channels_.at(channel);
        c.clip = clip;
        c.playing = clip.IsValid();
        ++effectStarts;
    }
    void StopEffect(int channel) override {
        auto& c = channels_.at(channel);
        c.clip = AudioClip{};
        c.playing = false;
    }
    bool IsEffectPlaying(int channel) const override { return channels_.at(channel).playing; }
    AudioClip EffectClip(int channel) const override { return channels_.at(channel).clip; }
    void SetEffectVolume(int channel, float v) override { channels_.at(channel).volume = v; }
    float EffectVolume(int channel) const override { return channels_.at(channel).volume; }
    void SetEffectMute(int channel, bool m) override { channels_.at(channel).mute = m; }
    bool EffectMuted(int channel) const override { return channels_.at(channel).mute; }

    // Channels that currently play clip name.
    int ChannelsPlaying(const std::string& name) const {
        int n = 0;
        for (auto& c : channels_) n += c.playing && c.clip.name == name;
        return n;
    }
    int BusyChannels() const {
        int n = 0;
        for (auto& c : channels_) n += c.playing;
        return n;
    }

    bool musicLoops = false;

private:
    struct Channel {
        AudioClip clip;
        bool playing = false;
        float volume = 1;
        bool mute = false;
    };
    std::map<std::string, std::vector<AudioClip>> folders_;
    int nextId_ = 0;
    AudioClip music_;
    bool musicPlaying_ = false;
    float musicVolume_ = 1;
    bool musicMute_ = false;
    std::array<Channel, kChannels> channels_{};
};
