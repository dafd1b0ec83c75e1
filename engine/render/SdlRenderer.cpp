/*
 * Draws sprites, boxes and text onto a canvas of fixed size through SDL, and shows it letterboxed
 * in a window or keeps it offscreen. The canvas is either a memory surface with a software
 * renderer on it (surface_) or a render target texture (target_), and many branches ask which one
 * exists. A frame starts with BeginFrame, BeginWindowFrame or BeginRegion, takes draw calls that
 * share the clip stack and grid_, and is presented by EndFrame. On a surface, window frames may be
 * drawn at half resolution, and after region frames just the rectangles in dirty_ need to be
 * shown.
 */
#include "engine/render/SdlRenderer.h"

#include "engine/render/PixelScaler.h"
#include "engine/render/PngWriter.h"
#include "engine/render/CanvasBlit.h"
#include "engine/render/TextRenderer.h"
#include "engine/render/Texture.h"
#include "platform/Log.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <vector>

namespace engine {
namespace {
// Clamped before scaling, so a value outside 0 to 1 cannot wrap around in the byte; 0.5 gives
// 127.5, which rounds to 128.
uint8_t Byte(float v) { return static_cast<uint8_t>(std::lround(Mathf::Clamp01(v) * 255.0f)); }
SDL_Color ToSdl(const Color& c) { return {Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)}; }

// Whole-pixel edges, so neighbouring pieces meet without gaps or overlaps.
SDL_Rect Snap(const Rect& r) {
    // The size is the difference of the rounded edges, not the rounded size: x 0.4 with w 10.3
    // covers 0 to 11, and a neighbour that starts at 10.7 starts at 11 as well.
    int x0 = static_cast<int>(std::lround(r.x)), y0 = static_cast<int>(std::lround(r.y));
    int x1 = static_cast<int>(std::lround(r.x + r.w)), y1 = static_cast<int>(std::lround(r.y + r.h));
    return {x0, y0, x1 - x0, y1 - y0};
}

// Points straight at the surface's memory with the pitch in bytes, so the surface must have 32-bit
// pixels and outlive the result.
PixelRows Rows(SDL_Surface* s) { return {static_cast<uint32_t*>(s->pixels), s->w, s->h, s->pitch}; }

// Rectangles that do not meet give a size of zero, never a negative one; Clipped relies on this to
// skip drawing.
Rect Intersect(const Rect& a, const Rect& b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}
}  // namespace

// A non-empty SDL_VIDEODRIVER decides alone. Otherwise either display variable is enough, and an
// empty one counts as unset.
bool SdlRenderer::HasDisplay() {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (driver && *driver) return std::string(driver) != "dummy" && std::string(driver) != "offscreen";
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland);
}

// A failed window attempt is destroyed before the offscreen one starts, so the second Init works
// on a fresh object and the destructor has released whatever the first had made. The result is
// null when the offscreen canvas fails too.
std::unique_ptr<SdlRenderer> SdlRenderer::Create(const Options& options) {
    if (!options.headless) {
        if (!HasDisplay()) {
            Log::Info("No display: drawing offscreen");
        } else {
            std::unique_ptr<SdlRenderer> r(new SdlRenderer());
            if (r->Init(options, false)) return r;
            Log::Warning("No window could be opened: drawing offscreen");
        }
    }
    std::unique_ptr<SdlRenderer> r(new SdlRenderer());
    if (r->Init(options, true)) return r;
    return nullptr;
}

// May return false halfway through: what was made by then stays in the members and is released by
// the destructor. The blank white texture, the fonts and the first clear all need renderer_, so
// they come after the canvas.
bool SdlRenderer::Init(const Options& o, bool headless) {
    canvas_ = o.canvas;
    ownBlending_ = o.ownBlending;
    windowFrameGrid_ = o.windowFrameGrid;
    barColor_ = o.barColor;
    int cw = static_cast<int>(canvas_.x), ch = static_cast<int>(canvas_.y);
    if (headless) {
        // Events (and nothing else) need the video subsystem; headless never opens a display.
        if (!SDL_WasInit(SDL_INIT_VIDEO)) {
            // The hint is set just around this start and reset at once, so it does not stick for a
            // later start of the video subsystem. startedVideo_ stays false when video was already
            // running, and the destructor then leaves it alone.
            SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
            startedVideo_ = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
            SDL_ResetHint(SDL_HINT_VIDEODRIVER);
        }
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, cw, ch, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!surface_) {
            Log::Error(std::string("Cannot make the offscreen canvas: ") + SDL_GetError());
            return false;
        }
        // The software renderer draws into surface_'s own pixels, so the surface has to be freed
        // after the renderer.
        renderer_ = SDL_CreateSoftwareRenderer(surface_);
        if (!renderer_) {
            Log::Error(std::string("Cannot make the offscreen renderer: ") + SDL_GetError());
            return false;
        }
    } else {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            Log::Warning(std::string("Video is not available: ") + SDL_GetError());
            return false;
        }
        // SDL counts subsystem starts, so this one must be matched by one quit in the destructor,
        // even if the window cannot be opened.
        startedVideo_ = true;
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
        window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.windowWidth,
                                   o.windowHeight, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (!window_) {
            Log::Warning(std::string("Cannot open the window: ") + SDL_GetError());
            return false;
        }
        SDL_SetWindowMinimumSize(window_, 180, 320);
        if (!InitWindowCanvas(o)) return false;
    }
    // Blending is the resting state of the renderer. Code that switches it off for a fill has to
    // switch it back on afterwards.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    UpdateOutputSize();

    // One white pixel stands in for the picture of sprites without a texture; the colour
    // modulation turns it into any colour.
    SDL_Surface* white = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_ARGB8888);
    if (white) SDL_FillRect(white, nullptr, 0xffffffffu);
    white_ = Texture::FromSurface(white, "white");
    // With fontsLater set, text_ stays null until UseFonts is called; until then DrawText draws
    // nothing and MeasureText returns a zero size.
    if (!o.fontsLater) UseFonts(o.fonts ? *o.fonts : FontLocator::Find(o.fontPath, o.boldFontPath));

    // The canvas starts blank, so an early screenshot is well defined.
    if (target_) SDL_SetRenderTarget(renderer_, target_);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    if (target_) SDL_SetRenderTarget(renderer_, nullptr);
    return true;
}

// Needs renderer_, so it must not run before Init has made the canvas. A later call replaces the
// whole text renderer.
void SdlRenderer::UseFonts(FontLocator::Fonts fonts) {
    text_ = std::make_unique<TextRenderer>(renderer_, std::move(fonts));
}

// An empty name and "auto" mean Auto without a message; other unknown names mean Auto as well, but
// are logged.
SdlRenderer::Options::Present SdlRenderer::PresentFromName(const std::string& name) {
    if (name == "gpu") return Options::Present::Gpu;
    if (name == "software") return Options::Present::Software;
    if (!name.empty() && name != "auto") Log::Warning("Unknown window.present \"" + name + "\": auto");
    return Options::Present::Auto;
}

// Ends with one of two set-ups: a software canvas in surface_ that is copied to the window's
// pixels, or a target_ texture on a renderer that belongs to the window. Doubts about the graphics
// renderer lead to the software canvas unless Gpu was asked for.
bool SdlRenderer::InitWindowCanvas(const Options& o) {
    const int cw = static_cast<int>(canvas_.x), ch = static_cast<int>(canvas_.y);
    // A first choice without any probe result. It is replaced below if the mode is Auto and a
    // probe was handed in.
    WindowCanvas canvas = ChooseWindowCanvas(o.present, {});
    if (o.present == Options::Present::Auto && o.rendererProbe) {
        const RendererProbe::Answer answer = o.rendererProbe->Wait(o.rendererProbeSeconds);
        canvas = ChooseWindowCanvas(o.present, answer);
        const std::string said = std::string("Window renderer check: ") + VerdictName(answer.verdict) +
                                 (answer.detail.empty() ? "" : " (" + answer.detail + ")");
        if (answer.verdict == RendererProbe::Verdict::Gpu || answer.verdict == RendererProbe::Verdict::Software)
            Log::Info(said);
        else
            Log::Warning(said);
    }
    bool software = canvas == WindowCanvas::Software;
    if (!software) {
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
        // The second try drops the demand for acceleration but still needs render targets, because
        // the canvas is a target texture.
        if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_TARGETTEXTURE);
        std::string name;
        const bool rastersInSoftware = renderer_ && RendererProbe::RastersInSoftware(renderer_, &name);
        if (renderer_) Log::Info("Graphics driver: " + name);
        // Auto alone gives up a working renderer for this reason; with Gpu requested it is kept
        // although it rasters in software.
        if (renderer_ && o.present == Options::Present::Auto && rastersInSoftware) {
            // Each present would copy and scale the whole canvas on the processor:
            // the software canvas shows only what changed.
            SDL_DestroyRenderer(renderer_);
            // The pointer must be cleared: the software branch tests renderer_ to learn whether
            // its own renderer was made, and a stale value would pass that test if the surface
            // failed.
            renderer_ = nullptr;
            software = true;
        } else if (!renderer_) {
            Log::Warning(std::string("Cannot make a renderer for the window: ") + SDL_GetError());
            if (o.present == Options::Present::Gpu) return false;
            software = true;
        }
    }
    if (software) {
        // The window's own pixels, never a texture behind SDL's back.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        // Called here to find out whether the pixels can be reached; PresentToWindowSurface asks
        // again at each present. SDL does not allow a window surface together with a renderer on
        // the same window, so that renderer has to be gone by now.
        if (!SDL_GetWindowSurface(window_)) {
            Log::Warning(std::string("Cannot reach the window's pixels: ") + SDL_GetError());
            return false;
        }
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, cw, ch, 32, SDL_PIXELFORMAT_ARGB8888);
        if (surface_) renderer_ = SDL_CreateSoftwareRenderer(surface_);
        if (!renderer_) {
            Log::Warning(std::string("Cannot make the window's software canvas: ") + SDL_GetError());
            return false;
        }
        Log::Info("Renderer: software canvas, changed parts shown in the window");
        return true;
    }
    target_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, cw, ch);
    if (!target_) {
        Log::Warning(std::string("Cannot make the canvas texture: ") + SDL_GetError());
        return false;
    }
    // The canvas is scaled when it is copied to the window, and linear filtering applies to that
    // copy.
    SDL_SetTextureScaleMode(target_, SDL_ScaleModeLinear);
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer_, &info) == 0) Log::Info(std::string("Renderer: ") + info.name);
    return true;
}

// Textures go before the renderer that made them, and the renderer goes before the window and the
// surface it draws on. Sprite textures are shared with other owners, so those still alive just
// drop their upload for this renderer. Video is shut down last.
SdlRenderer::~SdlRenderer() {
    text_.reset();
    for (auto& [r, t] : corners_) SDL_DestroyTexture(t);
    for (auto& w : uploaded_)
        if (auto t = w.lock()) t->ReleaseUpload(renderer_);
    if (white_) white_->ReleaseUpload(renderer_);
    if (target_) SDL_DestroyTexture(target_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (surface_) SDL_FreeSurface(surface_);
    if (staging_) SDL_FreeSurface(staging_);
    if (startedVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// With high DPI the output in pixels can be larger than the window in its own units, so Letterbox
// is given both sizes. Offscreen there is no window, and the canvas is its own output.
void SdlRenderer::UpdateOutputSize() {
    if (!window_) {
        letterbox_ = Letterbox(canvas_, canvas_, canvas_);
        return;
    }
    int ow = 0, oh = 0, ww = 0, wh = 0;
    if (surface_)
        SDL_GetWindowSizeInPixels(window_, &ow, &oh);
    else
        SDL_GetRendererOutputSize(renderer_, &ow, &oh);
    SDL_GetWindowSize(window_, &ww, &wh);
    letterbox_ = Letterbox(canvas_, {static_cast<float>(ow), static_cast<float>(oh)},
                           {static_cast<float>(ww), static_cast<float>(wh)});
}

// False while in the background, hidden or minimized. The Begin methods then return false and
// leave inFrame_ as it was.
bool SdlRenderer::CanDraw() const {
    if (background_ || !renderer_) return false;
    if (window_ && (SDL_GetWindowFlags(window_) & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED))) return false;
    return true;
}

bool SdlRenderer::BeginFrame(Color clear) { return BeginWhole(clear, false); }

bool SdlRenderer::BeginWindowFrame(Color clear) { return BeginWhole(clear, true); }

// The render target is chosen first, because switching to a texture resets SDL's scale and clip.
// UseGrid follows, and the clip and the clear come after it.
bool SdlRenderer::BeginWhole(Color clear, bool windowFrame) {
    if (!CanDraw()) return false;
    UpdateOutputSize();
    if (target_) SDL_SetRenderTarget(renderer_, target_);
    UseGrid(windowFrame ? WindowFrameGrid() : 1);
    // grid_ is the scale for drawing now, while surfaceGrid_ remembers at which resolution the
    // canvas was last drawn whole. Regions and screenshots depend on the latter after the frame
    // has ended.
    surfaceGrid_ = grid_;
    windowFrame_ = windowFrame;
    clips_.clear();
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, Byte(clear.r), Byte(clear.g), Byte(clear.b), 255);
    SDL_RenderClear(renderer_);
    drawCalls_ = 0;
    inFrame_ = true;
    // The whole canvas is new, so the next present ignores the list of dirty rectangles.
    presentAll_ = true;
    return true;
}

// Returns 2 when a window frame should be drawn at half resolution, else 1. A canvas with an odd
// side stays at 1, since it cannot be halved evenly. A positive windowFrameGrid_ overrides the
// window's scale. Otherwise a 1080 pixel wide canvas shown 540 wide has scale 0.5 and gets 2; the
// small tolerance covers float rounding.
int SdlRenderer::WindowFrameGrid() const {
    if (!surface_ || static_cast<int>(canvas_.x) % 2 != 0 || static_cast<int>(canvas_.y) % 2 != 0) return 1;
    if (windowFrameGrid_ > 0) return windowFrameGrid_ == 2 ? 2 : 1;
    // A window showing the canvas at half its size or less: the canvas'
    // second pixel of every two would be averaged away on present anyway.
    return window_ && letterbox_.Scale() <= 0.5f + 1e-4f ? 2 : 1;
}

// Refreshes the letterbox first, because WindowFrameGrid reads its scale. The answer turns false
// when a resize changes the wanted grid, and stays so until a whole window frame is drawn at the
// new one.
bool SdlRenderer::RegionsDrawable() {
    if (window_) UpdateOutputSize();
    return surfaceGrid_ == WindowFrameGrid();
}

// Grows the rectangle outwards to multiples of the grid, so no drawn pixel is half inside. With
// grid 2, x 3 and w 4 (edges 3 and 7) become x 2 and w 6 (edges 2 and 8).
Rect SdlRenderer::AlignToWindowPixels(const Rect& rect) const {
    const float g = static_cast<float>(WindowFrameGrid());
    if (g == 1) return rect;
    const float x0 = std::floor(rect.x / g) * g, y0 = std::floor(rect.y / g) * g;
    const float x1 = std::ceil((rect.x + rect.w) / g) * g, y1 = std::ceil((rect.y + rect.h) / g) * g;
    return {x0, y0, x1 - x0, y1 - y0};
}

// Draw calls keep using canvas coordinates at either resolution; with grid 2 the renderer's scale
// of 0.5 brings them down to frame pixels.
void SdlRenderer::UseGrid(int grid) {
    grid_ = grid;
    // SDL scales every call from here on (clip rectangles included, so they are set after).
    SDL_RenderSetScale(renderer_, 1.0f / static_cast<float>(grid), 1.0f / static_cast<float>(grid));
}

// Rounds edges to multiples of the grid but stays in canvas units. With grid 2, the edges 3 and 7
// are 1.5 and 3.5 frame pixels, round to 2 and 4, and come back as 4 and 8.
SDL_Rect SdlRenderer::SnapDrawn(const Rect& r) const {
    if (grid_ == 1) return Snap(r);
    const float g = static_cast<float>(grid_);
    auto edge = [&](float v) { return grid_ * static_cast<int>(std::lround(v / g)); };
    const int x0 = edge(r.x), y0 = edge(r.y), x1 = edge(r.x + r.w), y1 = edge(r.y + r.h);
    return {x0, y0, x1 - x0, y1 - y0};
}

// Turns canvas units into frame pixels. The division is exact just for rectangles aligned to the
// grid, such as those from SnapDrawn.
SDL_Rect SdlRenderer::InSurface(const SDL_Rect& r) const {
    return {r.x / grid_, r.y / grid_, r.w / grid_, r.h / grid_};
}

// A half-resolution frame lies in the top-left quarter of the surface: 1080 by 1920 at grid 2 is
// 540 by 960. The pitch stays that of the full surface, because the rows are still that far apart.
PixelRows SdlRenderer::FrameInCanvas() const {
    PixelRows frame = Rows(surface_);
    frame.width /= surfaceGrid_;
    frame.height /= surfaceGrid_;
    return frame;
}

// Starts a frame that redraws one rectangle and keeps the other pixels of the canvas. Offscreen,
// without a set grid, it becomes a whole frame instead. On false no frame has begun, and the
// caller has to draw a whole one.
bool SdlRenderer::BeginRegion(Color clear, const Rect& region) {
    if (!window_ && windowFrameGrid_ <= 0) return BeginFrame(clear);
    if (!CanDraw()) return false;
    UpdateOutputSize();
    // The canvas must hold a window frame at the wanted resolution, else the
    // rest of the region's pixels would not match (the caller draws whole).
    if (surfaceGrid_ != WindowFrameGrid()) return false;
    if (target_) SDL_SetRenderTarget(renderer_, target_);
    UseGrid(surfaceGrid_);
    windowFrame_ = true;
    drawCalls_ = 0;
    inFrame_ = true;
    ClearRegion(clear, region);
    return true;
}

// Moves the same frame on to another rectangle. The guard on window and grid matches the one in
// BeginRegion: where that fell back to a whole frame, the canvas is already clear and must not be
// clipped to a part.
void SdlRenderer::AddRegion(Color clear, const Rect& region) {
    if (!inFrame_ || (!window_ && windowFrameGrid_ <= 0)) return;
    ClearRegion(clear, region);
}

// Makes the region the bottom entry of the clip stack, so each clip pushed later stays inside it.
// Clips still on the stack are dropped, and one PopClip too many would remove the region's own
// limit.
void SdlRenderer::ClearRegion(Color clear, const Rect& region) {
    const Rect aligned = grid_ == 1 ? region : AlignToWindowPixels(region);
    clips_.assign(1, Intersect(aligned, {0, 0, canvas_.x, canvas_.y}));
    ApplyClip();
    const SDL_Rect r = SnapDrawn(clips_.back());
    if (r.w > 0 && r.h > 0) {
        const SDL_Rect d = InSurface(r);
        // Kept in frame pixels, not canvas units, since the present scales from those.
        dirty_.push_back({d.x, d.y, d.w, d.h});
    }
    // The clear colour is opaque, so old pixels are replaced and there is nothing to mix.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, Byte(clear.r), Byte(clear.g), Byte(clear.b), 255);
    SDL_RenderFillRect(renderer_, &r);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

// Does nothing unless a frame is open. An offscreen canvas is finished once the queued drawing has
// reached its pixels; a surface canvas with a window is copied to the window's pixels; a texture
// canvas is drawn into the window by the renderer.
void SdlRenderer::EndFrame() {
    if (!inFrame_) return;
    inFrame_ = false;
    if (text_) text_->EndFrame();
    clips_.clear();
    SDL_RenderSetClipRect(renderer_, nullptr);
    // Forgets textures that no longer exist, so the list does not keep growing as pictures come
    // and go.
    std::erase_if(uploaded_, [](const std::weak_ptr<Texture>& w) { return w.expired(); });
    if (surface_) {
        // SDL may hold draw calls back in a queue. They must reach the surface before its pixels
        // are read for the window.
        SDL_RenderFlush(renderer_);
        if (window_) PresentToWindowSurface();
        return;
    }
    // The whole window gets the bar colour first, and what the canvas copy leaves uncovered
    // remains as bars.
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, Byte(barColor_.r), Byte(barColor_.g), Byte(barColor_.b), 255);
    SDL_RenderClear(renderer_);
    SDL_Rect vp = Snap(letterbox_.Viewport());
    SDL_RenderCopy(renderer_, target_, nullptr, &vp);
    SDL_RenderPresent(renderer_);
}

// Scales the canvas into the window's surface, either whole or just the parts that cover the dirty
// rectangles, and then tells SDL which window areas to show.
void SdlRenderer::PresentToWindowSurface() {
    SDL_Surface* window = SDL_GetWindowSurface(window_);  // a new one after a resize
    if (!window) {
        Log::Warning(std::string("Cannot reach the window's pixels: ") + SDL_GetError());
        return;
    }
    // A surface that is new or has another size does not hold the earlier picture, so updating
    // parts of it would leave the rest wrong.
    const bool all = presentAll_ || window != presented_ || window->w != presentedW_ || window->h != presentedH_;
    presentAll_ = false;
    const std::vector<PixelRect> changed = std::move(dirty_);
    // A moved-from vector is valid but its content is unspecified; clearing it makes sure the next
    // frame starts with an empty list.
    dirty_.clear();
    presented_ = window;
    presentedW_ = window->w;
    presentedH_ = window->h;
    // Scaled straight into the window's pixels when they are laid out like the
    // canvas' (ignoring alpha), else through a window-sized copy that SDL converts.
    const Uint32 format = window->format->format;
    const bool direct = format == SDL_PIXELFORMAT_ARGB8888 || format == SDL_PIXELFORMAT_RGB888;
    // The copy is reused until the window's size changes. It needs no refill for partial updates,
    // since just the rectangles scaled in this call are copied on from it.
    if (!direct && (!staging_ || staging_->w != window->w || staging_->h != window->h)) {
        if (staging_) SDL_FreeSurface(staging_);
        staging_ = SDL_CreateRGBSurfaceWithFormat(0, window->w, window->h, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!staging_) {
            Log::Warning(std::string("Cannot show the canvas in the window: ") + SDL_GetError());
            return;
        }
    }
    SDL_Surface* out = direct ? window : staging_;
    const SDL_Rect vp = Snap(letterbox_.Viewport());
    if (SDL_MUSTLOCK(out)) SDL_LockSurface(out);
    SDL_LockSurface(surface_);
    const PixelScaler scaler(FrameInCanvas(), Rows(out), {vp.x, vp.y, vp.w, vp.h});
    std::vector<SDL_Rect> shown;
    if (all) {
        shown.push_back({0, 0, out->w, out->h});
    } else {
        for (const PixelRect& c : changed) {
            // Covering maps a changed canvas rectangle to the window pixels affected by it; parts
            // that come out empty are left out of the update.
            const PixelRect part = scaler.Covering(c);
            if (!part.Empty()) shown.push_back({part.x, part.y, part.w, part.h});
        }
    }
    for (const SDL_Rect& r : shown) scaler.Scale({r.x, r.y, r.w, r.h});
    SDL_UnlockSurface(surface_);
    if (SDL_MUSTLOCK(out)) SDL_UnlockSurface(out);
    if (all) {
        // The bars around the canvas.
        const Uint32 bar = SDL_MapRGB(out->format, Byte(barColor_.r), Byte(barColor_.g), Byte(barColor_.b));
        // Above, below, left and right of the viewport. In a 1000 by 900 window with the viewport
        // at x 200 and 600 wide over the full height, the first two have no height and are
        // skipped, and the sides are 200 wide each.
        const SDL_Rect bars[4] = {{0, 0, out->w, vp.y},
                                  {0, vp.y + vp.h, out->w, out->h - vp.y - vp.h},
                                  {0, vp.y, vp.x, vp.h},
                                  {vp.x + vp.w, vp.y, out->w - vp.x - vp.w, vp.h}};
        for (const SDL_Rect& b : bars)
            if (b.w > 0 && b.h > 0) SDL_FillRect(out, &b, bar);
    }
    // No changed part is visible in the window, so there is nothing to copy or update.
    if (shown.empty()) return;
    // The loop takes each rectangle by value because SDL_BlitSurface writes the clipped area back
    // into its destination argument, and the list is still needed for the update below.
    if (!direct)
        for (SDL_Rect r : shown) SDL_BlitSurface(staging_, &r, window, &r);
    if (all)
        SDL_UpdateWindowSurface(window_);
    else
        SDL_UpdateWindowSurfaceRects(window_, shown.data(), static_cast<int>(shown.size()));
}

// An empty stack means no clip at all. An empty top rectangle means nothing can show, and the draw
// methods return early on it.
bool SdlRenderer::Clipped() const { return !clips_.empty() && (clips_.back().w <= 0 || clips_.back().h <= 0); }

// Passes the top of the stack to SDL, snapped like the drawing itself, so clip edges and shape
// edges fall on the same pixels.
void SdlRenderer::ApplyClip() {
    if (clips_.empty()) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    SDL_Rect r = SnapDrawn(clips_.back());
    if (r.w < 0) r.w = 0;
    if (r.h < 0) r.h = 0;
    SDL_RenderSetClipRect(renderer_, &r);
}

// Each entry is already cut by the one below it, so a nested clip can shrink the area but never
// widen it, and the top entry alone describes the full clip.
void SdlRenderer::PushClip(const Rect& rect) {
    clips_.push_back(clips_.empty() ? Intersect(rect, {0, 0, canvas_.x, canvas_.y}) : Intersect(rect, clips_.back()));
    ApplyClip();
}

void SdlRenderer::PopClip() {
    if (clips_.empty()) {
        Log::Error("PopClip without PushClip");
        return;
    }
    clips_.pop_back();
    ApplyClip();
}

// The caller must have set the renderer's draw colour to the same colour: the SDL path uses that
// one, while BlendOnCanvas takes the argument.
void SdlRenderer::FillOpaqueOrBlended(const SDL_Rect& r, SDL_Color color) {
    if (color.a < 255 && surface_ && ownBlending_) {
        BlendOnCanvas(r, color);
        return;
    }
    // A solid colour looks the same without blending; a software renderer then fills instead of mixing.
    if (color.a == 255) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_RenderFillRect(renderer_, &r);
    if (color.a == 255) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

// Writes the surface's pixels itself, so the renderer's clip and scale have no effect here: the
// rectangle is converted to frame pixels and cut by FrameClip by hand.
void SdlRenderer::BlendOnCanvas(const SDL_Rect& rect, SDL_Color c) {
    // In the surface's own pixels (a window frame of half resolution fills a quarter of it).
    SDL_Rect area = InSurface(rect);
    const PixelRect k = FrameClip();
    const SDL_Rect clip{k.x, k.y, k.w, k.h};
    if (!SDL_IntersectRect(&area, &clip, &area)) return;
    // What SDL's software renderer does for a blended fill on ARGB pixels, per
    // channel: the colour premultiplied by alpha (alpha itself for alpha), plus
    // what was there times 255 - alpha, each product divided by 255 and rounded
    // down. Read from one table per channel.
    const unsigned inva = 255u - c.a;
    // Colour 200 at alpha 128 adds 200 * 128 / 255 = 100. Over an old value of 100, which keeps
    // 100 * 127 / 255 = 49, the result is 149.
    const unsigned add[4] = {c.b * c.a / 255u, c.g * c.a / 255u, c.r * c.a / 255u, c.a};  // B, G, R, A
    uint32_t table[4][256];
    // The kept share is at most 255 - a and the added one at most a, so a sum never passes 255 and
    // cannot spill into the next channel. Entries are already shifted into place and just need to
    // be joined.
    for (unsigned v = 0; v < 256; ++v)
        for (unsigned k = 0; k < 4; ++k) table[k][v] = (v * inva / 255u + add[k]) << (8 * k);
    SDL_RenderFlush(renderer_);  // everything drawn before lies in the pixels now
    auto* rows = static_cast<uint8_t*>(surface_->pixels);
    for (int y = area.y; y < area.y + area.h; ++y) {
        // The pitch is in bytes, so the row is found through a byte pointer before area.x is added
        // in whole pixels.
        auto* p = reinterpret_cast<uint32_t*>(rows + static_cast<ptrdiff_t>(y) * surface_->pitch) + area.x;
        for (int x = 0; x < area.w; ++x) {
            const uint32_t d = p[x];
            p[x] = table[0][d & 0xff] | table[1][(d >> 8) & 0xff] | table[2][(d >> 16) & 0xff] | table[3][d >> 24];
        }
    }
}

void SdlRenderer::FillRect(const Rect& rect, Color color) {
    if (color.a <= 0 || rect.w <= 0 || rect.h <= 0 || Clipped()) return;
    SDL_Rect r = SnapDrawn(rect);
    // Snapping can make a thin rectangle vanish: x 0 with w 0.4 has both edges at 0.
    if (r.w <= 0 || r.h <= 0) return;
    SDL_Color c = ToSdl(color);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    FillOpaqueOrBlended(r, c);
    ++drawCalls_;
}

// Makes the picture once per radius, counted in frame pixels, and keeps it in corners_ until the
// destructor. A texture that could not be created is stored as null, so that radius is not tried
// again.
SDL_Texture* SdlRenderer::Corner(int radius) {
    auto it = corners_.find(radius);
    if (it != corners_.end()) return it->second;
    // A quarter disc, centred on the corner square's bottom-right, with 4x4 supersampled edges.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, radius, radius, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return nullptr;
    SDL_LockSurface(s);
    const float r = static_cast<float>(radius);
    for (int y = 0; y < radius; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < radius; ++x) {
            int inside = 0;
            for (int sy = 0; sy < 4; ++sy)
                for (int sx = 0; sx < 4; ++sx) {
                    // Samples lie at 1/8, 3/8, 5/8 and 7/8 of the pixel, measured from the point
                    // (r, r). With radius 1, 13 of the 16 fall inside the disc, which gives 13 *
                    // 255 / 16, rounded to 207.
                    float dx = r - (x + (sx + 0.5f) / 4), dy = r - (y + (sy + 0.5f) / 4);
                    if (dx * dx + dy * dy <= r * r) ++inside;
                }
            uint32_t a = static_cast<uint32_t>(std::lround(inside * 255.0 / 16));
            // The colour is white and the shape lies in alpha alone, so colour modulation can tint
            // the same picture for each use.
            row[x] = (a << 24) | 0xffffffu;
        }
    }
    SDL_UnlockSurface(s);
    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, s);
    SDL_FreeSurface(s);
    if (t) {
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(t, SDL_ScaleModeNearest);
    }
    corners_[radius] = t;
    return t;
}

// Draws four corner pictures and three rectangles between them. It falls back to a plain FillRect
// when the radius rounds to nothing or the corner picture cannot be made.
void SdlRenderer::FillRoundedRect(const Rect& rect, float radius, Color color) {
    if (color.a <= 0 || Clipped()) return;
    SDL_Rect b = SnapDrawn(rect);
    if (b.w <= 0 || b.h <= 0) return;
    const float g = static_cast<float>(grid_);
    // The radius is limited to half the box and to 512, then rounded to a multiple of the grid.
    // With grid 2, a radius of 15 is 7.5 frame pixels, becomes 8, and ends up as 16 canvas units.
    int r = grid_ * static_cast<int>(std::lround(std::min({radius, b.w / 2.0f, b.h / 2.0f, 512.0f}) / g));
    if (r < 1) {
        FillRect(rect, color);
        return;
    }
    // The corner's picture is made at the frame's resolution and copied pixel for pixel.
    SDL_Texture* corner = Corner(r / grid_);
    if (!corner) {
        FillRect(rect, color);
        return;
    }
    SDL_Color c = ToSdl(color);
    SDL_SetTextureColorMod(corner, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(corner, c.a);
    const SDL_Rect corners[4] = {
        {b.x, b.y, r, r}, {b.x + b.w - r, b.y, r, r}, {b.x, b.y + b.h - r, r, r}, {b.x + b.w - r, b.y + b.h - r, r, r}};
    // The one picture is the top-left corner; mirroring it yields the other three.
    const SDL_RendererFlip flips[4] = {SDL_FLIP_NONE, SDL_FLIP_HORIZONTAL, SDL_FLIP_VERTICAL,
                                       static_cast<SDL_RendererFlip>(SDL_FLIP_HORIZONTAL | SDL_FLIP_VERTICAL)};
    for (int i = 0; i < 4; ++i) SDL_RenderCopyEx(renderer_, corner, nullptr, &corners[i], 0, nullptr, flips[i]);
    // The rest in three pieces that do not overlap, so a translucent colour stays even.
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    const SDL_Rect pieces[3] = {
        {b.x + r, b.y, b.w - 2 * r, r}, {b.x, b.y + r, b.w, b.h - 2 * r}, {b.x + r, b.y + b.h - r, b.w - 2 * r, r}};
    // A fully rounded box leaves empty pieces: 40 wide with r 20 has a middle of width 0.
    for (const SDL_Rect& p : pieces)
        if (p.w > 0 && p.h > 0) FillOpaqueOrBlended(p, c);
    drawCalls_ += 7;
}

// Returns the texture's copy on this renderer, uploading it if needed, or null for a texture of
// another class. New uploads are remembered through weak pointers so that the destructor can
// release them; white_ is left out, as the destructor handles it by itself.
SDL_Texture* SdlRenderer::Prepare(const std::shared_ptr<ITexture>& texture) {
    auto t = std::dynamic_pointer_cast<Texture>(texture);
    if (!t) return nullptr;
    bool fresh = !t->IsUploadedTo(renderer_);
    SDL_Texture* g = t->Upload(renderer_);
    if (fresh && g && t != white_) {
        uploaded_.push_back(t);
        ++uploads_;
    }
    return g;
}

// True just when this call did the upload; a texture that was already there gives false.
bool SdlRenderer::UploadAhead(const std::shared_ptr<ITexture>& texture) {
    auto t = std::dynamic_pointer_cast<Texture>(texture);
    if (!t || t->IsUploadedTo(renderer_)) return false;
    return Prepare(texture) != nullptr;
}

// Answers without uploading. The white pixel and textures without pixels never count as waiting.
bool SdlRenderer::NeedsUpload(const std::shared_ptr<ITexture>& texture) const {
    const auto* t = dynamic_cast<const Texture*>(texture.get());
    return t && t != white_.get() && !t->IsUploadedTo(renderer_) && t->HasPixels();
}

// Chooses among four ways to draw: nine slices, a fan of triangles for a partial radial fill, a
// snapped upright copy and a turned copy. The last two try this class' own pixel blending first
// for window frames on a surface, and use SDL when that declines.
void SdlRenderer::DrawSprite(const Sprite& sprite, const QuadDraw& q) {
    if (q.color.a <= 0 || q.dest.w <= 0 || q.dest.h <= 0 || Clipped()) return;
    const bool plain = !sprite.texture;
    SDL_Texture* tex = Prepare(plain ? std::static_pointer_cast<ITexture>(white_) : sprite.texture);
    if (!tex) return;
    const float texW = plain ? 1.0f : static_cast<float>(sprite.texture->Width());
    const float texH = plain ? 1.0f : static_cast<float>(sprite.texture->Height());
    const Rect src = plain ? Rect{0, 0, 1, 1} : sprite.rect;
    if (src.w <= 0 || src.h <= 0) return;
    const Rect& full = q.dest;
    // Without a fill method the fill amount is ignored, so even a zero there draws the full
    // picture.
    const float amount = q.fillMethod == FillMethod::None ? 1.0f : Mathf::Clamp01(q.fillAmount);
    if (amount <= 0) return;
    SDL_Color c = ToSdl(q.color);
    // The pivot's y counts from the bottom while canvas y grows downwards: pivot.y 0 is the lower
    // edge of the box and 1 the upper.
    const Vector2 pivotPx{full.x + q.pivot.x * full.w, full.y + (1 - q.pivot.y) * full.h};
    const int flip = (q.flipX ? SDL_FLIP_HORIZONTAL : 0) | (q.flipY ? SDL_FLIP_VERTICAL : 0);

    // This comes before the fills, so a sliced sprite is drawn whole at any fill amount above
    // zero.
    if (q.sliced && !plain && !sprite.border.IsZero()) {
        DrawSliced(tex, sprite, q, c, pivotPx, flip);
        return;
    }

    // A full circle is the whole quad, so an amount of 1 goes on to the ordinary copy below.
    if (q.fillMethod == FillMethod::Radial360 && amount < 1) {
        // A fan from the centre over the swept part of the quad, on the unit square (u right, v up).
        const float start[4] = {-90, 0, 90, 180};
        // Angles run counter-clockwise from the right, so the origins 0 to 3 are bottom, right,
        // top and left.
        const float a0 = start[std::clamp(q.fillOrigin, 0, 3)];
        const float dir = q.fillClockwise ? -1.0f : 1.0f;
        const float sweep = amount * 360;
        std::vector<float> angles{a0};
        // Adds the quad's corners that the sweep passes, since a straight edge between two rim
        // points would cut them off. From the top, clockwise, at amount 0.5, the sweep is 180 and
        // the corners lie at 45, 315, 225 and 135; the first and last are kept, and the final
        // angles are 90, 45, -45 and -90: three triangles over the right half.
        for (int k = 0; k < 4; ++k) {
            // How far along the sweep the corner lies.
            float d = std::fmod((45.0f + 90 * k - a0) * dir + 720, 360.0f);
            if (d > 0 && d < sweep) angles.push_back(d);
        }
        // The first entry is the start angle itself, not a distance along the sweep, so sorting
        // leaves it in front.
        std::sort(angles.begin() + 1, angles.end());
        angles.erase(std::unique(angles.begin() + 1, angles.end()), angles.end());
        for (size_t i = 1; i < angles.size(); ++i) angles[i] = a0 + dir * angles[i];
        angles.push_back(a0 + dir * sweep);

        const float rad = -q.rotation * Mathf::PI / 180;  // y down: counter-clockwise on screen
        const float cs = std::cos(rad), sn = std::sin(rad);
        auto vertex = [&](float u, float v) {
            float x = full.x + u * full.w, y = full.y + (1 - v) * full.h;
            float dx = x - pivotPx.x, dy = y - pivotPx.y;
            SDL_Vertex out;
            out.position = {pivotPx.x + dx * cs - dy * sn, pivotPx.y + dx * sn + dy * cs};
            out.color = c;
            // Flips act on the texture coordinates alone, so the swept shape keeps its direction.
            // Since v points up and texture rows run down, the unflipped case is the one that uses
            // 1 - v.
            float tu = q.flipX ? 1 - u : u, tv = q.flipY ? v : 1 - v;
            out.tex_coord = {(src.x + tu * src.w) / texW, (src.y + tv * src.h) / texH};
            return out;
        };
        auto edge = [&](float degrees) {
            float a = degrees * Mathf::PI / 180, dx = std::cos(a), dy = std::sin(a);
            // Stretches the ray until it meets the unit square's edge. At 45 degrees both parts
            // are 0.707 and t is 0.707, which lands on the corner (1, 1).
            float t = 0.5f / std::max(std::fabs(dx), std::fabs(dy));
            return vertex(0.5f + dx * t, 0.5f + dy * t);
        };
        std::vector<SDL_Vertex> verts;
        SDL_Vertex centre = vertex(0.5f, 0.5f);
        for (size_t i = 0; i + 1 < angles.size(); ++i) {
            verts.push_back(centre);
            verts.push_back(edge(angles[i]));
            verts.push_back(edge(angles[i + 1]));
        }
        // The tint is carried by the vertices, so the texture's own modulation is left neutral.
        SDL_SetTextureColorMod(tex, 255, 255, 255);
        SDL_SetTextureAlphaMod(tex, 255);
        SDL_RenderGeometry(renderer_, tex, verts.data(), static_cast<int>(verts.size()), nullptr, 0);
        ++drawCalls_;
        return;
    }

    // Linear fills crop the quad; the texture is cropped to match (mirrored when flipped).
    float u0 = 0, u1 = 1, v0 = 0, v1 = 1;  // fractions of the quad from its top-left
    if (q.fillMethod == FillMethod::Horizontal) {
        if (q.fillOrigin == 1)
            u0 = 1 - amount;  // from the right
        else
            u1 = amount;  // from the left
    } else if (q.fillMethod == FillMethod::Vertical) {
        if (q.fillOrigin == 1)
            v1 = amount;  // from the top
        else
            v0 = 1 - amount;  // from the bottom
    }
    SDL_Rect s;
    if (plain) {
        s = {0, 0, 1, 1};
    } else {
        // A flipped picture is cropped on the opposite side, because the copy mirrors it
        // afterwards: filled from the left by 0.25 with flipX, the quad's 0 to 0.25 shows the
        // texture's 0.75 to 1.
        float su0 = q.flipX ? 1 - u1 : u0, su1 = q.flipX ? 1 - u0 : u1;
        float sv0 = q.flipY ? 1 - v1 : v0, sv1 = q.flipY ? 1 - v0 : v1;
        int x0 = static_cast<int>(std::lround(src.x + su0 * src.w)),
            x1 = static_cast<int>(std::lround(src.x + su1 * src.w));
        int y0 = static_cast<int>(std::lround(src.y + sv0 * src.h)),
            y1 = static_cast<int>(std::lround(src.y + sv1 * src.h));
        // A fill too small for one texel draws nothing: 10 texels at 0.04 round to none.
        if (x1 <= x0 || y1 <= y0) return;
        s = {x0, y0, x1 - x0, y1 - y0};
        // The quad follows the whole texels actually shown, so a gauge never stretches its picture.
        float fx0 = (x0 - src.x) / src.w, fx1 = (x1 - src.x) / src.w;
        float fy0 = (y0 - src.y) / src.h, fy1 = (y1 - src.y) / src.h;
        // Converts the rounded texels back to fractions of the quad. For 10 texels at amount 0.33,
        // three are shown and u1 becomes 0.3, so the quad is 30 percent wide, not 33.
        u0 = q.flipX ? 1 - fx1 : fx0, u1 = q.flipX ? 1 - fx0 : fx1;
        v0 = q.flipY ? 1 - fy1 : fy0, v1 = q.flipY ? 1 - fy0 : fy1;
    }
    SDL_FRect d{full.x + u0 * full.w, full.y + v0 * full.h, (u1 - u0) * full.w, (v1 - v0) * full.h};
    SDL_SetTextureColorMod(tex, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(tex, c.a);
    if (q.rotation == 0) {
        SDL_Rect di = SnapDrawn({d.x, d.y, d.w, d.h});
        if (di.w <= 0 || di.h <= 0) return;
        // An opaque picture copied upright at full alpha looks the same without
        // blending, which costs a software renderer most of a copy's time.
        const bool opaque = !plain && c.a == 255 && flip == 0 &&
                            static_cast<const Texture*>(sprite.texture.get())->OpaqueIn(s.x, s.y, s.w, s.h);
        // A scaled picture blended in a window's frame: one pass of our own.
        if (!opaque && !plain && windowFrame_ && surface_ && (di.w != s.w || di.h != s.h) &&
            DrawScaled(static_cast<const Texture&>(*sprite.texture), tex, s, di, c, flip)) {
            // True from DrawScaled means the picture is done, even if all of it was clipped away.
            ++drawCalls_;
            return;
        }
        if (opaque) SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_NONE);
        SDL_RenderCopyEx(renderer_, tex, &s, &di, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
        // The upload is reused by later draws that count on blending, so the mode must not stay
        // off.
        if (opaque) SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    } else {
        // A turned picture in a window's frame: one pass of our own.
        if (windowFrame_ && surface_ && !plain &&
            DrawTurned(static_cast<const Texture&>(*sprite.texture), tex, s, d.x, d.y, d.w, d.h, pivotPx, q.rotation, c,
                       flip)) {
            ++drawCalls_;
            return;
        }
        // SDL wants the centre relative to the destination's corner. A linear fill may have moved
        // that corner, so d is subtracted rather than the full box. The angle is negated because
        // SDL turns clockwise.
        SDL_FPoint centre{pivotPx.x - d.x, pivotPx.y - d.y};
        SDL_RenderCopyExF(renderer_, tex, &s, &d, -q.rotation, &centre, static_cast<SDL_RendererFlip>(flip));
    }
    ++drawCalls_;
}

// The current clip in frame pixels, cut to the frame itself. Code that writes pixels directly
// depends on it to stay inside the surface's memory, and it needs surface_ to exist.
PixelRect SdlRenderer::FrameClip() const {
    PixelRect clip{0, 0, surface_->w / grid_, surface_->h / grid_};
    if (!clips_.empty()) {
        const SDL_Rect k = InSurface(SnapDrawn(clips_.back()));
        const int x0 = std::max(clip.x, k.x), y0 = std::max(clip.y, k.y);
        const int x1 = std::min(clip.x + clip.w, k.x + k.w), y1 = std::min(clip.y + clip.h, k.y + k.h);
        clip = {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    }
    return clip;
}

// Finds pixels to sample for one part of a texture and points rows at them. Null means there are
// none, and the caller leaves the drawing to SDL.
const Texture::Part* SdlRenderer::SourceFor(const Texture& texture, SDL_Texture* tex, const SDL_Rect& from,
                                            float drawnW, float drawnH, PixelRows* rows) {
    const Texture::Part* part = PartPixels(texture, tex, from);
    if (!part) return nullptr;
    // The half-size copy is used when both sides are drawn below three quarters: 100 by 100 drawn
    // at 60 by 60 takes it, at 75 by 75 it does not. Odd sides round up, so 5 becomes 3.
    int w = from.w, h = from.h;
    // Drawn at well under its size, a picture is sampled from its half-size copy
    // (two taps of the full one would skip pixels and break thin lines).
    if (drawnW * 4 < w * 3 && drawnH * 4 < h * 3)
        if (const Texture::Part* half = texture.KeptHalf(from.x, from.y, from.w, from.h))
            part = half, w = (w + 1) / 2, h = (h + 1) / 2;
    *rows = {const_cast<uint32_t*>(part->pixels.data()), w, h, w * 4};
    return part;
}

// Blends a scaled, upright part straight into the surface. Returns false when no source pixels
// could be had, before touching the canvas, so SDL can still draw the picture.
bool SdlRenderer::DrawScaled(const Texture& texture, SDL_Texture* tex, const SDL_Rect& from, const SDL_Rect& to,
                             SDL_Color color, int flip) {
    const SDL_Rect d = InSurface(to);
    PixelRows src;
    const Texture::Part* part = SourceFor(texture, tex, from, static_cast<float>(d.w), static_cast<float>(d.h), &src);
    if (!part) return false;
    const PixelRect clip = FrameClip();
    if (clip.Empty()) return true;
    SDL_RenderFlush(renderer_);  // everything drawn before lies in the pixels now
    BlendScaled(src, Rows(surface_), clip, {d.x, d.y, d.w, d.h}, (flip & SDL_FLIP_HORIZONTAL) != 0,
                (flip & SDL_FLIP_VERTICAL) != 0, {color.r, color.g, color.b, color.a}, part->first.data(),
                part->end.data());
    return true;
}

bool SdlRenderer::DrawTurned(const Texture& texture, SDL_Texture* tex, const SDL_Rect& from, float x, float y, float w,
                             float h, Vector2 pivot, float degrees, SDL_Color color, int flip) {
    // The frame's pixels are grid times larger than canvas units, so position, size and pivot are
    // all divided. They stay fractional, since a turned picture is not snapped.
    const float g = static_cast<float>(grid_);
    PixelRows src;
    if (!SourceFor(texture, tex, from, w / g, h / g, &src)) return false;
    const PixelRect clip = FrameClip();
    if (clip.Empty()) return true;
    SDL_RenderFlush(renderer_);  // everything drawn before lies in the pixels now
    TurnedQuad quad;
    quad.x = x / g, quad.y = y / g, quad.w = w / g, quad.h = h / g;
    quad.pivotX = pivot.x / g, quad.pivotY = pivot.y / g;
    quad.degrees = degrees;
    quad.flipX = (flip & SDL_FLIP_HORIZONTAL) != 0, quad.flipY = (flip & SDL_FLIP_VERTICAL) != 0;
    quad.r = color.r, quad.g = color.g, quad.b = color.b, quad.a = color.a;
    BlendTurned(src, Rows(surface_), clip, quad);
    return true;
}

// Looks for kept pixels first, then copies them from the texture, and reads them back from the
// renderer as a last resort. Whatever it obtains is handed to the texture to keep, so the next
// draw of the same part finds it at the first step.
const Texture::Part* SdlRenderer::PartPixels(const Texture& texture, SDL_Texture* tex, const SDL_Rect& part) {
    if (const Texture::Part* kept = texture.KeptPart(part.x, part.y, part.w, part.h)) return kept;
    // Big pictures are not copied for this (the copies are kept): SDL draws them.
    if (part.w <= 0 || part.h <= 0 || part.w > 512 || part.h > 512) return nullptr;
    std::vector<uint32_t> pixels;
    if (!texture.CopyPart(part.x, part.y, part.w, part.h, &pixels) && !ReadBack(tex, part, &pixels)) return nullptr;
    return &texture.KeepPart(part.x, part.y, part.w, part.h, std::move(pixels));
}

// Draws the part into a temporary target texture and reads that. It is refused when the canvas is
// itself a target, since the end of this method switches back to the default target, which is the
// surface.
bool SdlRenderer::ReadBack(SDL_Texture* tex, const SDL_Rect& part, std::vector<uint32_t>* out) {
    if (target_) return false;
    SDL_Texture* copy =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, part.w, part.h);
    if (!copy) return false;
    SDL_RenderFlush(renderer_);
    bool ok = SDL_SetRenderTarget(renderer_, copy) == 0;
    if (ok) {
        // Copied as it is: no blending, no tint.
        SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
        // The caller has already set the tint for its own draw, and SDL may still have to do that
        // draw, so the modes are saved here and put back below.
        Uint8 r = 255, g = 255, b = 255, a = 255;
        SDL_GetTextureBlendMode(tex, &mode);
        SDL_GetTextureColorMod(tex, &r, &g, &b);
        SDL_GetTextureAlphaMod(tex, &a);
        SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_NONE);
        SDL_SetTextureColorMod(tex, 255, 255, 255);
        SDL_SetTextureAlphaMod(tex, 255);
        out->resize(static_cast<size_t>(part.w) * static_cast<size_t>(part.h));
        ok = SDL_RenderCopy(renderer_, tex, &part, nullptr) == 0 &&
             SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, out->data(), part.w * 4) == 0;
        SDL_SetTextureBlendMode(tex, mode);
        SDL_SetTextureColorMod(tex, r, g, b);
        SDL_SetTextureAlphaMod(tex, a);
        // Scale and clip are set again after the return to the surface, so the open frame goes on
        // as before.
        SDL_SetRenderTarget(renderer_, nullptr);
        UseGrid(grid_);
        ApplyClip();
    }
    SDL_DestroyTexture(copy);
    return ok;
}

// Rounds the sprite's rectangle to whole texels before asking. A sprite without a texture, or with
// one of another class, is reported as not opaque.
bool SdlRenderer::IsOpaque(const Sprite& sprite) const {
    auto t = std::dynamic_pointer_cast<Texture>(sprite.texture);
    if (!t) return false;
    const SDL_Rect r = Snap(sprite.rect);
    return t->OpaqueIn(r.x, r.y, r.w, r.h);
}

// Draws a three by three grid: corners keep their border size times borderScale, edges stretch
// along one axis and the centre along both. A borderScale of zero or less counts as 1.
void SdlRenderer::DrawSliced(SDL_Texture* tex, const Sprite& sprite, const QuadDraw& q, SDL_Color c, Vector2 pivotPx,
                             int flip) {
    const Rect& full = q.dest;
    const SpriteBorder& b = sprite.border;
    const float k = q.borderScale > 0 ? q.borderScale : 1;
    float l = b.left * k, r = b.right * k, t = b.top * k, bo = b.bottom * k;
    // A box smaller than its fixed parts shrinks them evenly.
    if (l + r > full.w) {
        // Borders of 30 and 10 in a box 20 wide get the factor 0.5 and become 15 and 5, which fill
        // it exactly and leave no centre column.
        float f = full.w / (l + r);
        l *= f, r *= f;
    }
    if (t + bo > full.h) {
        float f = full.h / (t + bo);
        t *= f, bo *= f;
    }
    // Flipped, the picture's left inset lies on the right of the box.
    const float dl = q.flipX ? r : l, dr = q.flipX ? l : r;
    const float dt = q.flipY ? bo : t, db = q.flipY ? t : bo;
    const float xs[4] = {full.x, full.x + dl, full.x + full.w - dr, full.x + full.w};
    const float ys[4] = {full.y, full.y + dt, full.y + full.h - db, full.y + full.h};
    const Rect& s = sprite.rect;
    // Texel edges use the unscaled borders: borderScale changes how large a border is drawn, not
    // which part of the picture it shows.
    const long sx[4] = {std::lround(s.x), std::lround(s.x + b.left), std::lround(s.x + s.w - b.right),
                        std::lround(s.x + s.w)};
    const long sy[4] = {std::lround(s.y), std::lround(s.y + b.top), std::lround(s.y + s.h - b.bottom),
                        std::lround(s.y + s.h)};
    SDL_SetTextureColorMod(tex, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(tex, c.a);
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            // Under a flip each cell takes its picture from the opposite cell, and the copy then
            // mirrors that piece, so the box as a whole is mirrored.
            const int si = q.flipX ? 2 - i : i, sj = q.flipY ? 2 - j : j;
            SDL_Rect src{static_cast<int>(sx[si]), static_cast<int>(sy[sj]), static_cast<int>(sx[si + 1] - sx[si]),
                         static_cast<int>(sy[sj + 1] - sy[sj])};
            // A side without a border gives cells with no texels, which are skipped.
            if (src.w <= 0 || src.h <= 0) continue;
            SDL_FRect d{xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]};
            if (d.w <= 0 || d.h <= 0) continue;
            if (q.rotation == 0) {
                SDL_Rect di = SnapDrawn({d.x, d.y, d.w, d.h});
                if (di.w > 0 && di.h > 0)
                    SDL_RenderCopyEx(renderer_, tex, &src, &di, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
            } else {
                // Each piece turns about the same point of the canvas, expressed from its own
                // corner, so the nine stay together.
                SDL_FPoint centre{pivotPx.x - d.x, pivotPx.y - d.y};
                SDL_RenderCopyExF(renderer_, tex, &src, &d, -q.rotation, &centre, static_cast<SDL_RendererFlip>(flip));
            }
        }
    drawCalls_ += 9;
}

void SdlRenderer::DrawText(const std::string& text, const Rect& box, const TextStyle& style) {
    if (Clipped() || !text_) return;
    text_->Draw(text, box, style);
    ++drawCalls_;
}

Vector2 SdlRenderer::MeasureText(const std::string& text, const TextStyle& style, float maxWidth) {
    return text_ ? text_->Measure(text, style, maxWidth) : Vector2{};
}

// Writes the canvas as a PNG from one of three sources: a low-resolution surface scaled up, a full
// surface read in place, or the renderer's pixels read back. A failed row ends the loops through
// ok.
bool SdlRenderer::SaveScreenshot(const std::string& path) {
    const int w = static_cast<int>(canvas_.x), h = static_cast<int>(canvas_.y);
    std::error_code ec;
    auto parent = std::filesystem::path(path).parent_path();
    // An error here is not reported by itself; a missing folder shows up when the file is opened.
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    // Written a band of rows at a time: a screenshot costs no copy of the
    // whole canvas. A software canvas is read where it lies; a canvas on the
    // graphics card is read back one band at a time.
    PngWriter png;
    const bool opened = png.Open(path, w, h);
    bool ok = opened;
    if (surface_ && surfaceGrid_ != 1) {
        // The canvas holds a window frame of lower resolution (a hidden window
        // drew no screenshot frame): that frame, scaled up, a band at a time.
        SDL_RenderFlush(renderer_);
        const PixelRows frame = FrameInCanvas();
        constexpr int kBand = 64;
        std::vector<uint32_t> band(static_cast<size_t>(w) * kBand);
        for (int y = 0; ok && y < h; y += kBand) {
            // The last band may be shorter: 1000 rows make 15 bands of 64 and one of 40.
            const int rows = std::min(kBand, h - y);
            // The band's rows of the whole canvas: the picture placed y rows above the band.
            const PixelRows out{band.data(), w, rows, w * 4};
            // For the second band y is 64, so the picture's top sits 64 rows above the band and
            // the band's row 0 receives the canvas row 64.
            PixelScaler(frame, out, {0, -y, w, h}).Scale({0, 0, w, rows});
            for (int r = 0; ok && r < rows; ++r) ok = png.WriteRow(band.data() + static_cast<size_t>(r) * w);
        }
    } else if (surface_ && surface_->format->format == SDL_PIXELFORMAT_ARGB8888) {
        SDL_RenderFlush(renderer_);
        SDL_LockSurface(surface_);
        for (int y = 0; ok && y < h; ++y)
            ok = png.WriteRow(reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(surface_->pixels) +
                                                                static_cast<size_t>(y) * surface_->pitch));
        SDL_UnlockSurface(surface_);
    } else if (ok) {
        constexpr int kBand = 64;
        std::vector<uint32_t> band(static_cast<size_t>(w) * kBand);
        // The earlier target is put back at the end, so a screenshot does not redirect drawing
        // that follows.
        SDL_Texture* previous = target_ ? SDL_GetRenderTarget(renderer_) : nullptr;
        if (target_) SDL_SetRenderTarget(renderer_, target_);
        for (int y = 0; ok && y < h; y += kBand) {
            const SDL_Rect rows{0, y, w, std::min(kBand, h - y)};
            if (SDL_RenderReadPixels(renderer_, &rows, SDL_PIXELFORMAT_ARGB8888, band.data(), w * 4) != 0) {
                Log::Error("Cannot read the canvas for a screenshot: " + std::string(SDL_GetError()));
                ok = false;
                break;
            }
            for (int r = 0; ok && r < rows.h; ++r) ok = png.WriteRow(band.data() + static_cast<size_t>(r) * w);
        }
        if (target_) SDL_SetRenderTarget(renderer_, previous);
    }
    // Close stands first so that it runs even after a failed row. The file is removed just if it
    // was opened here, so a path that could not be opened is left as it was.
    if (!png.Close() || !ok) {
        if (!png.Error().empty()) Log::Error("Cannot write the screenshot " + path + ": " + png.Error());
        if (opened) std::filesystem::remove(path, ec);  // no half-written picture stays behind
        return false;
    }
    return true;
}
}  // namespace engine
