/*
 * Encodes rendered samples as Vorbis in an Ogg stream. WriteOgg first pads the audio, with
 * wrapped-around context for a loop or with silence for a sound that plays once, then feeds it to
 * libvorbis in chunks. Finished packets pass through the Ogg stream into pages, and the pages go
 * to a temporary file that takes the target's name at the end. Encoder holds the library state
 * across these steps, so a throw at any of them still releases it.
 */
#include "OggWriter.h"

#include <ogg/ogg.h>
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <stdexcept>

namespace {
// Vorbis state, released however the encoding ends.
struct Encoder {
    vorbis_info info;
    vorbis_comment comment;
    vorbis_dsp_state dsp;
    vorbis_block block;
    ogg_stream_state stream;
    // Tell the destructor which parts were initialised, since WriteOgg can throw before it reaches
    // them.
    bool dspReady = false, streamReady = false;
    Encoder() {
        vorbis_info_init(&info);
        vorbis_comment_init(&comment);
    }
    ~Encoder() {
        // Releases in the reverse order of setup; info goes last because dsp refers to it.
        if (streamReady) ogg_stream_clear(&stream);
        if (dspReady) {
            vorbis_block_clear(&block);
            vorbis_dsp_clear(&dsp);
        }
        vorbis_comment_clear(&comment);
        vorbis_info_clear(&info);
    }
};

void WritePage(std::ofstream& out, const ogg_page& page) {
    out.write(reinterpret_cast<const char*>(page.header), page.header_len);
    out.write(reinterpret_cast<const char*>(page.body), page.body_len);
}

// A fixed serial number per file name, so the same score always gives the same bytes.
int Serial(const std::string& path) {
    // Only the part after the last slash is hashed, so the output folder does not change the
    // bytes. Without a slash, npos + 1 wraps to 0 and the whole path is used.
    unsigned h = 2166136261u;
    for (char c : path.substr(path.find_last_of('/') + 1)) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
    // Dropping the top bit keeps the value within the range of a non-negative int.
    return static_cast<int>(h & 0x7fffffff);
}

// The loop with its end before it (faded in) and its start after it.
Audio WithLoopContext(const Audio& loop, long context) {
    const long frames = static_cast<long>(loop.Frames());
    const int ch = loop.channels;
    // Copied for the channel count and sample rate; the samples are then rebuilt.
    Audio out = loop;
    out.samples.clear();
    out.samples.reserve(static_cast<size_t>((frames + 2 * context) * ch));
    for (long i = -context; i < frames + context; ++i) {
        // % keeps the sign of i in C++, hence the second step. With 10000 frames, i = -4096 gives
        // -4096 + 10000 = 5904, a frame near the loop's end.
        const long at = ((i % frames) + frames) % frames;
        // Only the first half of the leading context is faded. With a context of 4096, i = -4096
        // gives 0, i = -3072 gives 1024 / 2048 = 0.5, and from -2048 on the gain is 1.
        const double fade = i < -context / 2 ? static_cast<double>(i + context) / (context / 2) : 1.0;
        for (int c = 0; c < ch; ++c)
            out.samples.push_back(static_cast<float>(loop.samples[static_cast<size_t>(at * ch + c)] * fade));
    }
    return out;
}

Audio WithLeadIn(const Audio& sound, long leadIn) {
    Audio out = sound;
    out.samples.insert(out.samples.begin(), static_cast<size_t>(leadIn * sound.channels), 0.0f);
    return out;
}
}  // namespace

void WriteOgg(const Audio& rendered, const std::string& path, const OggOptions& options) {
    if (rendered.channels < 1 || rendered.sampleRate <= 0 || rendered.Frames() == 0)
        throw std::runtime_error(path + ": nothing to encode");
    const long loopFrames = static_cast<long>(rendered.Frames());
    // The context is at most one whole loop: a loop of 1000 frames gets 1000 on each side, so 3000
    // are encoded and LOOPSTART is 1000.
    const long context = std::min(kLoopContextFrames, loopFrames);
    const Audio audio = options.loop ? WithLoopContext(rendered, context) : WithLeadIn(rendered, kLeadInFrames);
    Encoder e;
    if (vorbis_encode_init_vbr(&e.info, audio.channels, audio.sampleRate, options.quality) != 0)
        throw std::runtime_error(path + ": the Vorbis encoder refuses these settings");
    vorbis_comment_add_tag(&e.comment, "ENCODER", "tavlo synth");
    const long frames = static_cast<long>(audio.Frames());
    if (options.loop) {
        vorbis_comment_add_tag(&e.comment, "LOOPSTART", std::to_string(context).c_str());
        vorbis_comment_add_tag(&e.comment, "LOOPLENGTH", std::to_string(loopFrames).c_str());
    }
    vorbis_analysis_init(&e.dsp, &e.info);
    vorbis_block_init(&e.dsp, &e.block);
    // Set only once both dsp and block are ready, because the destructor clears the two together.
    e.dspReady = true;
    ogg_stream_init(&e.stream, Serial(path));
    e.streamReady = true;

    const std::string tmp = path + ".tmp";
    std::ofstream out(tmp, std::ios::binary);
    if (!out) throw std::runtime_error(path + ": cannot write");

    ogg_packet id, comments, codebooks;
    // The decoder needs these three header packets first and in this order.
    vorbis_analysis_headerout(&e.dsp, &e.comment, &id, &comments, &codebooks);
    ogg_stream_packetin(&e.stream, &id);
    ogg_stream_packetin(&e.stream, &comments);
    ogg_stream_packetin(&e.stream, &codebooks);
    ogg_page page;
    // The audio starts on a fresh page, as the format asks.
    while (ogg_stream_flush(&e.stream, &page)) WritePage(out, page);

    // Takes every block that the samples so far allow. pageout gives a page only once enough data
    // has gathered, so the rest waits in the stream for later packets or the final flush.
    auto drain = [&] {
        while (vorbis_analysis_blockout(&e.dsp, &e.block) == 1) {
            vorbis_analysis(&e.block, nullptr);
            vorbis_bitrate_addblock(&e.block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&e.dsp, &packet)) {
                ogg_stream_packetin(&e.stream, &packet);
                while (ogg_stream_pageout(&e.stream, &page)) WritePage(out, page);
            }
        }
    };
    constexpr long kChunk = 4096;
    for (long at = 0; at < frames; at += kChunk) {
        const long n = std::min(kChunk, frames - at);
        // The encoder wants one array per channel, while audio.samples holds the channels
        // interleaved.
        float** buffer = vorbis_analysis_buffer(&e.dsp, static_cast<int>(n));
        for (long i = 0; i < n; ++i)
            for (int c = 0; c < audio.channels; ++c)
                buffer[c][i] =
                    std::clamp(audio.samples[static_cast<size_t>((at + i) * audio.channels + c)], -1.0f, 1.0f);
        vorbis_analysis_wrote(&e.dsp, static_cast<int>(n));
        drain();
    }
    // Zero samples mark the end of the input, which makes the encoder release its last blocks.
    vorbis_analysis_wrote(&e.dsp, 0);
    drain();
    while (ogg_stream_flush(&e.stream, &page)) WritePage(out, page);
    // Closed before the check, so an error while writing the last buffered bytes is noticed before
    // the rename.
    out.close();
    if (!out) throw std::runtime_error(path + ": cannot write");
    if (std::rename(tmp.c_str(), path.c_str()) != 0) throw std::runtime_error(path + ": cannot move into place");
}
