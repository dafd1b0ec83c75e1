/*
 * Converts a cairo image surface to straight RGB or RGBA and writes it as a PNG through libpng. A
 * first scan for transparency fixes the channel count, a second pass fills one tightly packed
 * buffer, and the file is opened after that. Failures leave as exceptions: libpng's error callback
 * throws, and the catch block destroys the write struct before passing the exception on.
 */
#include "PngWriter.h"

#include <png.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <vector>

namespace {
[[noreturn]] void Fail(png_structp, png_const_charp message) { throw std::runtime_error(message); }
void Warn(png_structp, png_const_charp) {}

// ARGB32 is a native-endian 32-bit word with alpha in the top byte, so callers can shift channels
// out on either byte order. The memcpy avoids reading the byte buffer through a uint32_t pointer.
uint32_t PixelAt(const unsigned char* row, int x) {
    uint32_t pixel;
    std::memcpy(&pixel, row + 4 * x, sizeof pixel);
    return pixel;
}
}  // namespace

void WritePng(cairo_surface_t* surface, const std::string& path) {
    cairo_surface_flush(surface);
    const int w = cairo_image_surface_get_width(surface);
    const int h = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    if (!data || w <= 0 || h <= 0) throw std::runtime_error(path + ": nothing to write");

    // Both loops stop at the first pixel whose alpha is below 255; one such pixel makes the whole
    // picture RGBA.
    bool opaque = true;
    for (int y = 0; y < h && opaque; ++y)
        for (int x = 0; x < w && opaque; ++x) opaque = (PixelAt(data + y * stride, x) >> 24) == 0xff;
    const int channels = opaque ? 3 : 4;

    // Straight RGB(A) rows, each led by its filter byte (0: none), as cairo un-premultiplies them.
    std::vector<unsigned char> rows(static_cast<size_t>(h) * w * channels);
    for (int y = 0; y < h; ++y) {
        unsigned char* out = rows.data() + static_cast<size_t>(y) * w * channels;
        for (int x = 0; x < w; ++x, out += channels) {
            const uint32_t pixel = PixelAt(data + y * stride, x);
            const uint32_t a = pixel >> 24, r = (pixel >> 16) & 0xff, g = (pixel >> 8) & 0xff, b = pixel & 0xff;
            if (opaque) {
                out[0] = static_cast<unsigned char>(r);
                out[1] = static_cast<unsigned char>(g);
                out[2] = static_cast<unsigned char>(b);
            } else if (a == 0) {
                // Zero alpha has no colour to recover and would divide by zero below.
                out[0] = out[1] = out[2] = out[3] = 0;
            } else {
                // Adding a / 2 rounds to nearest: r = 64 at a = 128 gives (16320 + 64) / 128 =
                // 128. Premultiplied channels do not exceed a, so the result stays within 255.
                out[0] = static_cast<unsigned char>((r * 255 + a / 2) / a);
                out[1] = static_cast<unsigned char>((g * 255 + a / 2) / a);
                out[2] = static_cast<unsigned char>((b * 255 + a / 2) / a);
                out[3] = static_cast<unsigned char>(a);
            }
        }
    }

    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "wb"), &std::fclose);
    if (!file) throw std::runtime_error(path + ": cannot write");
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, &Fail, &Warn);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        throw std::runtime_error(path + ": out of memory");
    }
    try {
        png_init_io(png, file.get());
        png_set_IHDR(png, info, w, h, 8, opaque ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
        png_set_compression_level(png, 6);
        png_write_info(png, info);
        for (int y = 0; y < h; ++y) png_write_row(png, rows.data() + static_cast<size_t>(y) * w * channels);
        png_write_end(png, info);
    } catch (...) {
        png_destroy_write_struct(&png, &info);
        throw;
    }
    png_destroy_write_struct(&png, &info);
    // The smart pointer discards fclose's result, so buffered data is flushed here, where a failed
    // write can still be reported.
    if (std::fflush(file.get()) != 0) throw std::runtime_error(path + ": cannot write");
}
