#pragma once
#include <string>

namespace engine {
// What a sound file's header says, read before the file goes anywhere near the
// mixer: a file whose header is damaged or makes no sense (no channels, no
// sample rate, a format the mixer cannot play) is refused with the reason.
struct SoundFileHeader {
    bool ok = false;
    std::string reason;  // why it was refused ("" when ok)
    std::string format;  // "wav", "ogg", "flac", "mp3"
    int channels = 0;
    int sampleRate = 0;
    double seconds = 0;  // 0 when the header does not tell

    static SoundFileHeader Read(const std::string& path);
};
}  // namespace engine
