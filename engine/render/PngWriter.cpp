/*
 * Turns rows of 0xAARRGGBB pixels into an RGBA PNG on disk while keeping one row and less than 80
 * KiB of compressed bytes. Open writes the signature and IHDR and starts the zlib stream, WriteRow
 * reorders a row and passes it to Deflate, which gathers output and hands it to Chunk as IDAT, and
 * Close adds IEND. Calls must come in that order, with exactly height rows. The first failure
 * stays in error_ and blocks later rows and the IEND.
 */
#include "engine/render/PngWriter.h"

#include <zlib.h>

#include <cerrno>
#include <cstring>

namespace engine {
namespace {
constexpr size_t kChunkBytes = 64 * 1024;

void Put32(unsigned char* p, uint32_t v) {
    p[0] = static_cast<unsigned char>(v >> 24);
    p[1] = static_cast<unsigned char>(v >> 16);
    p[2] = static_cast<unsigned char>(v >> 8);
    p[3] = static_cast<unsigned char>(v);
}
}  // namespace

PngWriter::~PngWriter() {
    if (zlib_) {
        deflateEnd(static_cast<z_stream*>(zlib_));
        delete static_cast<z_stream*>(zlib_);
    }
    if (file_) std::fclose(file_);
}

// Keeps the first reason, since later failures tend to follow from it, and returns false so that
// callers can return the result directly.
bool PngWriter::Fail(std::string why) {
    if (error_.empty()) error_ = std::move(why);
    return false;
}

bool PngWriter::Open(const std::string& path, int width, int height) {
    if (file_ || width <= 0 || height <= 0) return Fail("nothing to write to " + path);
    path_ = path;
    file_ = std::fopen(path.c_str(), "wb");
    if (!file_) return Fail("cannot create " + path + ": " + std::strerror(errno));
    auto* z = new z_stream{};
    if (deflateInit(z, Z_DEFAULT_COMPRESSION) != Z_OK) {
        delete z;
        return Fail("cannot start compressing " + path);
    }
    zlib_ = z;
    width_ = width;
    height_ = height;
    row_.assign(1 + static_cast<size_t>(width) * 4, 0);  // filter 0: the row as it is
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (std::fwrite(kSignature, 1, sizeof kSignature, file_) != sizeof kSignature) return Fail("cannot write " + path);
    unsigned char header[13];
    Put32(header, static_cast<uint32_t>(width));
    Put32(header + 4, static_cast<uint32_t>(height));
    header[8] = 8;   // bits per channel
    header[9] = 6;   // RGBA
    header[10] = 0;  // deflate
    header[11] = 0;  // adaptive filtering
    header[12] = 0;  // not interlaced
    return Chunk("IHDR", header, sizeof header);
}

bool PngWriter::WriteRow(const uint32_t* argb) {
    if (!zlib_ || !error_.empty()) return Fail("the picture was not opened");
    if (rows_ >= height_) return Fail("more rows than the picture has");
    unsigned char* p = row_.data() + 1;
    for (int x = 0; x < width_; ++x, p += 4) {
        const uint32_t v = argb[x];
        // For example 0x80FF4020 becomes the bytes FF 40 20 80.
        p[0] = static_cast<unsigned char>(v >> 16);
        p[1] = static_cast<unsigned char>(v >> 8);
        p[2] = static_cast<unsigned char>(v);
        p[3] = static_cast<unsigned char>(v >> 24);
    }
    // Counted before compressing, so that the row that brings rows_ to height_ goes in with last
    // set and finishes the stream.
    ++rows_;
    return Deflate(row_.data(), row_.size(), rows_ == height_);
}

bool PngWriter::Deflate(const unsigned char* data, size_t size, bool last) {
    auto* z = static_cast<z_stream*>(zlib_);
    z->next_in = const_cast<unsigned char*>(data);
    z->avail_in = static_cast<uInt>(size);
    unsigned char buffer[16 * 1024];
    for (;;) {
        z->next_out = buffer;
        z->avail_out = sizeof buffer;
        const int rc = deflate(z, last ? Z_FINISH : Z_NO_FLUSH);
        if (rc == Z_STREAM_ERROR) return Fail("cannot compress " + path_);
        out_.insert(out_.end(), buffer, buffer + (sizeof buffer - z->avail_out));
        if (out_.size() >= kChunkBytes || (last && rc == Z_STREAM_END)) {
            if (!Chunk("IDAT", out_.data(), out_.size())) return false;
            out_.clear();
        }
        // A full buffer may mean more output is waiting, so the loop goes on even when the input
        // is used up. If nothing was waiting, the next deflate returns Z_BUF_ERROR with the buffer
        // untouched, which ends the loop and is no failure.
        if (last ? rc == Z_STREAM_END : z->avail_in == 0 && z->avail_out != 0) return true;
    }
}

bool PngWriter::Chunk(const char type[4], const unsigned char* data, size_t size) {
    unsigned char head[8];
    Put32(head, static_cast<uint32_t>(size));
    std::memcpy(head + 4, type, 4);
    uLong crc = crc32(0L, head + 4, 4);
    // crc32 given a null pointer returns its starting value, which would throw away the sum over
    // the type, so the empty IEND skips this call.
    if (size) crc = crc32(crc, data, static_cast<uInt>(size));
    unsigned char tail[4];
    Put32(tail, static_cast<uint32_t>(crc));
    if (std::fwrite(head, 1, 8, file_) != 8 || (size && std::fwrite(data, 1, size, file_) != size) ||
        std::fwrite(tail, 1, 4, file_) != 4)
        return Fail("cannot write " + path_);
    return true;
}

bool PngWriter::Close() {
    if (!file_) return Fail("the picture was not opened");
    bool ok = error_.empty();
    if (ok && rows_ != height_) ok = Fail("the picture has " + std::to_string(rows_) + " of its rows");
    if (ok) ok = Chunk("IEND", nullptr, 0);
    // fclose writes out what stdio still buffers, so a full disk may first show up here; the file
    // is closed after earlier errors too.
    if (std::fclose(file_) != 0 && ok) ok = Fail("cannot write " + path_);
    file_ = nullptr;
    return ok;
}
}  // namespace engine
