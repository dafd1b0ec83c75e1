// The bare SDL2 program the game is measured against: the same canvas size,
// the same software renderer, one of our PNGs and our font, and nothing else.
//   bare_sdl first-frame PNG FONT        open the renderer, load the picture, draw it once
//   bare_sdl busiest PNG FONT FRAMES     122 quads and 24 texts a frame, offscreen: median frame ms
//   bare_sdl window PNG FONT SECONDS [--every-frame]
//                                        a window that redraws on events (or 60 times a second)
// Every mode prints one line "key value" for the bench script.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {
using Clock = std::chrono::steady_clock;
const Clock::time_point kStart = Clock::now();
double Ms(Clock::time_point since) { return std::chrono::duration<double, std::milli>(Clock::now() - since).count(); }

constexpr int kW = 1080, kH = 1920;

struct Scene {
    SDL_Texture* picture = nullptr;
    std::vector<SDL_Texture*> texts;
};

Scene Load(SDL_Renderer* r, const char* png, const char* font, int textCount) {
    Scene s;
    SDL_Surface* p = IMG_Load(png);
    if (!p) {
        std::fprintf(stderr, "bare_sdl: %s\n", IMG_GetError());
        std::exit(1);
    }
    s.picture = SDL_CreateTextureFromSurface(r, p);
    SDL_FreeSurface(p);
    TTF_Font* f = TTF_OpenFont(font, 40);
    if (!f) {
        std::fprintf(stderr, "bare_sdl: %s\n", TTF_GetError());
        std::exit(1);
    }
    for (int i = 0; i < textCount; ++i) {
        const std::string label = "Label " + std::to_string(i);
        SDL_Surface* t = TTF_RenderUTF8_Blended(f, label.c_str(), SDL_Color{40, 40, 80, 255});
        s.texts.push_back(SDL_CreateTextureFromSurface(r, t));
        SDL_FreeSurface(t);
    }
    TTF_CloseFont(f);
    return s;
}

void Draw(SDL_Renderer* r, const Scene& s, int quads) {
    SDL_SetRenderDrawColor(r, 253, 246, 236, 255);
    SDL_RenderClear(r);
    // Full-canvas quads first (backgrounds), then smaller ones, all blended.
    for (int i = 0; i < quads; ++i) {
        SDL_Rect d = i < 2 ? SDL_Rect{0, 0, kW, kH} : SDL_Rect{(i * 97) % (kW - 200), (i * 151) % (kH - 200), 200, 160};
        SDL_RenderCopy(r, s.picture, nullptr, &d);
    }
    for (size_t i = 0; i < s.texts.size(); ++i) {
        int w = 0, h = 0;
        SDL_QueryTexture(s.texts[i], nullptr, nullptr, &w, &h);
        SDL_Rect d{60, 80 + static_cast<int>(i) * 70, w, h};
        SDL_RenderCopy(r, s.texts[i], nullptr, &d);
    }
}

SDL_Renderer* Offscreen(SDL_Surface** canvas) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    SDL_Init(SDL_INIT_VIDEO);
    *canvas = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
    return SDL_CreateSoftwareRenderer(*canvas);
}
}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: bare_sdl first-frame|busiest|window PNG FONT [N] [--every-frame]\n");
        return 2;
    }
    const std::string mode = argv[1];
    const char* png = argv[2];
    const char* font = argv[3];
    IMG_Init(IMG_INIT_PNG);
    TTF_Init();
    if (mode == "first-frame") {
        SDL_Surface* canvas = nullptr;
        SDL_Renderer* r = Offscreen(&canvas);
        Scene s = Load(r, png, font, 1);
        Draw(r, s, 1);
        SDL_RenderPresent(r);
        std::printf("first-frame-ms %.2f\n", Ms(kStart));
        return 0;
    }
    if (mode == "busiest") {
        const int frames = argc > 4 ? std::atoi(argv[4]) : 60;
        SDL_Surface* canvas = nullptr;
        SDL_Renderer* r = Offscreen(&canvas);
        Scene s = Load(r, png, font, 24);
        std::vector<double> t;
        for (int i = 0; i < frames; ++i) {
            const auto at = Clock::now();
            Draw(r, s, 122);
            SDL_RenderPresent(r);
            t.push_back(Ms(at));
        }
        std::sort(t.begin(), t.end());
        std::printf("frame-ms %.2f\n", t[t.size() / 2]);
        return 0;
    }
    if (mode == "window") {
        const double seconds = argc > 4 ? std::atof(argv[4]) : 10;
        const bool everyFrame = argc > 5 && std::strcmp(argv[5], "--every-frame") == 0;
        SDL_Init(SDL_INIT_VIDEO);
        SDL_Window* w = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540, 960, 0);
        SDL_Renderer* r = SDL_CreateRenderer(w, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
        SDL_Texture* target = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, kW, kH);
        Scene s = Load(r, png, font, 24);
        bool dirty = true;
        const auto until = Clock::now() + std::chrono::milliseconds(static_cast<int>(seconds * 1000));
        while (Clock::now() < until) {
            SDL_Event e;
            if (everyFrame ? SDL_PollEvent(&e) : SDL_WaitEventTimeout(&e, 100)) {
                if (e.type == SDL_QUIT) break;
                if (e.type == SDL_WINDOWEVENT) dirty = true;
            }
            if (!everyFrame && !dirty) continue;
            SDL_SetRenderTarget(r, target);
            Draw(r, s, 122);
            SDL_SetRenderTarget(r, nullptr);
            SDL_RenderCopy(r, target, nullptr, nullptr);
            SDL_RenderPresent(r);  // vsync is off: pace 60 a second by hand
            dirty = false;
            if (everyFrame) SDL_Delay(16);
        }
        std::printf("window-done 1\n");
        return 0;
    }
    std::fprintf(stderr, "bare_sdl: unknown mode %s\n", mode.c_str());
    return 2;
}
