/*
 * Queues targets and callbacks per sheet name, then Load moves the whole queue out and sends one
 * request per sheet. Each request holds its share of the queue through a shared pointer and
 * delivers through a static method, so the batch may be refilled or destroyed before a sheet
 * arrives.
 */
#include "presentation/SheetSpriteBatch.h"

#include "platform/AssetLoader.h"
#include "platform/Log.h"
#include "platform/Platform.h"

#include <memory>
#include <utility>

void SheetSpriteBatch::Put(Image& image, const std::string& sheet, const std::string& name) {
    sheets_[sheet].images.push_back({MakeRef(&image), name});
}

void SheetSpriteBatch::Put(SpriteRenderer& renderer, const std::string& sheet, const std::string& name) {
    sheets_[sheet].renderers.push_back({MakeRef(&renderer), name});
}

void SheetSpriteBatch::OnSheet(const std::string& sheet, std::function<void(const SpriteMap&)> action) {
    sheets_[sheet].actions.push_back(std::move(action));
}

void SheetSpriteBatch::Load() {
    IAssetLoader* assets = Platform::Services().assets;
    // Emptied before the first request goes out, so requests queued from a callback land in a
    // fresh map and not in the one being looped over.
    auto sheets = std::move(sheets_);
    sheets_.clear();
    if (!assets) return;
    for (auto& entry : sheets) {
        // A named copy: clang before 16 cannot capture a structured binding in a lambda.
        const std::string name = entry.first;
        auto targets = std::make_shared<Sheet>(std::move(entry.second));
        assets->LoadSpritesAsync(name, [targets, name](const std::vector<Sprite>& sprites) {
            SpriteMap byName;
            // emplace keeps the first entry: of two sprites with the same name, the earlier one is
            // used.
            for (const Sprite& s : sprites) byName.emplace(s.name, s);
            Deliver(*targets, byName, name);
        });
    }
}

void SheetSpriteBatch::Deliver(const Sheet& sheet, const SpriteMap& sprites, const std::string& sheetName) {
    auto find = [&](const std::string& name) -> const Sprite* {
        auto it = sprites.find(name);
        if (it != sprites.end()) return &it->second;
        Log::Error("sheet " + sheetName + " has no sprite " + name);
        return nullptr;
    };
    for (const ImageTarget& t : sheet.images) {
        Image* image = t.image.Get();
        // Tested before the lookup, so a target that is gone logs no missing sprite.
        if (!image) continue;
        if (const Sprite* s = find(t.name)) {
            image->sprite = *s;
            image->color = Color::White();
            image->cornerRadius = 0;
        }
    }
    for (const RendererTarget& t : sheet.renderers) {
        SpriteRenderer* r = t.renderer.Get();
        if (!r) continue;
        if (const Sprite* s = find(t.name)) r->sprite = *s;
    }
    // Run last, so an action sees the targets already filled and can still override them.
    for (const auto& action : sheet.actions)
        if (action) action(sprites);
}
