/*
 * Stands in for a sound device by counting seconds down instead of playing anything. The play
 * calls set the time left, Update takes the frame's time off, and the queries only look at the
 * result, so no clip runs out unless Update is called.
 */
#include "engine/audio/NullOutput.h"

namespace engine {
NullOutput::NullOutput(int channels) : effects_(static_cast<size_t>(channels > 0 ? channels : 0), 0.0) {}

bool NullOutput::PlayMusic(const ClipFile& clip, bool loop, double) {
    musicPlaying_ = true;
    musicLoops_ = loop;
    musicLeft_ = clip.length > 0 ? clip.length : kUnknownLength;
    // Drops a fade-out still running, which would otherwise end the new music early.
    musicFadeLeft_ = -1;
    return true;
}

void NullOutput::StopMusic(double fadeOutSeconds) {
    if (musicPlaying_ && fadeOutSeconds > 0) {
        musicFadeLeft_ = fadeOutSeconds;
        return;
    }
    musicPlaying_ = false;
    musicFadeLeft_ = -1;
}

bool NullOutput::PlayEffect(int channel, const ClipFile& clip) {
    if (channel < 0 || channel >= Channels()) return false;
    effects_[static_cast<size_t>(channel)] = clip.length > 0 ? clip.length : kUnknownLength;
    return true;
}

void NullOutput::StopEffect(int channel) {
    if (channel >= 0 && channel < Channels()) effects_[static_cast<size_t>(channel)] = 0;
}

bool NullOutput::EffectPlaying(int channel) const {
    return channel >= 0 && channel < Channels() && effects_[static_cast<size_t>(channel)] > 0;
}

void NullOutput::Update(double dt) {
    if (dt <= 0) return;
    // Stops at exactly 0, which reads as not playing: 0.3 left and a dt of 0.5 give 0.
    for (double& left : effects_) left = left > dt ? left - dt : 0;
    if (!musicPlaying_) return;
    if (musicFadeLeft_ >= 0) {
        musicFadeLeft_ -= dt;
        if (musicFadeLeft_ <= 0) {
            musicPlaying_ = false;
            musicFadeLeft_ = -1;
            return;
        }
    }
    // A one-shot that is also fading counts both times down and ends with the shorter.
    if (!musicLoops_) {
        musicLeft_ -= dt;
        if (musicLeft_ <= 0) musicPlaying_ = false;
    }
}
}  // namespace engine
