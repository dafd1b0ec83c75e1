/*
 * Keeps a table of the sound files found under the asset root and plays them through one output,
 * as a single music track and a fixed set of effect channels. LoadClips fills the table and hands
 * out clips whose id is an index into it; the play calls turn that id back into a file. Volumes,
 * mutes and the suspended state are stored here, and each change sends the resulting effective
 * volume to the output. Clips must therefore be loaded before they can be played.
 */
#include "engine/audio/AudioSystem.h"

#include "engine/AssetPath.h"
#include "engine/audio/MixerOutput.h"
#include "engine/audio/NullOutput.h"
#include "engine/audio/SoundFileHeader.h"
#include "platform/Log.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace engine {
namespace {
bool IsAudioFile(const fs::path& p) {
    std::string ext = p.extension().string();
    // The lambda takes unsigned char because tolower is undefined for negative values, which a
    // plain char may hold.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext == ".wav" || ext == ".ogg" || ext == ".mp3" || ext == ".flac";
}

bool DummyDriver() {
    const char* d = std::getenv("SDL_AUDIODRIVER");
    return d && std::string(d) == "dummy";
}

// Never returns null: without a usable device the game runs on with a NullOutput of the same
// channel count.
std::unique_ptr<AudioOutput> OpenOutput(bool silent, int channels) {
    if (silent) return std::make_unique<NullOutput>(channels);
    if (DummyDriver()) {
        Log::Info("Audio driver is dummy: sound is off");
        return std::make_unique<NullOutput>(channels);
    }
    std::string why;
    if (auto mixer = MixerOutput::Open(channels, &why)) return mixer;
    Log::Warning("No audio device (" + why + "): sound is off");
    return std::make_unique<NullOutput>(channels);
}

float Volume01(float v) { return v >= 0 ? (v <= 1 ? v : 1.0f) : 0.0f; }  // NaN becomes 0

uint32_t Le32(const unsigned char* p) {
    // The top byte is widened before the shift, as 128 << 24 does not fit a signed int. Bytes 44
    // AC 00 00 (hex) give 68 + 172 * 256 = 44100.
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
}  // namespace

AudioSystem::AudioSystem(const Options& options)
    : AudioSystem(options.assetRoot, OpenOutput(options.silent, kEffectChannels)) {}

AudioSystem::AudioSystem(std::string assetRoot, std::unique_ptr<AudioOutput> output)
    : root_(std::move(assetRoot)), output_(std::move(output)) {
    // The other methods use output_ without a null check, so a missing one is replaced before the
    // first volume is sent.
    if (!output_) output_ = std::make_unique<NullOutput>(kEffectChannels);
    ApplyMusicVolume();
    for (int i = 0; i < kEffectChannels; ++i) ApplyEffectVolume(i);
}

AudioSystem::~AudioSystem() = default;

// Walks the RIFF chunks and divides the size of "data" by the byte rate from "fmt ": 352800 bytes
// at 176400 per second are 2 seconds. The result is 0 when the file is unreadable, is not a WAVE
// or has no "data" chunk.
double AudioSystem::WavLength(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    unsigned char h[12];
    if (!in.read(reinterpret_cast<char*>(h), 12)) return 0;
    if (std::string(reinterpret_cast<char*>(h), 4) != "RIFF" ||
        std::string(reinterpret_cast<char*>(h) + 8, 4) != "WAVE")
        return 0;
    uint32_t byteRate = 0;
    unsigned char c[8];
    while (in.read(reinterpret_cast<char*>(c), 8)) {
        std::string id(reinterpret_cast<char*>(c), 4);
        uint32_t size = Le32(c + 4);
        if (id == "fmt ") {
            unsigned char f[16];
            if (size < 16 || !in.read(reinterpret_cast<char*>(f), 16)) return 0;
            byteRate = Le32(f + 8);
            // Skips what is left of the chunk. RIFF pads chunks to an even length without counting
            // the pad byte, so a size of 17 skips 1 + 1 bytes.
            in.seekg(size - 16 + (size & 1), std::ios::cur);
        } else if (id == "data") {
            // A "data" chunk that comes before "fmt " leaves the byte rate at 0 and the length
            // unknown.
            return byteRate ? static_cast<double>(size) / byteRate : 0;
        } else {
            in.seekg(size + (size & 1), std::ios::cur);
        }
    }
    return 0;
}

std::vector<AudioClip> AudioSystem::LoadClips(const std::string& folder) {
    std::vector<AudioClip> out;
    std::string rel = folder;
    while (!rel.empty() && rel.back() == '/') rel.pop_back();
    if (!AssetPath::IsSafeRelative(rel)) {
        Log::Error("Not a resource folder: \"" + folder + "\"");
        return out;
    }
    // "Audio/SE" lives in <root>/audio/SE; the folder as written is tried first.
    std::string lowered = rel;
    size_t slash = lowered.find('/');
    std::transform(lowered.begin(), slash == std::string::npos ? lowered.end() : lowered.begin() + slash,
                   lowered.begin(), [](unsigned char ch) { return std::tolower(ch); });
    fs::path dir;
    std::error_code ec;
    for (const std::string& candidate : {rel, lowered}) {
        fs::path p = AssetPath::Join(root_, candidate);
        // The error_code overload makes a missing folder answer false instead of throwing.
        if (fs::is_directory(p, ec)) {
            dir = p;
            break;
        }
    }
    if (dir.empty()) {
        Log::Warning("No sounds in the resource folder \"" + folder + "\"");
        return out;
    }
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(dir, ec))
        if (entry.is_regular_file(ec) && IsAudioFile(entry.path())) files.push_back(entry.path());
    // Directory order is unspecified; sorting makes the returned clips and newly given ids follow
    // the path order.
    std::sort(files.begin(), files.end());
    for (const fs::path& f : files) {
        std::string path = f.string();
        // A path loaded before keeps its id and its header is not read again, so loading a folder
        // twice gives the same ids.
        auto it = byPath_.find(path);
        int id;
        if (it != byPath_.end()) {
            id = it->second;
        } else {
            // A damaged or nonsensical file never reaches the mixer.
            const SoundFileHeader header = SoundFileHeader::Read(path);
            if (!header.ok) {
                Log::Error("The sound " + path + " is refused: " + header.reason);
                // A refused file gets no id and no entry in byPath_, so the next load of the
                // folder checks and logs it again.
                continue;
            }
            // The id is the index the clip is about to take in clips_, so entries must not be
            // removed or reordered.
            id = static_cast<int>(clips_.size());
            ClipFile clip{id, f.stem().string(), path, header.seconds};
            clips_.push_back(clip);
            byPath_[path] = id;
        }
        out.push_back(ToClip(id));
    }
    return out;
}

AudioClip AudioSystem::ToClip(int id) const {
    // An id of -1, used for "no clip", ends here and gives a default AudioClip.
    if (id < 0 || id >= static_cast<int>(clips_.size())) return {};
    const ClipFile& f = clips_[static_cast<size_t>(id)];
    return {f.name, f.id, f.length};
}

// Only the id is looked up; the clip's name serves just for the callers' log messages. The pointer
// leads into clips_, so use it at once rather than keep it.
const ClipFile* AudioSystem::File(const AudioClip& clip) const {
    if (clip.id < 0 || clip.id >= static_cast<int>(clips_.size())) return nullptr;
    return &clips_[static_cast<size_t>(clip.id)];
}

// Muting leaves musicVolume_ alone: a volume of 0.6 is sent as 0 while muted and as 0.6 again
// afterwards.
void AudioSystem::ApplyMusicVolume() { output_->SetMusicVolume(musicMute_ || suspended_ ? 0.0f : musicVolume_); }

// Does not check ch; callers must pass a valid channel.
void AudioSystem::ApplyEffectVolume(int ch) {
    const Channel& c = channels_[ch];
    output_->SetEffectVolume(ch, c.mute || suspended_ ? 0.0f : c.volume);
}

// Only silences the output: nothing is stopped, and the separate mute flags survive, so a muted
// channel stays muted on resuming.
void AudioSystem::SetSuspended(bool suspended) {
    suspended_ = suspended;
    ApplyMusicVolume();
    for (int i = 0; i < kEffectChannels; ++i) ApplyEffectVolume(i);
}

void AudioSystem::PlayMusic(const AudioClip& clip, bool loop, float fadeInSeconds) {
    // The lookup comes first so that a bad clip leaves the current music playing.
    const ClipFile* f = File(clip);
    if (!f) {
        Log::Error("PlayMusic: not a loaded clip (\"" + clip.name + "\")");
        return;
    }
    output_->StopMusic(0);
    musicClip_ = f->id;
    // The volume is set before playback starts, so muted or suspended music does not sound at its
    // beginning.
    ApplyMusicVolume();
    output_->PlayMusic(*f, loop, fadeInSeconds);
}

void AudioSystem::StopMusic(float fadeOutSeconds) {
    output_->StopMusic(fadeOutSeconds);
    // The clip is forgotten at once, even when a fade-out was asked for.
    musicClip_ = -1;
}

bool AudioSystem::IsMusicPlaying() const { return output_->MusicPlaying(); }

AudioClip AudioSystem::MusicClip() const { return ToClip(musicClip_); }

void AudioSystem::SetMusicVolume(float volume) {
    musicVolume_ = Volume01(volume);
    ApplyMusicVolume();
}

void AudioSystem::SetMusicMute(bool mute) {
    musicMute_ = mute;
    ApplyMusicVolume();
}

void AudioSystem::PlayEffect(int channel, const AudioClip& clip) {
    // The channel is checked before it indexes channels_.
    if (!ValidChannel(channel)) {
        Log::Error("PlayEffect: no channel " + std::to_string(channel));
        return;
    }
    const ClipFile* f = File(clip);
    if (!f) {
        Log::Error("PlayEffect: not a loaded clip (\"" + clip.name + "\")");
        return;
    }
    channels_[channel].clip = f->id;
    ApplyEffectVolume(channel);
    output_->PlayEffect(channel, *f);
}

void AudioSystem::StopEffect(int channel) {
    if (!ValidChannel(channel)) return;
    output_->StopEffect(channel);
    channels_[channel].clip = -1;
}

bool AudioSystem::IsEffectPlaying(int channel) const {
    return ValidChannel(channel) && output_->EffectPlaying(channel);
}

AudioClip AudioSystem::EffectClip(int channel) const {
    return ValidChannel(channel) ? ToClip(channels_[channel].clip) : AudioClip{};
}

void AudioSystem::SetEffectVolume(int channel, float volume) {
    if (!ValidChannel(channel)) return;
    // The volume is stored even while the channel is muted and is heard once it is unmuted.
    channels_[channel].volume = Volume01(volume);
    ApplyEffectVolume(channel);
}

float AudioSystem::EffectVolume(int channel) const { return ValidChannel(channel) ? channels_[channel].volume : 0.0f; }

void AudioSystem::SetEffectMute(int channel, bool mute) {
    if (!ValidChannel(channel)) return;
    channels_[channel].mute = mute;
    ApplyEffectVolume(channel);
}

bool AudioSystem::EffectMuted(int channel) const { return ValidChannel(channel) && channels_[channel].mute; }
}  // namespace engine
