/*
 * Lays out and draws text with SDL2_ttf, and keeps widths, layouts and textures between calls
 * because producing them is slow. Draw gets an Arranged from Arrange, which on a cache miss runs
 * Layout once, or several times for a best-fit style, with TextLayout breaking the lines and Width
 * measuring the candidates. Draw then clips each colour run to each line and copies white textures
 * tinted to the run's colour. Everything that touches a face goes through Font, which resizes one
 * shared face per weight, so its result only holds until the next Font call for that weight.
 * EndFrame advances the frame counter that the caches use to tell old entries from recent ones.
 */
#include "engine/render/TextRenderer.h"

#include "engine/render/Utf8.h"
#include "platform/Log.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
constexpr int kMinPixels = 4;
constexpr int kMaxPixels = 400;
constexpr size_t kCacheSoftLimit = 600;
constexpr uint64_t kKeepFrames = 120;

// Packs the weight into bit 0, the size from bit 1 and the code point from bit 20. The largest
// size, 400, becomes 800 after its shift and stays far below bit 20, so the fields cannot overlap.
// Size 24 in bold gives low bits of 48 + 1 = 49.
uint64_t GlyphKey(char32_t cp, int px, bool bold) {
    return (static_cast<uint64_t>(cp) << 20) | (static_cast<uint64_t>(px) << 1) | (bold ? 1u : 0u);
}

uint8_t Byte(float v) { return static_cast<uint8_t>(std::lround(Mathf::Clamp01(v) * 255.0f)); }
}  // namespace

TextRenderer::TextRenderer(SDL_Renderer* renderer, FontLocator::Fonts fonts)
    : renderer_(renderer), fonts_(std::move(fonts)) {
    if (TTF_Init() == 0) {
        startedTtf_ = true;
    } else {
        Log::Error(std::string("Text output is not available: ") + TTF_GetError());
        // With the paths cleared HasFont() is false, so Font never reaches SDL_ttf after a failed
        // start.
        fonts_ = {};
    }
}

// Must run while the SDL renderer still exists, since destroying a renderer also frees its
// textures. Faces are closed before TTF_Quit because they belong to the library.
TextRenderer::~TextRenderer() {
    for (auto& [k, c] : runs_) SDL_DestroyTexture(c.texture);
    for (auto& [k, c] : glyphs_) SDL_DestroyTexture(c.texture);
    for (Face& face : faces_)
        if (face.font) TTF_CloseFont(face.font);
    if (startedTtf_) TTF_Quit();
}

_TTF_Font* TextRenderer::Font(int px, bool bold) {
    if (!HasFont()) {
        if (!reportedMissing_) Log::Error("No font: texts are not drawn");
        reportedMissing_ = true;
        return nullptr;
    }
    px = std::clamp(px, kMinPixels, kMaxPixels);
    Face& face = faces_[bold ? 1 : 0];
    if (face.font) {
        // Every caller asks for the size it uses right before using it.
        if (face.pixels != px && TTF_SetFontSize(face.font, px) != 0) {
            Log::Error(std::string("Cannot set the font size: ") + TTF_GetError());
            return nullptr;
        }
        face.pixels = px;
        return face.font;
    }
    if (face.failed) return nullptr;
    bool ownBold = bold && !fonts_.bold.empty();
    const std::string& path = ownBold ? fonts_.bold : fonts_.regular;
    face.font = TTF_OpenFont(path.c_str(), px);
    if (!face.font) {
        Log::Error("Cannot open font " + path + ": " + TTF_GetError());
        // Remembered per weight, so a file that cannot be opened is tried and logged once rather
        // than on every measurement.
        face.failed = true;
        return nullptr;
    }
    // No bold file: the regular one is opened a second time and thickened by SDL_ttf. The style
    // sits on the bold slot's own face, so regular text is unaffected.
    if (bold && !ownBold) TTF_SetFontStyle(face.font, TTF_STYLE_BOLD);
    TTF_SetFontHinting(face.font, TTF_HINTING_LIGHT);
    face.pixels = px;
    return face.font;
}

// A line break is not in the set, so text with "\n" takes the run path. Any piece of a numeric
// text is numeric too, which keeps Width and the glyph drawing in Draw in agreement.
bool TextRenderer::IsNumeric(std::u32string_view t) {
    if (t.empty()) return false;
    for (char32_t c : t)
        if (!((c >= U'0' && c <= U'9') || c == U'.' || c == U',' || c == U':' || c == U'/' || c == U'+' || c == U'-' ||
              c == U'%' || c == U' '))
            return false;
    return true;
}

float TextRenderer::GlyphAdvance(char32_t cp, int px, bool bold) {
    uint64_t key = GlyphKey(cp, px, bold);
    auto it = advances_.find(key);
    if (it != advances_.end()) return it->second;
    int minx, maxx, miny, maxy, advance = 0;
    TTF_Font* f = Font(px, bold);
    if (!f || TTF_GlyphMetrics32(f, cp, &minx, &maxx, &miny, &maxy, &advance) != 0) advance = 0;
    advances_[key] = static_cast<float>(advance);
    return static_cast<float>(advance);
}

float TextRenderer::Width(std::u32string_view text, int px, bool bold) {
    if (text.empty()) return 0;
    if (IsNumeric(text)) {
        // Sums plain advances without kerning, exactly as Draw moves its pen for numeric text;
        // measuring the string as a whole could put aligned numbers slightly off.
        float w = 0;
        for (char32_t c : text) w += GlyphAdvance(c, px, bold);
        return w;
    }
    // Size and weight share one number: 24 bold gives 49, 24 regular gives 48. The prefix is
    // digits only, so the first '\x1f' is the separator and the text to measure starts right after
    // it.
    std::string key = std::to_string(px * 2 + (bold ? 1 : 0)) + '\x1f' + Utf8::Encode(text);
    auto it = widths_.find(key);
    if (it != widths_.end()) return it->second;
    TTF_Font* f = Font(px, bold);
    // Not cached, unlike a measured width.
    if (!f) return 0;
    int w = 0, h = 0;
    if (TTF_SizeUTF8(f, key.c_str() + key.find('\x1f') + 1, &w, &h) != 0) w = 0;
    if (widths_.size() > 20000) widths_.clear();
    widths_.emplace(std::move(key), static_cast<float>(w));
    return static_cast<float>(w);
}

TextRenderer::Arranged TextRenderer::Layout(const RichText& rich, float wrapWidth, int px, bool bold,
                                            float lineSpacing) {
    Arranged a;
    a.rich = rich;
    // Clamped here to the range Font uses, so the size in the cache keys is the size the face
    // really has.
    a.pixelSize = std::clamp(px, kMinPixels, kMaxPixels);
    a.bold = bold;
    a.numeric = IsNumeric(rich.text);
    TTF_Font* f = Font(a.pixelSize, bold);
    a.fontHeight = f ? static_cast<float>(TTF_FontHeight(f)) : static_cast<float>(a.pixelSize);
    // Without a font the layout still gets usable heights: at 20 pixels and spacing 1, fontHeight
    // is 20 and lineHeight 24.
    a.lineHeight = (f ? static_cast<float>(TTF_FontLineSkip(f)) : a.pixelSize * 1.2f) * lineSpacing;
    a.lines = TextLayout::BreakLines(rich.text, wrapWidth,
                                     [&](std::u32string_view s) { return Width(s, a.pixelSize, bold); });
    float w = 0;
    for (auto& l : a.lines) w = std::max(w, l.width);
    // The last line adds its glyph box, not a full line step: three lines with a step of 24 and a
    // box of 22 are 2 * 24 + 22 = 70 high.
    float h = a.lines.empty() ? 0 : (a.lines.size() - 1) * a.lineHeight + a.fontHeight;
    a.size = {w, h};
    return a;
}

TextRenderer::Arranged TextRenderer::Arrange(const std::string& text, Vector2 box, const TextStyle& style) {
    // Laying out measures many prefixes; labels keep their text for many frames.
    std::string key = text;
    key += '\x1f';
    for (float v : {style.wrap ? box.x : 0.0f, style.bestFit ? box.y : 0.0f, style.fontSize, style.lineSpacing,
                    style.bestFit ? style.minFontSize : 0.0f}) {
        // Sizes are keyed in sixteenths of a pixel, so tiny differences share a layout: 16.02 * 16
        // = 256.32 and 16 * 16 both round to 256.
        key += std::to_string(std::lround(v * 16));
        key += ',';
    }
    key += style.bold ? 'b' : 'n';
    key += style.richText ? 'r' : 'p';
    key += style.bestFit ? 'f' : '-';
    auto it = layouts_.find(key);
    if (it != layouts_.end()) {
        it->second.lastUsed = frame_;
        return it->second.arranged;
    }
    Arranged a = ArrangeUncached(text, box, style);
    // Measuring also happens between drawn frames (headless runs draw rarely): keep a hard bound.
    if (layouts_.size() >= 4 * kCacheSoftLimit) layouts_.clear();
    layouts_[key] = {a, frame_};
    return a;
}

TextRenderer::Arranged TextRenderer::ArrangeUncached(const std::string& text, Vector2 box, const TextStyle& style) {
    RichText rich = RichText::Parse(text, style.richText);
    float wrap = style.wrap ? box.x : 0;
    int size = static_cast<int>(std::lround(style.fontSize));
    if (!style.bestFit) return Layout(rich, wrap, size, style.bold, style.lineSpacing);
    // The lower bound never exceeds the wanted size, even when minFontSize is larger, and hi is
    // never below lo.
    int lo = std::max(kMinPixels, static_cast<int>(std::lround(std::min(style.minFontSize, style.fontSize))));
    int hi = std::max(lo, size);
    // Half a pixel of tolerance keeps rounding in the box size from shrinking text that really
    // fits.
    auto fits = [&](const Arranged& a) { return a.size.x <= box.x + 0.5f && a.size.y <= box.y + 0.5f; };
    Arranged best = Layout(rich, wrap, hi, style.bold, style.lineSpacing);
    if (fits(best)) return best;
    Arranged smallest = Layout(rich, wrap, lo, style.bold, style.lineSpacing);
    // Even the smallest size is too big: it is returned anyway and the text overflows the box.
    if (!fits(smallest)) return smallest;
    best = smallest;
    // Largest size that fits: sizes below it fit, sizes above do not.
    while (hi - lo > 1) {
        // lo always fits and hi never does. From 10 and 30 with 23 as the largest fit: 20 fits, 25
        // does not, 22 and 23 fit, 24 does not, and best holds the layout for 23.
        int mid = (lo + hi) / 2;
        Arranged a = Layout(rich, wrap, mid, style.bold, style.lineSpacing);
        if (fits(a)) {
            lo = mid;
            best = std::move(a);
        } else {
            hi = mid;
        }
    }
    return best;
}

Vector2 TextRenderer::Measure(const std::string& text, const TextStyle& style, float maxWidth) {
    TextStyle s = style;
    s.bestFit = false;
    // The zero box height passed below is harmless because only best fit looks at it.
    s.wrap = maxWidth > 0;
    return Arrange(text, {maxWidth, 0}, s).size;
}

const TextRenderer::Cached* TextRenderer::RunTexture(std::u32string_view text, int px, bool bold) {
    std::string utf8 = Utf8::Encode(text);
    std::string key = std::to_string(px * 2 + (bold ? 1 : 0)) + '\x1f' + utf8;
    auto it = runs_.find(key);
    if (it != runs_.end()) {
        it->second.lastUsed = frame_;
        return &it->second;
    }
    TTF_Font* f = Font(px, bold);
    if (!f || !renderer_) return nullptr;
    Cached c;
    if (!FromSurface(TTF_RenderUTF8_Blended(f, utf8.c_str(), SDL_Color{255, 255, 255, 255}), c)) return nullptr;
    // The pointer stays good when more runs are added, as unordered_map does not move its
    // elements, but EndFrame may free the entry, so don't keep it across frames.
    return &(runs_[key] = c);
}

bool TextRenderer::FromSurface(SDL_Surface* s, Cached& c) {
    if (!s) return false;
    c.texture = SDL_CreateTextureFromSurface(renderer_, s);
    c.w = s->w;
    c.h = s->h;
    c.lastUsed = frame_;
    // Freed before the texture is checked, so the surface does not leak when the upload fails.
    SDL_FreeSurface(s);
    if (!c.texture) return false;
    SDL_SetTextureBlendMode(c.texture, SDL_BLENDMODE_BLEND);
    return true;
}

const TextRenderer::Cached* TextRenderer::GlyphTexture(char32_t cp, int px, bool bold) {
    uint64_t key = GlyphKey(cp, px, bold);
    auto it = glyphs_.find(key);
    if (it != glyphs_.end()) {
        it->second.lastUsed = frame_;
        return &it->second;
    }
    TTF_Font* f = Font(px, bold);
    if (!f || !renderer_) return nullptr;
    Cached c;
    if (!FromSurface(TTF_RenderGlyph32_Blended(f, cp, SDL_Color{255, 255, 255, 255}), c)) return nullptr;
    return &(glyphs_[key] = c);
}

void TextRenderer::Draw(const std::string& text, const Rect& box, const TextStyle& style) {
    if (!renderer_ || text.empty() || style.color.a <= 0) return;
    Arranged a = Arrange(text, {box.w, box.h}, style);
    if (a.lines.empty()) return;
    float top = box.y;
    // Text taller than the box sticks out equally on both sides: 60 in a box of 40 starts 10 above
    // it.
    if (style.vAlign == TextVAlign::Middle) top = box.y + (box.h - a.size.y) / 2;
    if (style.vAlign == TextVAlign::Bottom) top = box.y + box.h - a.size.y;

    auto blit = [&](const Cached* c, float x, float y, const Color& col) {
        if (!c) return;
        // The tint is stored in the shared texture, so it is set before every copy; another label
        // may have left its own colour there.
        SDL_SetTextureColorMod(c->texture, Byte(col.r), Byte(col.g), Byte(col.b));
        SDL_SetTextureAlphaMod(c->texture, Byte(col.a));
        SDL_Rect dst{static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)), c->w, c->h};
        SDL_RenderCopy(renderer_, c->texture, nullptr, &dst);
    };

    const std::u32string& t = a.rich.text;
    for (size_t li = 0; li < a.lines.size(); ++li) {
        const auto& line = a.lines[li];
        if (line.end <= line.begin) continue;
        float x = box.x;
        if (style.align == TextAlign::Center) x = box.x + (box.w - line.width) / 2;
        if (style.align == TextAlign::Right) x = box.x + box.w - line.width;
        float y = top + li * a.lineHeight;
        x = std::round(x);
        for (const auto& run : a.rich.runs) {
            size_t b = std::max(run.begin, line.begin), e = std::min(run.end, line.end);
            if (b >= e) continue;
            Color col = style.color;
            // A run's colour replaces the style's, but its alpha is multiplied, so fading the
            // label fades coloured runs too.
            if (run.color) col = {run.color->r, run.color->g, run.color->b, run.color->a * style.color.a};
            float rx = x + (b > line.begin
                                ? Width(std::u32string_view(t).substr(line.begin, b - line.begin), a.pixelSize, a.bold)
                                : 0.0f);
            std::u32string_view piece = std::u32string_view(t).substr(b, e - b);
            if (a.numeric) {
                float pen = rx;
                for (char32_t c : piece) {
                    if (c != U' ') blit(GlyphTexture(c, a.pixelSize, a.bold), pen, y, col);
                    pen += GlyphAdvance(c, a.pixelSize, a.bold);
                }
            } else {
                blit(RunTexture(piece, a.pixelSize, a.bold), rx, y, col);
            }
        }
    }
}

void TextRenderer::EndFrame() {
    ++frame_;
    auto evict = [&](auto& map) {
        // Nothing is freed up to 600 entries, however old. Above that only stale ones go, so the
        // map may stay larger while its entries are in use.
        if (map.size() <= kCacheSoftLimit) return;
        for (auto it = map.begin(); it != map.end();) {
            // An entry last used in frame 100 survives through frame 220 and can go at 221.
            if (it->second.lastUsed + kKeepFrames < frame_) {
                SDL_DestroyTexture(it->second.texture);
                it = map.erase(it);
            } else {
                ++it;
            }
        }
    };
    evict(runs_);
    evict(glyphs_);
    if (layouts_.size() > kCacheSoftLimit) {
        for (auto it = layouts_.begin(); it != layouts_.end();)
            it = it->second.lastUsed + kKeepFrames < frame_ ? layouts_.erase(it) : std::next(it);
    }
}
}  // namespace engine
