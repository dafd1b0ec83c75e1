/*
 * Decides from a file's first bytes which sound format it is and, for WAV and Ogg Vorbis, checks
 * the header and works out the length. Read opens the file, picks the format and hands the stream,
 * rewound to the start, to the matching reader. A reader gives up at the first thing that does not
 * fit and returns a fresh refusal, so a refused header carries no channels, rate or length. FLAC
 * and MP3 are only recognised, and their length stays 0.
 */
#include "engine/audio/SoundFileHeader.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <vector>

namespace engine {
namespace {
constexpr int kMaxChannels = 8;
constexpr int kMaxRate = 384000;

uint16_t Le16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
// The top byte is widened before the shift, since shifting 0x80 or more by 24 would not fit a
// signed int.
uint32_t Le32(const unsigned char* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

SoundFileHeader Refused(std::string format, std::string reason) {
    SoundFileHeader h;
    h.format = std::move(format);
    h.reason = std::move(reason);
    return h;
}

// Leaves its reason in h; the readers pass that on through Refused.
bool Sensible(SoundFileHeader& h) {
    if (h.channels < 1 || h.channels > kMaxChannels) {
        h.reason = "it has " + std::to_string(h.channels) + " channels";
        return false;
    }
    if (h.sampleRate < 1 || h.sampleRate > kMaxRate) {
        h.reason = "its sample rate is " + std::to_string(h.sampleRate);
        return false;
    }
    return true;
}

SoundFileHeader ReadWav(std::ifstream& in, std::uintmax_t fileSize) {
    unsigned char riff[12];
    if (!in.read(reinterpret_cast<char*>(riff), 12) || std::memcmp(riff, "RIFF", 4) != 0 ||
        std::memcmp(riff + 8, "WAVE", 4) != 0)
        return Refused("wav", "it is not a RIFF/WAVE file");
    SoundFileHeader h;
    h.format = "wav";
    bool haveFmt = false;
    uint32_t byteRate = 0;
    unsigned char c[8];
    // Offset in the file, kept in step with the stream by hand, so the data chunk knows how many
    // bytes can follow it.
    std::uintmax_t at = 12;
    while (in.read(reinterpret_cast<char*>(c), 8)) {
        at += 8;
        const uint32_t size = Le32(c + 4);
        if (std::memcmp(c, "fmt ", 4) == 0) {
            unsigned char f[16];
            if (size < 16 || !in.read(reinterpret_cast<char*>(f), 16))
                return Refused("wav", "its format chunk is cut short");
            const uint16_t tag = Le16(f), bits = Le16(f + 14), align = Le16(f + 12);
            h.channels = Le16(f + 2);
            // Capped so that a huge rate cannot turn negative in the cast; Sensible then refuses
            // it as too high.
            h.sampleRate = static_cast<int>(std::min<uint32_t>(Le32(f + 4), INT32_MAX));
            byteRate = Le32(f + 8);
            if (!Sensible(h)) return Refused("wav", h.reason);
            // 1 is PCM, 3 is float and 0xFFFE is the extensible form of the format chunk.
            if (tag != 1 && tag != 3 && tag != 0xFFFE)
                return Refused("wav", "its sample format " + std::to_string(tag) + " is neither PCM nor float");
            if (bits != 8 && bits != 16 && bits != 24 && bits != 32)
                return Refused("wav", "it has " + std::to_string(bits) + " bits per sample");
            // For 2 channels of 16 bits at 44100 Hz the block must be 4 bytes and the byte rate
            // 176400. With the checks above this also proves the byte rate is not zero, which the
            // division for the length relies on.
            if (align != h.channels * bits / 8 || byteRate != static_cast<uint32_t>(h.sampleRate) * align)
                return Refused("wav", "its block size and byte rate do not fit its channels and bits");
            haveFmt = true;
            // Skips what a longer format chunk adds after the 16 bytes read: a size of 18 skips 2.
            // An odd size is followed by a padding byte.
            in.seekg(static_cast<std::streamoff>(size) - 16 + (size & 1), std::ios::cur);
        } else if (std::memcmp(c, "data", 4) == 0) {
            if (!haveFmt) return Refused("wav", "its samples come before their format");
            // A file cut short still plays what it has; the length follows what is there.
            const std::uintmax_t bytes = std::min<std::uintmax_t>(size, fileSize > at ? fileSize - at : 0);
            // At 176400 bytes a second, 352800 bytes give 2 seconds.
            h.seconds = static_cast<double>(bytes) / byteRate;
            h.ok = true;
            return h;
        } else {
            in.seekg(static_cast<std::streamoff>(size) + (size & 1), std::ios::cur);
        }
        at += size + (size & 1);
    }
    return Refused("wav", haveFmt ? "it has no samples" : "it has no format chunk");
}

SoundFileHeader ReadOgg(std::ifstream& in, std::uintmax_t fileSize) {
    // The first page holds exactly the Vorbis identification packet.
    unsigned char page[27 + 1 + 30];
    if (!in.read(reinterpret_cast<char*>(page), 27) || std::memcmp(page, "OggS", 4) != 0 || page[4] != 0)
        return Refused("ogg", "it is not an Ogg stream");
    // Bit 0x02 marks the page that begins a stream.
    if (!(page[5] & 0x02)) return Refused("ogg", "its first page does not begin the stream");
    const int segments = page[26];
    // One length byte per segment; the packet's own bytes follow this table.
    std::vector<unsigned char> lacing(static_cast<size_t>(segments));
    if (segments < 1 || !in.read(reinterpret_cast<char*>(lacing.data()), segments))
        return Refused("ogg", "its first page is cut short");
    unsigned char id[30];
    // The identification packet is 30 bytes long and starts with type 1 and the word "vorbis".
    if (lacing[0] < 30 || !in.read(reinterpret_cast<char*>(id), 30) || id[0] != 1 ||
        std::memcmp(id + 1, "vorbis", 6) != 0)
        return Refused("ogg", "it holds no Vorbis audio");
    SoundFileHeader h;
    h.format = "ogg";
    if (Le32(id + 7) != 0) return Refused("ogg", "its Vorbis version is unknown");
    h.channels = id[11];
    h.sampleRate = static_cast<int>(std::min<uint32_t>(Le32(id + 12), INT32_MAX));
    if (!Sensible(h)) return Refused("ogg", h.reason);
    // The packet's last byte carries the framing bit, which must be set.
    if (!(id[29] & 1)) return Refused("ogg", "its identification header is damaged");
    // The length: the granule position (frames) of the last page.
    const std::uintmax_t tail = std::min<std::uintmax_t>(fileSize, 65536);
    std::vector<char> end(static_cast<size_t>(tail));
    in.clear();
    in.seekg(static_cast<std::streamoff>(fileSize - tail));
    if (in.read(end.data(), static_cast<std::streamsize>(tail))) {
        // Searches backwards, so the first match is the last page. The start leaves room for the
        // 14 bytes up to the end of the granule position, and a shorter buffer is not searched at
        // all.
        for (size_t i = end.size() >= 14 ? end.size() - 14 : 0; i-- > 0;) {
            if (std::memcmp(end.data() + i, "OggS", 4) != 0) continue;
            const auto* g = reinterpret_cast<const unsigned char*>(end.data() + i + 6);
            uint64_t granule = 0;
            // Little-endian, so it is built from the highest byte down. A result of 88200 at 44100
            // Hz is 2 seconds.
            for (int b = 7; b >= 0; --b) granule = (granule << 8) | g[b];
            // All bits set means that no packet ends on this page, so the length stays unknown at
            // 0.
            if (granule != UINT64_MAX) h.seconds = static_cast<double>(granule) / h.sampleRate;
            break;
        }
    }
    h.ok = true;
    return h;
}
}  // namespace

SoundFileHeader SoundFileHeader::Read(const std::string& path) {
    // Opened at the end, so that the position gives the file size.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return Refused("", "it cannot be opened");
    const auto size = static_cast<std::uintmax_t>(in.tellg());
    in.seekg(0);
    unsigned char magic[4] = {0, 0, 0, 0};
    if (size < 4 || !in.read(reinterpret_cast<char*>(magic), 4)) return Refused("", "it is too short to be a sound");
    in.seekg(0);
    if (std::memcmp(magic, "RIFF", 4) == 0) return ReadWav(in, size);
    if (std::memcmp(magic, "OggS", 4) == 0) return ReadOgg(in, size);
    SoundFileHeader h;
    // An MP3 starts with an ID3 tag or directly with a frame, whose first 11 bits are set: 0xFF
    // 0xFB passes, as 0xFB & 0xE0 is 0xE0.
    if (std::memcmp(magic, "fLaC", 4) == 0)
        h.format = "flac";
    else if (std::memcmp(magic, "ID3", 3) == 0 || (magic[0] == 0xFF && (magic[1] & 0xE0) == 0xE0))
        h.format = "mp3";
    else
        return Refused("", "it is no sound format the game plays");
    // The mixer's own decoders read these; the header tells no length here.
    h.ok = true;
    return h;
}
}  // namespace engine
