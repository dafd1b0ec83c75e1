#pragma once
#include "engine/render/FontLocator.h"
#include "engine/render/Letterbox.h"
#include "engine/render/PixelScaler.h"
#include "engine/render/RendererProbe.h"
#include "engine/render/Texture.h"
#include "platform/Renderer.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Color;
struct SDL_Rect;

namespace engine {
class Texture;
class TextRenderer;

// The drawing backend on SDL_Renderer. Everything is drawn into a canvas of
// the reference size: headless, an SDL_Surface drawn by the software
// renderer; in a window either a render-target texture on the graphics card
// that EndFrame scales into the window with letterbox bars, or (where the
// graphics are rasterised by the processor anyway) the same software canvas as
// headless, of which EndFrame scales only the changed part into the window's
// own pixels. Every mode runs the same drawing code, so a screenshot (always
// the canvas) looks the same. A software window of at most half the canvas'
// size draws its own frames (BeginWindowFrame, BeginRegion) at half the
// resolution, into a quarter of the canvas, which then shows pixel for pixel:
// a quarter of the pixels to fill, and no scaling on present. Screenshots are
// drawn at the canvas' own resolution all the same. Main thread only.
class SdlRenderer final : public IRenderer {
public:
    struct Options {
        bool headless = false;
        int windowWidth = 540;  // window points
        int windowHeight = 960;
        std::string title = "Tavlo";
        Vector2 canvas{1080, 1920};
        std::string fontPath;  // settings override ("" = find one)
        std::string boldFontPath;
        std::optional<FontLocator::Fonts> fonts;  // already found: used as they are
        // The caller is still looking the fonts up: no text is drawn or
        // measured until it hands them over (UseFonts).
        bool fontsLater = false;
        Color barColor = Color::Black();  // letterbox bars
        // Offscreen, translucent fills are blended by the renderer's own loop
        // (the pixels SDL's software blending gives, several times faster);
        // false leaves them to SDL.
        bool ownBlending = true;
        // How a window shows the canvas: Auto takes the graphics card unless its
        // driver rasterises in software, where the software canvas costs less.
        using Present = WindowPresent;
        Present present = Present::Auto;
        // For Auto: a child process asked which renderer a window gets, so a
        // software rasteriser is never loaded here; nullptr: the window opens
        // OpenGL and looks itself.
        RendererProbe* rendererProbe = nullptr;
        double rendererProbeSeconds = 5;  // counted from the probe's start
        // Canvas pixels per pixel of the window's own frames: 0 decides by
        // the window's size (2 for a software window of at most half the
        // canvas, else 1). Tests set 2 for an offscreen canvas.
        int windowFrameGrid = 0;
    };
    // "auto", "gpu" or "software" (anything else: Auto).
    static Options::Present PresentFromName(const std::string& name);
    // Opens the window, or the offscreen canvas when headless. Without a display
    // (or when no window can be made) it falls back to headless and logs why.
    // nullptr (and an error in the log) only when even the offscreen canvas fails.
    static std::unique_ptr<SdlRenderer> Create(const Options& options);
    // Whether Create would try a window (a display, and SDL not told to draw offscreen).
    static bool HasDisplay();
    // The fonts every text is drawn with from now on (see Options::fontsLater).
    void UseFonts(FontLocator::Fonts fonts);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    // IRenderer
    Vector2 CanvasSize() const override { return canvas_; }
    bool BeginFrame(Color clear) override;
    void EndFrame() override;
    void FillRect(const Rect& rect, Color color) override;
    void FillRoundedRect(const Rect& rect, float radius, Color color) override;
    void DrawSprite(const Sprite& sprite, const QuadDraw& q) override;
    void DrawText(const std::string& text, const Rect& box, const TextStyle& style) override;
    Vector2 MeasureText(const std::string& text, const TextStyle& style, float maxWidth) override;
    void PushClip(const Rect& rect) override;
    void PopClip() override;
    bool SaveScreenshot(const std::string& path) override;
    bool IsOpaque(const Sprite& sprite) const override;
    // Uploads a picture before anything draws it (while a cover hides the
    // screen, so the first frame of the next screen does not pay for every
    // upload at once); false when it was uploaded already or is not ours.
    bool UploadAhead(const std::shared_ptr<ITexture>& texture);
    // Whether drawing this picture would upload it first (ours, with its
    // pixels, and not uploaded to this renderer yet).
    bool NeedsUpload(const std::shared_ptr<ITexture>& texture) const;
    Vector2 WindowToCanvas(Vector2 windowPoint) const override { return letterbox_.WindowToCanvas(windowPoint); }

    // Starts a frame that redraws only region of the canvas (window only: the
    // canvas keeps the rest of the last frame). Everything drawn until EndFrame
    // is clipped to it; EndFrame shows the whole canvas (the software window
    // brings only that region's window pixels up to date).
    // Region must lie on whole pixels of the window's frames (AlignToWindowPixels);
    // false when the canvas does not hold such a frame now (RegionsDrawable).
    bool BeginRegion(Color clear, const Rect& region);
    // Within a frame begun by BeginRegion: redraws another region as well
    // (clears it and clips to it; the software window shows each region alone).
    void AddRegion(Color clear, const Rect& region);
    // A frame of the window loop drawn whole (BeginFrame draws at the canvas'
    // own resolution, for screenshots): at the resolution the window wants.
    bool BeginWindowFrame(Color clear);
    // Whether the canvas holds a window frame at the resolution the window
    // wants now, so that regions of it can be drawn again (false after a
    // screenshot's frame, or a resize across half the canvas' size).
    bool RegionsDrawable();
    // Canvas pixels per pixel of the window's frames now (1 or 2).
    int WindowFrameGrid() const;
    // rect grown to whole pixels of the window's frames.
    Rect AlignToWindowPixels(const Rect& rect) const;

    bool IsHeadless() const { return window_ == nullptr; }
    // A window shown through the software canvas.
    bool PresentsInSoftware() const { return window_ != nullptr && surface_ != nullptr; }
    SDL_Window* Window() const { return window_; }
    SDL_Renderer* Native() const { return renderer_; }
    // Window size changes: the renderer's output and the letterbox follow.
    void UpdateOutputSize();
    const Letterbox& CurrentLetterbox() const { return letterbox_; }
    // The app went to the background (nothing is drawn until it returns).
    void SetBackground(bool background) { background_ = background; }
    // Whether BeginFrame would draw now.
    bool CanDraw() const;
    TextRenderer& Text() { return *text_; }
    // Draw calls issued since the last BeginFrame (frame report).
    int DrawCalls() const { return drawCalls_; }
    // Pictures uploaded so far (frame report).
    int Uploads() const { return uploads_; }

private:
    SdlRenderer() = default;
    bool Init(const Options& options, bool headless);
    SDL_Texture* Prepare(const std::shared_ptr<ITexture>& texture);
    SDL_Texture* Corner(int radius);
    void DrawSliced(SDL_Texture* tex, const Sprite& sprite, const QuadDraw& q, SDL_Color color, Vector2 pivotPx,
                    int flip);
    void ApplyClip();
    void FillOpaqueOrBlended(const SDL_Rect& r, SDL_Color color);
    void BlendOnCanvas(const SDL_Rect& r, SDL_Color color);
    bool Clipped() const;
    // The pixels a canvas rectangle fills in the frame being drawn, in canvas
    // pixels: edges on whole pixels of that frame, so pieces meet without gaps.
    SDL_Rect SnapDrawn(const Rect& r) const;
    // A rectangle in canvas pixels (on whole pixels of the frame) in the canvas surface's own pixels.
    SDL_Rect InSurface(const SDL_Rect& r) const;
    void UseGrid(int grid);
    // A turned picture in a window's frame, drawn into the canvas in one pass
    // (BlendTurned) instead of SDL's temporary copies; false where its pixels
    // cannot be had (then SDL draws it). Screenshots keep SDL's way.
    bool DrawTurned(const Texture& texture, SDL_Texture* tex, const SDL_Rect& from, float x, float y, float w, float h,
                    Vector2 pivot, float degrees, SDL_Color color, int flip);
    // The same for an upright picture scaled into to (canvas pixels, on whole pixels of the frame).
    bool DrawScaled(const Texture& texture, SDL_Texture* tex, const SDL_Rect& from, const SDL_Rect& to, SDL_Color color,
                    int flip);
    // The pixels of the frame being drawn that may change (its clip), in the canvas surface's pixels.
    PixelRect FrameClip() const;
    // The pixels a picture drawn drawnW x drawnH (frame pixels) is sampled
    // from: its kept part, or the half-size copy of it when drawn well under
    // its size; nullptr where they cannot be had.
    const Texture::Part* SourceFor(const Texture& texture, SDL_Texture* tex, const SDL_Rect& from, float drawnW,
                                   float drawnH, PixelRows* rows);
    // The frame now in the canvas surface: all of it, or the part a window frame of lower resolution fills.
    PixelRows FrameInCanvas() const;
    // The pixels of a part of a picture, kept with it once read.
    const Texture::Part* PartPixels(const Texture& texture, SDL_Texture* tex, const SDL_Rect& part);
    // Reads a part of an uploaded picture back from the renderer.
    bool ReadBack(SDL_Texture* tex, const SDL_Rect& part, std::vector<uint32_t>* out);
    bool BeginWhole(Color clear, bool windowFrame);
    bool InitWindowCanvas(const Options& options);
    void PresentToWindowSurface();
    void ClearRegion(Color clear, const Rect& region);

    Vector2 canvas_{1080, 1920};
    Color barColor_ = Color::Black();
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Surface* surface_ = nullptr;  // the software canvas (headless, or a window shown in software)
    SDL_Texture* target_ = nullptr;   // a window's canvas on the graphics card
    SDL_Surface* staging_ = nullptr;  // window-sized, when the window's pixels are not in the canvas' format
    // The software window: the canvas part drawn since the last present, and
    // whether the whole window must be brought up to date.
    std::vector<PixelRect> dirty_;
    bool presentAll_ = true;
    SDL_Surface* presented_ = nullptr;  // the window surface last shown into (a new one after a resize)
    int presentedW_ = 0, presentedH_ = 0;
    bool startedVideo_ = false;
    bool startedImage_ = false;
    bool background_ = false;
    bool inFrame_ = false;
    bool ownBlending_ = true;
    int windowFrameGrid_ = 0;   // Options::windowFrameGrid
    int grid_ = 1;              // canvas pixels per pixel of the frame being drawn
    int surfaceGrid_ = 1;       // the same for the frame now in the canvas surface
    bool windowFrame_ = false;  // the frame being drawn is the window's own (not a screenshot's)
    Letterbox letterbox_;
    std::unique_ptr<TextRenderer> text_;
    std::shared_ptr<Texture> white_;
    std::vector<std::weak_ptr<Texture>> uploaded_;
    std::map<int, SDL_Texture*> corners_;
    std::vector<Rect> clips_;
    int drawCalls_ = 0;
    int uploads_ = 0;
};
}  // namespace engine
