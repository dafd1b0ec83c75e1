#pragma once
// Plays the background music and the sound effects of every screen. One
// manager lives for the whole process (the first one placed in a scene; a
// later copy removes just its component). It loads every clip of "Audio/SE"
// and "Audio/BGM" on creation, plays one looping music track and up to 16
// effects at once, and mixes all sources after every frame from the shared
// volume setting and each sound's own fade factor.
#include "core/SceneSingleton.h"
#include "platform/Audio.h"
#include "presentation/SoundVolume.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class SoundManager : public SceneSingleton<SoundManager, SingletonRule::KeepFirstComponent> {
public:
    // The caller's grip on the music or on one effect channel. The manager owns
    // its handles for its whole life: a handle stays valid and, for an effect,
    // later belongs to whatever effect next takes its channel.
    class Handle {
    public:
        explicit Handle(SoundManager& owner) : owner_(owner) {}
        Handle(const Handle&) = delete;
        Handle& operator=(const Handle&) = delete;

        float volume = 1.0f;     // fade factor 0..1
        float fadeSpeed = 1.0f;  // change of volume per second while fading
        int64_t frame = 0;       // the manager's frame counter when the sound started

        // Raise volume to 1 (lower it first: from 1 the fade ends at once).
        void FadeIn();
        // Lower volume to 0.
        void FadeOut();
        // 1, 1, 0. A fade still running on this handle is stopped, so a fade-out
        // of the previous sound never silences the next one.
        void ResetParams();

    private:
        friend class SoundManager;
        void StopFade();
        SoundManager& owner_;
        RoutineHandle fade_;
    };

    static constexpr int cNumChannel = 16;

    SoundVolume& Volume() { return volume; }
    void SetVolume(const SoundVolume& v) { volume = v; }

    // Returns the music handle, or nullptr for an unknown clip. The track that
    // is already on the source is left playing (and its fade factor as it is).
    Handle* PlayBgm(const std::string& name);
    Handle* PlayBgm(int index);
    // Stops the music and empties the source (the next PlayBgm starts from the beginning).
    void StopBgm();
    bool IsBgmPlaying() const;
    // The name of the music track on the source ("" when none).
    std::string BgmName() const;

    // Returns the channel's handle, or nullptr for an unknown clip or when all
    // channels are busy (the effect is dropped). The same clip asked for twice
    // in one frame plays once and both callers get its handle.
    Handle* PlaySe(const std::string& name);
    Handle* PlaySe(int index);
    // Stops and empties every effect channel.
    void StopSe();

    // Clip indices by name; -1 (and an error) when no clip has that name.
    int GetSeIndex(const std::string& name) const;
    int GetBgmIndex(const std::string& name) const;

    // Read-only views for the options popup, tests and the automation dump.
    const std::vector<AudioClip>& SeClips() const { return seClips; }
    const std::vector<AudioClip>& BgmClips() const { return bgmClips; }
    Handle& BgmHandle() { return *bgmHandle; }
    Handle& SeHandle(int channel) { return *seHandles.at(static_cast<size_t>(channel)); }
    int Channels() const { return static_cast<int>(seHandles.size()); }
    int64_t FrameCounter() const { return frameCounter; }

    // Mixing runs after all updates, button presses and routines of a frame, so
    // every caller within one frame sees the same frame counter and what they
    // set is heard from the next frame on.
    void LateUpdate() override;
    void Describe(std::vector<std::pair<std::string, std::string>>& fields) const override;

protected:
    void OnSingletonAwake() override;

private:
    // The saved volumes of the player record reach the mixer once the record has
    // been read, so a player who turned the music off is not greeted by it at
    // the next launch; from then on only the options popup changes them.
    void ApplySavedVolumeOnce();

    SoundVolume volume;
    std::vector<AudioClip> seClips;
    std::vector<AudioClip> bgmClips;
    std::map<std::string, int> seIndexes;
    std::map<std::string, int> bgmIndexes;
    std::unique_ptr<Handle> bgmHandle;
    std::vector<std::unique_ptr<Handle>> seHandles;  // by channel 0..15
    int64_t frameCounter = 0;
    bool savedVolumeApplied_ = false;
    IAudio* audio_ = nullptr;
};
