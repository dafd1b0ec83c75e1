#pragma once
#include "engine/render/Texture.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace engine {
// Decoded pictures by file path. A picture is decoded once and shared by every
// sprite cut from it; ReleaseUnused drops the pictures nobody else holds.
class TextureCache {
public:
    TextureCache() = default;
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // The picture at path (decoded on first use); nullptr and an error in the log when unreadable.
    std::shared_ptr<Texture> Get(const std::string& path, const std::string& name);
    bool Contains(const std::string& path) const { return textures_.count(path) != 0; }
    // The cached picture or nullptr (never decodes).
    std::shared_ptr<Texture> Find(const std::string& path) const;
    // Adds a picture decoded elsewhere; when path is cached already, that one wins and is returned.
    std::shared_ptr<Texture> Insert(const std::string& path, std::shared_ptr<Texture> texture);
    // Drops every picture that only this cache holds, except those at the
    // paths in keep (asked for and about to be handed out); returns how many.
    size_t ReleaseUnused(const std::set<std::string>& keep = {});
    size_t Size() const { return textures_.size(); }
    // Every cached picture.
    std::vector<std::shared_ptr<Texture>> All() const;

private:
    std::map<std::string, std::shared_ptr<Texture>> textures_;
};
}  // namespace engine
