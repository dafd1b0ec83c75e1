#pragma once
#include <cstdint>
#include "platform/Math.h"
#include "platform/Sprite.h"

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

struct SDL_Surface;
struct SDL_Renderer;
struct SDL_Texture;

namespace engine {
// A picture decoded into memory (32-bit ARGB) and, once drawn, uploaded to the
// renderer that draws it. The decoded pixels stay, so a renderer can be
// replaced and screenshots compared.
class Texture final : public ITexture, public std::enable_shared_from_this<Texture> {
public:
    // Decodes a PNG (or any format SDL_image reads); nullptr and an error in the log when it cannot.
    static std::shared_ptr<Texture> Load(const std::string& path, const std::string& name);
    // Pictures larger than this (by their header) are refused before decoding.
    static constexpr uint32_t kMaxPictureSide = 8192;
    static constexpr uint64_t kMaxPicturePixels = 4096ull * 4096;
    // The same without logging (any thread): nullptr and the reason in *error.
    static std::shared_ptr<Texture> Decode(const std::string& path, const std::string& name, std::string* error);
    // Takes ownership of surface (converted to ARGB when needed).
    static std::shared_ptr<Texture> FromSurface(SDL_Surface* surface, const std::string& name);

    // A picture of one colour (generated art, tests).
    static std::shared_ptr<Texture> Blank(int width, int height, Color fill, const std::string& name);

    ~Texture() override;
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    int Width() const override { return width_; }
    int Height() const override { return height_; }
    const std::string& Name() const override { return name_; }

    // The colour of one pixel of the decoded picture (transparent black outside).
    Color Pixel(int x, int y) const;
    // Changes the decoded picture (before it is first drawn).
    void SetPixel(int x, int y, Color color);
    // Writes the decoded picture as PNG; false (and an error in the log) when it cannot.
    bool SavePng(const std::string& path) const;

    // Whether every pixel of the rectangle (texture pixels, whole ones) is fully
    // opaque. Answered from the decoded picture and remembered per rectangle.
    bool OpaqueIn(int x, int y, int w, int h) const;

    // Whether pictures keep their decoded pixels once uploaded (the default).
    // The game turns it off: the renderer's copy is then the only one, which
    // halves what pictures take; Pixel, SavePng and OpaqueIn of new rectangles
    // no longer see an uploaded picture, and it cannot be uploaded again.
    static void KeepPixelsAfterUpload(bool keep);

    // The renderer's copy, uploaded on first use. Engine renderer only.
    SDL_Texture* Upload(SDL_Renderer* renderer);
    bool IsUploadedTo(SDL_Renderer* renderer) const { return gpu_ && owner_ == renderer; }
    // Whether the decoded pixels are still here (an upload can be made from them).
    bool HasPixels() const { return surface_ != nullptr; }
    // Frees the copy made by renderer (the renderer calls it before it goes away).
    void ReleaseUpload(SDL_Renderer* renderer);

    // A part of the picture (whole texture pixels) as rows of 32-bit ARGB,
    // for drawing it without the renderer, with where each row's visible
    // pixels begin and end. Kept once made, for as long as the picture lives:
    // the decoded pixels may be gone by the time it is asked for.
    struct Part {
        std::vector<uint32_t> pixels;
        std::vector<int> first, end;  // per row: the first pixel with any alpha, one past the last (0, 0: none)
    };
    const Part* KeptPart(int x, int y, int w, int h) const;
    const Part& KeepPart(int x, int y, int w, int h, std::vector<uint32_t> pixels) const;
    // The kept part at half its size (each 2 x 2 block averaged by its
    // alpha; an odd last row or column alone), made once, for drawing it at
    // well under its size without losing thin lines; nullptr when the part is
    // not kept.
    const Part* KeptHalf(int x, int y, int w, int h) const;
    // The part from the decoded pixels; false when they are gone.
    bool CopyPart(int x, int y, int w, int h, std::vector<uint32_t>* out) const;

private:
    Texture(SDL_Surface* surface, std::string name);
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* owner_ = nullptr;
    SDL_Texture* gpu_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    std::string name_;
    mutable std::map<std::array<int, 4>, bool> opaque_;
    mutable std::map<std::array<int, 4>, Part> parts_;
    mutable std::map<std::array<int, 4>, Part> halves_;
};
}  // namespace engine
