#pragma once
#include <vector>

#include "Score.h"

// Rendered audio, interleaved, channels 1 (effects) or 2 (music).
struct Audio {
    int sampleRate = 44100;
    int channels = 2;
    std::vector<float> samples;
    size_t Frames() const { return samples.size() / channels; }
};

// Renders a score. Music ("bgm") is exactly the loop long, in frames
// round(loop beats * 60 / tempo * rate); every sound that rings past the end
// (note tails, echoes) is wrapped into the start, so the file loops without a
// seam. Effects ("se") are mono and end when their last sound has died away.
Audio Render(const Score& score, int sampleRate = 44100);
