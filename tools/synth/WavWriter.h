#pragma once
#include <string>

#include "Synth.h"

// Writes 16-bit PCM WAV (RIFF), replacing the file atomically; throws on failure.
void WriteWav(const Audio& audio, const std::string& path);
