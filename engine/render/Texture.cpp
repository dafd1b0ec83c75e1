#include "engine/render/Texture.h"

#include "engine/Allocator.h"
#include "engine/render/PngDecoder.h"
#include "platform/Log.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <utility>

namespace engine {
namespace {
std::atomic<bool> g_keepPixels{true};
// Uploaded pictures from this size on give their decoded pages back at once.
constexpr size_t kReturnPagesFrom = 512 * 1024;
}  // namespace

void Texture::KeepPixelsAfterUpload(bool keep) { g_keepPixels = keep; }

Texture::Texture(SDL_Surface* surface, std::string name)
    : surface_(surface), width_(surface->w), height_(surface->h), name_(std::move(name)) {}

Texture::~Texture() {
    if (gpu_) SDL_DestroyTexture(gpu_);
    if (surface_) SDL_FreeSurface(surface_);
}

std::shared_ptr<Texture> Texture::Load(const std::string& path, const std::string& name) {
    std::string error;
    auto t = Decode(path, name, &error);
    if (!t) Log::Error(error);
    return t;
}

namespace {
// The size a PNG or JPEG file claims in its header, read before decoding; 0 x 0 when it does not say.
std::pair<uint32_t, uint32_t> ClaimedSize(const std::string& path) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return {0, 0};
    unsigned char b[64 * 1024];
    const size_t n = std::fread(b, 1, sizeof b, f);
    std::fclose(f);
    auto be16 = [&](size_t i) { return static_cast<uint32_t>(b[i] << 8 | b[i + 1]); };
    auto be32 = [&](size_t i) { return be16(i) << 16 | be16(i + 2); };
    static const unsigned char kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (n >= 24 && std::memcmp(b, kPng, 8) == 0 && std::memcmp(b + 12, "IHDR", 4) == 0) return {be32(16), be32(20)};
    if (n >= 4 && b[0] == 0xff && b[1] == 0xd8) {
        // JPEG: the first start-of-frame marker holds the height and width.
        for (size_t i = 2; i + 9 < n;) {
            if (b[i] != 0xff) return {0, 0};
            const unsigned char m = b[i + 1];
            if (m >= 0xc0 && m <= 0xcf && m != 0xc4 && m != 0xc8 && m != 0xcc) return {be16(i + 7), be16(i + 5)};
            i += 2 + be16(i + 2);
        }
    }
    return {0, 0};
}
}  // namespace

namespace {
// The same pixels as 32-bit ARGB: red and blue swapped in place, and the
// picture's memory handed to a new surface of that format (rgba is freed, its
// pixels are not). nullptr (rgba untouched) when no surface can be made.
SDL_Surface* SwapRedAndBlue(SDL_Surface* rgba) {
    SDL_Surface* argb =
        SDL_CreateRGBSurfaceWithFormatFrom(rgba->pixels, rgba->w, rgba->h, 32, rgba->pitch, SDL_PIXELFORMAT_ARGB8888);
    if (!argb) return nullptr;
    for (int y = 0; y < rgba->h; ++y) {
        auto* p =
            reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch);
        for (int x = 0; x < rgba->w; ++x) {
            const uint32_t v = p[x];
            p[x] = (v & 0xff00ff00u) | ((v & 0xffu) << 16) | ((v >> 16) & 0xffu);
        }
    }
    // The new surface frees the pixels the way they were allocated.
    argb->flags = (argb->flags & ~SDL_PREALLOC) | (rgba->flags & SDL_SIMD_ALIGNED);
    rgba->flags |= SDL_PREALLOC;
    SDL_FreeSurface(rgba);
    return argb;
}
}  // namespace

std::shared_ptr<Texture> Texture::Decode(const std::string& path, const std::string& name, std::string* error) {
    // A picture that claims more pixels than any of ours would stall the
    // launch (and take gigabytes) before it fails: refused before decoding.
    const auto [w, h] = ClaimedSize(path);
    if (w > kMaxPictureSide || h > kMaxPictureSide || uint64_t{w} * h > kMaxPicturePixels) {
        if (error)
            *error = "Picture " + path + " refused: its header claims " + std::to_string(w) + " x " +
                     std::to_string(h) + " pixels (at most " + std::to_string(kMaxPictureSide) + " a side)";
        return nullptr;
    }
    // Our own sheets take the quick way; any other picture (or a damaged one) goes through SDL_image.
    if (SDL_Surface* quick = PngDecoder::Decode(path)) return std::shared_ptr<Texture>(new Texture(quick, name));
    SDL_Surface* s = IMG_Load(path.c_str());
    if (!s) {
        if (error) *error = "Cannot read picture " + path + ": " + IMG_GetError();
        return nullptr;
    }
    if (s->format->format == SDL_PIXELFORMAT_ABGR8888) {
        // Our sheets decode as RGBA: swapping red and blue where they lie
        // avoids a second full copy of the picture while it is converted.
        if (SDL_Surface* argb = SwapRedAndBlue(s)) s = argb;
    }
    if (s->format->format != SDL_PIXELFORMAT_ARGB8888) {
        SDL_Surface* converted = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(s);
        if (!converted) {
            if (error) *error = "Cannot convert picture " + path + ": " + SDL_GetError();
            return nullptr;
        }
        s = converted;
    }
    return std::shared_ptr<Texture>(new Texture(s, name));
}

std::shared_ptr<Texture> Texture::FromSurface(SDL_Surface* surface, const std::string& name) {
    if (!surface) return nullptr;
    if (surface->format->format != SDL_PIXELFORMAT_ARGB8888) {
        SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(surface);
        if (!converted) {
            Log::Error("Cannot convert picture " + name + ": " + SDL_GetError());
            return nullptr;
        }
        surface = converted;
    }
    return std::shared_ptr<Texture>(new Texture(surface, name));
}

Color Texture::Pixel(int x, int y) const {
    if (!surface_ || x < 0 || y < 0 || x >= width_ || y >= height_) return Color::Clear();
    SDL_LockSurface(surface_);
    const auto* row = static_cast<const uint8_t*>(surface_->pixels) + y * surface_->pitch;
    uint32_t v = reinterpret_cast<const uint32_t*>(row)[x];
    SDL_UnlockSurface(surface_);
    return {((v >> 16) & 0xff) / 255.0f, ((v >> 8) & 0xff) / 255.0f, (v & 0xff) / 255.0f, ((v >> 24) & 0xff) / 255.0f};
}

std::shared_ptr<Texture> Texture::Blank(int width, int height, Color fill, const std::string& name) {
    if (width <= 0 || height <= 0) return nullptr;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return nullptr;
    auto t = FromSurface(s, name);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) t->SetPixel(x, y, fill);
    return t;
}

bool Texture::OpaqueIn(int x, int y, int w, int h) const {
    if (x < 0 || y < 0 || w <= 0 || h <= 0 || x + w > width_ || y + h > height_) return false;
    const std::array<int, 4> key{x, y, w, h};
    if (auto it = opaque_.find(key); it != opaque_.end()) return it->second;
    if (!surface_) return false;
    bool opaque = true;
    SDL_LockSurface(surface_);
    for (int row = y; row < y + h && opaque; ++row) {
        const auto* p =
            reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(surface_->pixels) + row * surface_->pitch) +
            x;
        uint32_t all = 0xff000000u;
        for (int i = 0; i < w; ++i) all &= p[i];
        opaque = (all & 0xff000000u) == 0xff000000u;
    }
    SDL_UnlockSurface(surface_);
    opaque_[key] = opaque;
    return opaque;
}

void Texture::SetPixel(int x, int y, Color c) {
    if (!surface_ || x < 0 || y < 0 || x >= width_ || y >= height_) return;
    opaque_.clear();
    auto byte = [](float v) { return static_cast<uint32_t>(v <= 0 ? 0 : v >= 1 ? 255 : v * 255 + 0.5f); };
    SDL_LockSurface(surface_);
    auto* row = static_cast<uint8_t*>(surface_->pixels) + y * surface_->pitch;
    reinterpret_cast<uint32_t*>(row)[x] = (byte(c.a) << 24) | (byte(c.r) << 16) | (byte(c.g) << 8) | byte(c.b);
    SDL_UnlockSurface(surface_);
}

bool Texture::SavePng(const std::string& path) const {
    if (!surface_ || IMG_SavePNG(surface_, path.c_str()) != 0) {
        Log::Error("Cannot write the picture " + path + ": " + IMG_GetError());
        return false;
    }
    return true;
}

SDL_Texture* Texture::Upload(SDL_Renderer* renderer) {
    if (gpu_ && owner_ == renderer) return gpu_;
    // A copy made by another renderer was freed with it (renderers release their copies first).
    gpu_ = nullptr;
    owner_ = renderer;
    if (!surface_ || !renderer) return nullptr;
    gpu_ = SDL_CreateTextureFromSurface(renderer, surface_);
    if (!gpu_) {
        Log::Error("Cannot upload picture " + name_ + ": " + SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(gpu_, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(gpu_, SDL_ScaleModeLinear);
    if (!g_keepPixels) {
        // The whole picture's opacity is the question asked most (backgrounds): answer it while the pixels exist.
        OpaqueIn(0, 0, width_, height_);
        const size_t bytes = static_cast<size_t>(surface_->pitch) * static_cast<size_t>(surface_->h);
        SDL_FreeSurface(surface_);
        surface_ = nullptr;
        // A picture from the shared heap leaves a hole there as big as the renderer's new copy;
        // its pages go back now rather than at the next scene change (big ones have pages of their own).
        if (bytes >= kReturnPagesFrom && bytes < Allocator::kOwnPagesFrom) Allocator::ReturnFreePages();
    }
    return gpu_;
}

void Texture::ReleaseUpload(SDL_Renderer* renderer) {
    if (owner_ != renderer) return;
    if (gpu_) SDL_DestroyTexture(gpu_);
    gpu_ = nullptr;
    owner_ = nullptr;
}

const Texture::Part* Texture::KeptPart(int x, int y, int w, int h) const {
    const auto it = parts_.find({x, y, w, h});
    return it == parts_.end() ? nullptr : &it->second;
}

namespace {
Texture::Part MakePart(int w, int h, std::vector<uint32_t> pixels) {
    Texture::Part part;
    part.first.assign(static_cast<size_t>(h), 0);
    part.end.assign(static_cast<size_t>(h), 0);
    for (int row = 0; row < h && static_cast<size_t>(w) * (row + 1) <= pixels.size(); ++row) {
        const uint32_t* p = pixels.data() + static_cast<size_t>(row) * w;
        int a = 0, b = w;
        while (a < w && (p[a] >> 24) == 0) ++a;
        while (b > a && (p[b - 1] >> 24) == 0) --b;
        if (a < b) part.first[row] = a, part.end[row] = b;
    }
    part.pixels = std::move(pixels);
    return part;
}
}  // namespace

const Texture::Part& Texture::KeepPart(int x, int y, int w, int h, std::vector<uint32_t> pixels) const {
    return parts_[{x, y, w, h}] = MakePart(w, h, std::move(pixels));
}

const Texture::Part* Texture::KeptHalf(int x, int y, int w, int h) const {
    if (const auto it = halves_.find({x, y, w, h}); it != halves_.end()) return &it->second;
    const Part* full = KeptPart(x, y, w, h);
    if (!full || full->pixels.size() < static_cast<size_t>(w) * static_cast<size_t>(h)) return nullptr;
    const int hw = (w + 1) / 2, hh = (h + 1) / 2;
    std::vector<uint32_t> half(static_cast<size_t>(hw) * static_cast<size_t>(hh));
    for (int y2 = 0; y2 < hh; ++y2)
        for (int x2 = 0; x2 < hw; ++x2) {
            // Colours weighted by their alpha, so clear pixels lend the edge none of their colour.
            uint32_t sa = 0, sr = 0, sg = 0, sb = 0, n = 0;
            for (int k = 0; k < 4; ++k) {
                const int sx = 2 * x2 + k % 2, sy = 2 * y2 + k / 2;
                if (sx >= w || sy >= h) continue;
                const uint32_t p = full->pixels[static_cast<size_t>(sy) * w + sx], a = p >> 24;
                sa += a, sr += ((p >> 16) & 0xff) * a, sg += ((p >> 8) & 0xff) * a, sb += (p & 0xff) * a;
                ++n;
            }
            uint32_t out = 0;
            if (sa > 0) {
                const uint32_t a = (sa + n / 2) / n;
                const uint32_t r = (sr + sa / 2) / sa, g = (sg + sa / 2) / sa, b = (sb + sa / 2) / sa;
                out = (a << 24) | (r << 16) | (g << 8) | b;
            }
            half[static_cast<size_t>(y2) * hw + x2] = out;
        }
    return &(halves_[{x, y, w, h}] = MakePart(hw, hh, std::move(half)));
}

bool Texture::CopyPart(int x, int y, int w, int h, std::vector<uint32_t>* out) const {
    if (!surface_ || x < 0 || y < 0 || w <= 0 || h <= 0 || x + w > width_ || y + h > height_) return false;
    out->resize(static_cast<size_t>(w) * static_cast<size_t>(h));
    SDL_LockSurface(surface_);
    for (int row = 0; row < h; ++row) {
        const auto* from = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(surface_->pixels) +
                                                             static_cast<size_t>(y + row) * surface_->pitch) +
                           x;
        std::copy_n(from, w, out->data() + static_cast<size_t>(row) * w);
    }
    SDL_UnlockSurface(surface_);
    return true;
}
}  // namespace engine
