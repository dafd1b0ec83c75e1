/*
 * Plays clips through SDL2_mixer, loading a file when it is first played and keeping it by clip id
 * until the output is destroyed. Effects are loaded whole and music is streamed, so each has its
 * own cache, while a failed load of either kind goes into one shared list that stops further
 * tries. Open brings up SDL audio, then the device, then the channels; the destructor stops
 * playback and frees the clips before it closes the device.
 */
#include "engine/audio/MixerOutput.h"

#include "platform/Log.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
// Scales 0..1 to the mixer's 0..128: 0.5 gives 64, and 1.7 is clamped and gives 128.
int MixerVolume(float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }
int Millis(double seconds) { return seconds > 0 ? static_cast<int>(std::lround(seconds * 1000)) : 0; }
}  // namespace

std::unique_ptr<MixerOutput> MixerOutput::Open(int channels, std::string* error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        if (error) *error = SDL_GetError();
        return nullptr;
    }
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        if (error) *error = Mix_GetError();
        // Balances the init above, since SDL counts the users of a subsystem.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3 | MIX_INIT_FLAC);
    // The mixer starts with 8 channels; new channels start at full volume, so
    // the caller sets every channel's volume after this.
    Mix_AllocateChannels(channels);
    Mix_ReserveChannels(0);
    std::unique_ptr<MixerOutput> out(new MixerOutput(channels));
    for (int i = 0; i < channels; ++i) Mix_Volume(i, MIX_MAX_VOLUME);
    return out;
}

MixerOutput::~MixerOutput() {
    // Playback stops first, so nothing still reads the chunks and music freed next.
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    for (auto& [id, c] : chunks_) Mix_FreeChunk(c);
    for (auto& [id, m] : music_) Mix_FreeMusic(m);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* MixerOutput::Chunk(const ClipFile& clip) {
    auto it = chunks_.find(clip.id);
    if (it != chunks_.end()) return it->second;
    // A clip that failed once gives null without touching the disk again, so repeated plays do not
    // flood the log.
    if (failed_.count(clip.id)) return nullptr;
    Mix_Chunk* c = Mix_LoadWAV(clip.path.c_str());
    if (!c) {
        Log::Error("Cannot load the sound " + clip.path + ": " + Mix_GetError());
        failed_[clip.id] = true;
        return nullptr;
    }
    chunks_[clip.id] = c;
    return c;
}

_Mix_Music* MixerOutput::Music(const ClipFile& clip) {
    auto it = music_.find(clip.id);
    if (it != music_.end()) return it->second;
    if (failed_.count(clip.id)) return nullptr;
    Mix_Music* m = Mix_LoadMUS(clip.path.c_str());
    if (!m) {
        Log::Error("Cannot load the music " + clip.path + ": " + Mix_GetError());
        failed_[clip.id] = true;
        return nullptr;
    }
    music_[clip.id] = m;
    return m;
}

bool MixerOutput::PlayMusic(const ClipFile& clip, bool loop, double fadeInSeconds) {
    Mix_Music* m = Music(clip);
    if (!m) return false;
    // The new clip is loaded by now, so a failed load leaves the old music playing. Halting here
    // also ends a running fade-out, which the play calls would otherwise wait for.
    Mix_HaltMusic();
    // Music counts plays, so 1 means once; Mix_PlayChannel counts repeats, so PlayEffect passes 0
    // for once.
    int loops = loop ? -1 : 1;
    int rc = fadeInSeconds > 0 ? Mix_FadeInMusic(m, loops, Millis(fadeInSeconds)) : Mix_PlayMusic(m, loops);
    if (rc != 0) Log::Error("Cannot play the music " + clip.name + ": " + Mix_GetError());
    return rc == 0;
}

void MixerOutput::StopMusic(double fadeOutSeconds) {
    // The fade goes on after this returns, and MusicPlaying stays true until it is over.
    if (fadeOutSeconds > 0 && Mix_PlayingMusic()) {
        Mix_FadeOutMusic(Millis(fadeOutSeconds));
        return;
    }
    Mix_HaltMusic();
}

bool MixerOutput::MusicPlaying() const { return Mix_PlayingMusic() != 0; }

void MixerOutput::SetMusicVolume(float volume) { Mix_VolumeMusic(MixerVolume(volume)); }

bool MixerOutput::PlayEffect(int channel, const ClipFile& clip) {
    if (channel < 0 || channel >= channels_) return false;
    Mix_Chunk* c = Chunk(clip);
    if (!c) return false;
    // Takes the channel over: a sound still playing there is cut off.
    if (Mix_PlayChannel(channel, c, 0) < 0) {
        Log::Error("Cannot play the sound " + clip.name + ": " + Mix_GetError());
        return false;
    }
    return true;
}

void MixerOutput::StopEffect(int channel) {
    if (channel >= 0 && channel < channels_) Mix_HaltChannel(channel);
}

bool MixerOutput::EffectPlaying(int channel) const {
    return channel >= 0 && channel < channels_ && Mix_Playing(channel) != 0;
}

void MixerOutput::SetEffectVolume(int channel, float volume) {
    if (channel >= 0 && channel < channels_) Mix_Volume(channel, MixerVolume(volume));
}
}  // namespace engine
