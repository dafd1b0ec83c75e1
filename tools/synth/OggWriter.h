#pragma once
#include <string>

#include "Synth.h"

struct OggOptions {
    float quality = 0.0f;  // Vorbis VBR quality, -0.1 (smallest) ... 1.0
    bool loop = false;     // the audio is one loop: encode it for seamless looping
};

// Frames of loop context encoded before and after a loop.
constexpr long kLoopContextFrames = 4096;
// Silence before a sound that plays once (5.8 ms at 44.1 kHz): the encoder
// smears a sharp attack a little backwards, and this keeps that smear out of
// the first sample, so the sound still starts from silence without a click.
constexpr long kLeadInFrames = 256;

// Encodes to Ogg Vorbis, replacing the file atomically; throws on failure. The
// stream's last granule position is the exact frame count.
//
// A loop is encoded with its own end before it and its own start after it, and
// tagged LOOPSTART / LOOPLENGTH (in frames) so the mixer repeats exactly the
// rendered loop: the encoder sees the music run on across both ends, so the
// decoded samples on either side of the seam are as clean as anywhere else,
// and the repeat never lands on the encoder's ragged stream edges. The first
// play starts in the loop's last 93 ms, faded in, which leads into its start
// as every repeat does.
void WriteOgg(const Audio& audio, const std::string& path, const OggOptions& options);
