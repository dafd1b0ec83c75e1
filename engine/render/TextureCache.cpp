/*
 * Maps file paths to shared pictures. Get decodes on a miss, Insert takes one decoded elsewhere,
 * and ReleaseUnused drops entries by their reference count.
 */
#include "engine/render/TextureCache.h"

namespace engine {
std::shared_ptr<Texture> TextureCache::Get(const std::string& path, const std::string& name) {
    auto it = textures_.find(path);
    if (it != textures_.end()) return it->second;
    auto t = Texture::Load(path, name);
    // A failed load is not remembered, so the next Get for this path tries again.
    if (t) textures_.emplace(path, t);
    return t;
}

std::shared_ptr<Texture> TextureCache::Find(const std::string& path) const {
    auto it = textures_.find(path);
    return it == textures_.end() ? nullptr : it->second;
}

std::shared_ptr<Texture> TextureCache::Insert(const std::string& path, std::shared_ptr<Texture> texture) {
    if (!texture) return nullptr;
    // The entry may hold an older picture than the one passed in, so callers must go on with the
    // returned one.
    return textures_.emplace(path, std::move(texture)).first->second;
}

size_t TextureCache::ReleaseUnused(const std::set<std::string>& keep) {
    size_t n = 0;
    for (auto it = textures_.begin(); it != textures_.end();) {
        // A count of 1 is the map's own reference, so a copy from Find or All keeps a picture
        // here.
        if (it->second.use_count() == 1 && !keep.count(it->first)) {
            it = textures_.erase(it);
            ++n;
        } else {
            ++it;
        }
    }
    return n;
}
std::vector<std::shared_ptr<Texture>> TextureCache::All() const {
    std::vector<std::shared_ptr<Texture>> out;
    out.reserve(textures_.size());
    for (const auto& [path, texture] : textures_) out.push_back(texture);
    return out;
}
}  // namespace engine
