#pragma once
#include "engine/render/FontLocator.h"
#include "engine/render/RichText.h"
#include "engine/render/TextLayout.h"
#include "platform/Renderer.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;
struct _TTF_Font;

namespace engine {
// Text on SDL2_ttf. Glyphs are rasterised at the size they take on the canvas,
// so text is sharp; each run of text becomes one cached white texture per
// (text, font size, weight) that is tinted when drawn, and texts made only of
// digits and separators (counters, timers) are drawn from a per-glyph cache
// instead, so a changing number does not create a texture per value. Lines
// are broken by TextLayout. Main thread only.
class TextRenderer {
public:
    // renderer may be null: the renderer then only measures and lays out.
    TextRenderer(SDL_Renderer* renderer, FontLocator::Fonts fonts);
    ~TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    bool HasFont() const { return !fonts_.regular.empty(); }
    const FontLocator::Fonts& Fonts() const { return fonts_; }

    struct Arranged {
        RichText rich;
        std::vector<TextLayout::Line> lines;
        int pixelSize = 0;
        bool bold = false;
        float lineHeight = 0;  // distance between baselines
        float fontHeight = 0;  // height of one line's glyph box
        Vector2 size;          // widest line x total height
        bool numeric = false;  // drawn from the glyph cache
    };
    // Lays text out for a box of the given size: wrapped at its width when
    // style.wrap, shrunk until it fits when style.bestFit.
    Arranged Arrange(const std::string& text, Vector2 box, const TextStyle& style);
    Vector2 Measure(const std::string& text, const TextStyle& style, float maxWidth);
    void Draw(const std::string& text, const Rect& box, const TextStyle& style);

    // Width of plain text at a pixel size.
    float Width(std::u32string_view text, int pixelSize, bool bold);
    // Frees textures that were not drawn for a while; call once per drawn frame.
    void EndFrame();
    size_t CachedTextures() const { return runs_.size() + glyphs_.size(); }
    // Font faces open now (one per weight in use, whatever the sizes).
    size_t OpenFaces() const { return (faces_[0].font ? 1 : 0) + (faces_[1].font ? 1 : 0); }

private:
    struct Cached {
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;
        uint64_t lastUsed = 0;
    };
    _TTF_Font* Font(int pixelSize, bool bold);
    Arranged ArrangeUncached(const std::string& text, Vector2 box, const TextStyle& style);
    Arranged Layout(const RichText& rich, float wrapWidth, int pixelSize, bool bold, float lineSpacing);
    const Cached* RunTexture(std::u32string_view text, int pixelSize, bool bold);
    const Cached* GlyphTexture(char32_t cp, int pixelSize, bool bold);
    // Turns a rendered white surface into a cached texture (frees the surface).
    bool FromSurface(SDL_Surface* surface, Cached& cached);
    float GlyphAdvance(char32_t cp, int pixelSize, bool bold);
    static bool IsNumeric(std::u32string_view text);

    SDL_Renderer* renderer_;
    FontLocator::Fonts fonts_;
    bool startedTtf_ = false;
    bool reportedMissing_ = false;
    // One open face per weight (regular, bold), set to the size asked for:
    // a face of a Japanese font takes hundreds of KiB, and one per size
    // (best-fit labels try many) added up to megabytes.
    struct Face {
        _TTF_Font* font = nullptr;
        int pixels = 0;
        bool failed = false;
    };
    Face faces_[2];
    std::unordered_map<std::string, Cached> runs_;
    std::unordered_map<uint64_t, Cached> glyphs_;
    std::unordered_map<uint64_t, float> advances_;
    std::unordered_map<std::string, float> widths_;
    struct CachedLayout {
        Arranged arranged;
        uint64_t lastUsed = 0;
    };
    std::unordered_map<std::string, CachedLayout> layouts_;
    uint64_t frame_ = 0;
};
}  // namespace engine
