#pragma once
// Puts sprites of the baked sheets on images and world sprites. Requests are
// collected while a screen is built; Load() then asks the asset loader once
// per sheet, and each arriving sheet is handed out by sprite name to the
// targets that still exist. Until its sprite arrives an image shows what it
// showed before (its stand-in colour, or nothing when it is clear); then it
// shows the sprite in white with square corners (the sprite has its own
// outline).
#include "platform/Ref.h"
#include "platform/Sprite.h"
#include "platform/ui/Image.h"
#include "platform/ui/SpriteRenderer.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

class SheetSpriteBatch {
public:
    using SpriteMap = std::map<std::string, Sprite>;

    SheetSpriteBatch() = default;
    SheetSpriteBatch(const SheetSpriteBatch&) = delete;
    SheetSpriteBatch& operator=(const SheetSpriteBatch&) = delete;

    // image shows sprite `name` of `sheet` once it has arrived.
    void Put(Image& image, const std::string& sheet, const std::string& name);
    void Put(SpriteRenderer& renderer, const std::string& sheet, const std::string& name);
    // Runs with every sprite of sheet once it has arrived.
    void OnSheet(const std::string& sheet, std::function<void(const SpriteMap&)> action);
    // Sends the loads and forgets the requests. A sheet that cannot be loaded
    // is logged by the loader and leaves its targets as they are, as does a
    // game without an asset loader. A sprite the sheet lacks is logged.
    void Load();

private:
    struct ImageTarget {
        Ref<Image> image;
        std::string name;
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
