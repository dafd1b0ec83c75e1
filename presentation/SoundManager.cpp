/*
 * Starting a sound picks a source and resets its Handle; loudness is worked out once per frame in
 * LateUpdate as the shared volume times the handle's fade factor. Fades are coroutines run by the
 * manager that change just that factor. The frame counter stamps each start, which lets PlaySe
 * merge repeats. Without an audio output the play calls return nullptr and mixing is skipped.
 */
#include "presentation/SoundManager.h"

#include "core/GameManager.h"
#include "core/PlayerDataService.h"
#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/Platform.h"

#include <algorithm>

namespace {
// Moves the handle's fade factor towards target by fadeSpeed per second: one
// step now, then one per frame, and lands exactly on the target.
Routine Fade(SoundManager::Handle& handle, float target) {
    const bool up = target > 0.5f;
    // fadeSpeed is read anew each frame and has to be above 0 for the loop to end. The last step
    // may overshoot: at speed 2 and a 0.1 s frame, 0.1 becomes -0.1. LateUpdate clamps that for
    // one frame, then the line after the loop sets the exact target.
    while (up ? handle.volume < 1.0f : handle.volume > 0.0f) {
        const float step = handle.fadeSpeed * static_cast<float>(Platform::Clock().DeltaTime());
        handle.volume += up ? step : -step;
        co_await NextFrame();
    }
    handle.volume = target;
}
}  // namespace

// ---- Handle ----

void SoundManager::Handle::StopFade() {
    if (fade_) owner_.StopCoroutine(fade_);
    fade_ = {};
}

void SoundManager::Handle::FadeIn() {
    // The old fade has to stop first, or two routines would push the same volume in opposite
    // directions.
    StopFade();
    fade_ = owner_.StartCoroutine(Fade(*this, 1.0f));
}

void SoundManager::Handle::FadeOut() {
    StopFade();
    fade_ = owner_.StartCoroutine(Fade(*this, 0.0f));
}

void SoundManager::Handle::ResetParams() {
    StopFade();
    volume = 1.0f;
    fadeSpeed = 1.0f;
    frame = 0;
}

// ---- creation ----

void SoundManager::OnSingletonAwake() {
    audio_ = Platform::Services().audio;
    if (!audio_) Log::Error("[SoundManager] Error: no audio output; music and effects stay silent");

    bgmHandle = std::make_unique<Handle>(*this);
    // One handle per usable channel: an output with 8 channels gives 8 handles, so loops over
    // seHandles stay within what it offers. Without an output all 16 are still made, and SeHandle
    // keeps working.
    const int channels = audio_ ? std::min(cNumChannel, audio_->EffectChannels()) : cNumChannel;
    if (audio_ && channels < cNumChannel)
        Log::Warning("[SoundManager] only " + std::to_string(channels) + " effect channels available");
    seHandles.clear();
    for (int i = 0; i < channels; ++i) seHandles.push_back(std::make_unique<Handle>(*this));

    if (audio_) {
        seClips = audio_->LoadClips("Audio/SE");
        bgmClips = audio_->LoadClips("Audio/BGM");
    }
    // A later clip of the same name wins.
    for (size_t i = 0; i < seClips.size(); ++i) seIndexes[seClips[i].name] = static_cast<int>(i);
    for (size_t i = 0; i < bgmClips.size(); ++i) bgmIndexes[bgmClips[i].name] = static_cast<int>(i);
    Log::Info("サウンドを読み込みました: SE " + std::to_string(seClips.size()) + ", BGM " +
              std::to_string(bgmClips.size()));
}

// ---- mixing ----

void SoundManager::ApplySavedVolumeOnce() {
    // The flag stays unset on these early returns, so LateUpdate tries again next frame. Once it
    // is set, later changes to the volume are not overwritten.
    if (savedVolumeApplied_ || !GameManager::Exists()) return;
    const auto& main = SVC::PlayerData().Main;
    if (!main.IsInited) return;
    savedVolumeApplied_ = true;
    volume.bgm = Mathf::Clamp01(main.BGMVolume);
    volume.se = Mathf::Clamp01(main.SEVolume);
}

void SoundManager::LateUpdate() {
    ApplySavedVolumeOnce();
    if (audio_) {
        audio_->SetMusicMute(volume.mute);
        // A music setting of 0.5 with a fade factor of 0.4 plays at 0.2.
        audio_->SetMusicVolume(Mathf::Clamp01(volume.bgm * bgmHandle->volume));
        for (size_t i = 0; i < seHandles.size(); ++i) {
            const int ch = static_cast<int>(i);
            audio_->SetEffectMute(ch, volume.mute);
            audio_->SetEffectVolume(ch, Mathf::Clamp01(volume.se * seHandles[i]->volume));
        }
    }
    // Advanced last, so starts made earlier in this frame share one number.
    ++frameCounter;
}

// ---- music ----

int SoundManager::GetBgmIndex(const std::string& name) const {
    auto it = bgmIndexes.find(name);
    if (it != bgmIndexes.end()) return it->second;
    Log::Error("[PlayBgm] Error: no music clip named \"" + name + "\"");
    return -1;
}

// An unknown name becomes -1, which the index overload answers with nullptr.
SoundManager::Handle* SoundManager::PlayBgm(const std::string& name) { return PlayBgm(GetBgmIndex(name)); }

SoundManager::Handle* SoundManager::PlayBgm(int index) {
    if (!audio_ || index < 0 || index >= static_cast<int>(bgmClips.size())) return nullptr;
    const AudioClip& clip = bgmClips[static_cast<size_t>(index)];
    // A track faded out to 0 is still on the source, so asking for it again does not make it
    // audible: call FadeIn on the returned handle, or StopBgm beforehand.
    if (audio_->MusicClip() == clip) return bgmHandle.get();
    audio_->StopMusic();
    audio_->PlayMusic(clip, true);
    // Also ends a fade left from the previous track. To fade the new one in, set volume to 0 on
    // the returned handle, then call FadeIn.
    bgmHandle->ResetParams();
    bgmHandle->frame = frameCounter;
    return bgmHandle.get();
}

void SoundManager::StopBgm() {
    if (audio_) audio_->StopMusic();
}

bool SoundManager::IsBgmPlaying() const { return audio_ && audio_->IsMusicPlaying(); }

std::string SoundManager::BgmName() const {
    if (!audio_) return "";
    const AudioClip clip = audio_->MusicClip();
    for (const AudioClip& c : bgmClips)
        if (c == clip) return c.name;
    return "";
}

// ---- effects ----

int SoundManager::GetSeIndex(const std::string& name) const {
    auto it = seIndexes.find(name);
    if (it != seIndexes.end()) return it->second;
    Log::Error("[PlaySe] Error: no effect clip named \"" + name + "\"");
    return -1;
}

SoundManager::Handle* SoundManager::PlaySe(const std::string& name) { return PlaySe(GetSeIndex(name)); }

SoundManager::Handle* SoundManager::PlaySe(int index) {
    if (!audio_ || index < 0 || index >= static_cast<int>(seClips.size())) return nullptr;
    const AudioClip& clip = seClips[static_cast<size_t>(index)];
    // The search below needs both of its tests: a channel can still carry this clip from an
    // earlier frame, and that older sound must not swallow the new one.
    const int channels = static_cast<int>(seHandles.size());
    // Already started in this frame: one sound, one channel.
    for (int ch = 0; ch < channels; ++ch)
        if (audio_->EffectClip(ch) == clip && seHandles[static_cast<size_t>(ch)]->frame == frameCounter)
            return seHandles[static_cast<size_t>(ch)].get();
    for (int ch = 0; ch < channels; ++ch) {
        if (audio_->IsEffectPlaying(ch)) continue;
        Handle& handle = *seHandles[static_cast<size_t>(ch)];
        handle.ResetParams();
        audio_->PlayEffect(ch, clip);
        // Stamped after ResetParams, which sets it to 0; in the other order a repeat in this frame
        // could be missed.
        handle.frame = frameCounter;
        return &handle;
    }
    return nullptr;  // every channel busy: the effect is dropped
}

void SoundManager::StopSe() {
    if (!audio_) return;
    // Handles are not reset here: a running fade goes on until it ends or the channel's next
    // effect resets it.
    for (size_t i = 0; i < seHandles.size(); ++i) audio_->StopEffect(static_cast<int>(i));
}

void SoundManager::Describe(std::vector<std::pair<std::string, std::string>>& fields) const {
    if (!audio_) return;
    const AudioClip music = audio_->MusicClip();
    fields.emplace_back("bgm", music.IsValid() && audio_->IsMusicPlaying() ? music.name : "");
    fields.emplace_back("mute", volume.mute ? "true" : "false");
}
