/*
 * Collects sprite requests by sheet name, then sends one load per sheet and hands the arriving
 * sprites to their targets. Put and OnSheet only record; nothing is shown until Load runs. Load
 * moves the records into the callbacks, so requests added later need another Load.
 */
#include "farm/FarmArt.h"

#include "core/TavloExtensions.h"
#include "platform/Log.h"

void FarmArt::Put(Image& img, const std::string& sheet, const std::string& name, Color color) {
    img.color = Color::Clear();
    sheets_[sheet].images.push_back({MakeRef(&img), name, color});
}

// Unlike an image, a renderer is not made clear here and keeps its present picture until the sheet
// arrives.
void FarmArt::Put(SpriteRenderer& renderer, const std::string& sheet, const std::string& name) {
    sheets_[sheet].renderers.push_back({MakeRef(&renderer), name});
}

void FarmArt::OnSheet(const std::string& sheet, std::function<void(const SpriteMap&)> action) {
    sheets_[sheet].actions.push_back(std::move(action));
}

void FarmArt::Load() {
    for (auto& entry : sheets_) {
        // A named copy: clang before 16 cannot capture a structured binding in a lambda.
        const std::string name = entry.first;
        // The callback shares ownership of the sprites and targets and never uses this, so it may
        // run after Load has returned or the FarmArt is gone.
        auto sprites = std::make_shared<std::vector<Sprite>>();
        auto targets = std::make_shared<Sheet>(std::move(entry.second));
        TavloExtensions::LoadSplitSprites(sprites, name, [sprites, targets, name] {
            SpriteMap byName;
            // If two sprites share a name, emplace keeps the first.
            for (const Sprite& s : *sprites) byName.emplace(s.name, s);
            Deliver(*targets, byName, name);
        });
    }
    sheets_.clear();
}

void FarmArt::Deliver(const Sheet& sheet, const SpriteMap& sprites, const std::string& sheetName) {
    auto find = [&](const std::string& name) -> const Sprite* {
        auto it = sprites.find(name);
        if (it != sprites.end()) return &it->second;
        Log::Error("[FarmArt] Error: sheet " + sheetName + " has no sprite " + name);
        return nullptr;
    };
    for (const ImageTarget& t : sheet.images) {
        Image* img = t.image.Get();
        if (!img) continue;
        if (const Sprite* s = find(t.name)) {
            img->sprite = *s;
            img->color = t.color;
        }
    }
    for (const RendererTarget& t : sheet.renderers) {
        SpriteRenderer* r = t.renderer.Get();
        if (!r) continue;
        if (const Sprite* s = find(t.name)) r->sprite = *s;
    }
    // Actions run last, when the sheet's images and renderers already have their sprites.
    for (const auto& action : sheet.actions)
        if (action) action(sprites);
}
