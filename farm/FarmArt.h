#pragma once
// Puts sprites of the baked sheets on the farm screen's images and world
// sprites. Requests are collected while the screen is built; Load() then asks
// the asset loader once per sheet, and each arriving sheet is handed out by
// sprite name to the targets that still exist. An image stays clear until its
// sprite arrives, so nothing shows as a blank box meanwhile.
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/Sprite.h"
#include "platform/ui/Image.h"
#include "platform/ui/SpriteRenderer.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class FarmArt {
public:
    using SpriteMap = std::map<std::string, Sprite>;

    FarmArt() = default;
    FarmArt(const FarmArt&) = delete;
    FarmArt& operator=(const FarmArt&) = delete;

    // img shows sprite `name` of `sheet` in `color` once it has arrived.
    void Put(Image& img, const std::string& sheet, const std::string& name, Color color = Color::White());
    void Put(SpriteRenderer& renderer, const std::string& sheet, const std::string& name);
    // Runs with every sprite of sheet once it has arrived.
    void OnSheet(const std::string& sheet, std::function<void(const SpriteMap&)> action);
    // Sends the loads. A sheet that cannot be loaded is logged by the loader and leaves its targets clear.
    void Load();

private:
    struct ImageTarget {
        Ref<Image> image;
        std::string name;
        Color color;
    };
    struct RendererTarget {
        Ref<SpriteRenderer> renderer;
        std::string name;
    };
    struct Sheet {
        std::vector<ImageTarget> images;
        std::vector<RendererTarget> renderers;
        std::vector<std::function<void(const SpriteMap&)>> actions;
    };
    static void Deliver(const Sheet& sheet, const SpriteMap& sprites, const std::string& sheetName);
    std::map<std::string, Sheet> sheets_;
};
