/*
 * Builds the whole WAV in memory, a 44-byte header followed by the samples, then writes it to a
 * temporary file and renames that over the target. The Put helpers only append, so the order of
 * their calls is the file layout.
 */
#include "WavWriter.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <vector>

namespace {
// Low byte first, as RIFF requires.
void Put16(std::vector<char>& b, uint16_t v) {
    b.push_back(static_cast<char>(v & 0xff));
    b.push_back(static_cast<char>(v >> 8));
}
void Put32(std::vector<char>& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}
void PutTag(std::vector<char>& b, const char* tag) { b.insert(b.end(), tag, tag + 4); }
}  // namespace

void WriteWav(const Audio& audio, const std::string& path) {
    const uint32_t dataBytes = static_cast<uint32_t>(audio.samples.size() * 2);
    std::vector<char> b;
    b.reserve(44 + dataBytes);
    PutTag(b, "RIFF");
    // The size leaves out the tag and this field: 44 - 8 = 36.
    Put32(b, 36 + dataBytes);
    PutTag(b, "WAVE");
    PutTag(b, "fmt ");
    Put32(b, 16);
    Put16(b, 1);  // PCM
    Put16(b, static_cast<uint16_t>(audio.channels));
    Put32(b, static_cast<uint32_t>(audio.sampleRate));
    Put32(b, static_cast<uint32_t>(audio.sampleRate * audio.channels * 2));
    Put16(b, static_cast<uint16_t>(audio.channels * 2));
    Put16(b, 16);
    PutTag(b, "data");
    Put32(b, dataBytes);
    for (float s : audio.samples) {
        // Clamping first keeps the value within -32767..32767, so the narrowing cannot wrap.
        long v = std::lround(std::max(-1.0f, std::min(1.0f, s)) * 32767.0f);
        Put16(b, static_cast<uint16_t>(static_cast<int16_t>(v)));
    }
    const std::string tmp = path + ".tmp";
    {
        // The inner block closes the stream before the rename.
        std::ofstream out(tmp, std::ios::binary);
        out.write(b.data(), static_cast<std::streamsize>(b.size()));
        if (!out) throw std::runtime_error(path + ": cannot write");
    }
    if (std::rename(tmp.c_str(), path.c_str()) != 0) throw std::runtime_error(path + ": cannot move into place");
}
