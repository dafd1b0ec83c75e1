/*
 * Answers asset requests from in-memory maps, with texts falling back to files in a folder. A load
 * first goes through Broken, which counts it and may end it, then looks up its address and posts
 * the result, or through Fail the reason, to the main-thread queue. Texts, pictures and sheets are
 * looked up at request time, so later changes to the maps don't alter a queued answer; an object's
 * factory is looked up only when its queued build runs. The free functions at the end read JSON
 * tables from disk.
 */
#include "tests/support/FakeAssetLoader.h"

#include "core/MasterDataLoader.h"
#include "platform/Log.h"
#include "platform/MainThread.h"
#include "platform/Platform.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace {
// Leaves text untouched when the file can't be opened; an empty file still counts as read and
// gives an empty text.
bool ReadFile(const std::filesystem::path& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    text = s.str();
    return true;
}
}  // namespace

// Hands over a plain pointer, not ownership, so this loader must outlive its use through the
// services.
void FakeAssetLoader::Install() { Platform::Services().assets = this; }

bool FakeAssetLoader::Find(const std::string& address, std::string& text) const {
    // A text set in memory wins over a file of the same address, even when it is empty.
    if (auto it = texts_.find(address); it != texts_.end()) {
        text = it->second;
        return true;
    }
    if (folder_.empty() || address.empty() || address.find("..") != std::string::npos) return false;
    const std::filesystem::path dir(folder_);
    // The exact name goes first: "a/b" tries folder/a/b, then folder/a/b.json.
    return ReadFile(dir / address, text) || ReadFile(dir / (address + ".json"), text);
}

namespace {
// Logs reason and answers it to onFailed in a later frame.
void Fail(const IAssetLoader::LoadFailed& onFailed, const std::string& reason) {
    Log::Error(reason);
    // Captured by value, because the caller's strings and callback may be gone when the queue runs
    // this.
    if (onFailed) Platform::MainThread().Post([onFailed, reason] { onFailed(reason); });
}
}  // namespace

bool FakeAssetLoader::Broken(const std::string& address, const char* kind, const LoadFailed& onFailed) {
    // Counted before any lookup, so Requests includes loads that fail.
    ++requests_[address];
    if (!broken_.count(address)) return false;
    Fail(onFailed, std::string("Asset cannot be read (") + kind + "): \"" + address + "\"");
    return true;
}

void FakeAssetLoader::LoadTextAsync(const std::string& address, std::function<void(const std::string&)> onLoaded,
                                    LoadFailed onFailed) {
    if (Broken(address, "text", onFailed)) return;
    std::string text;
    if (!Find(address, text)) return Fail(onFailed, "[LoadTextAsync] " + address + " is not found.");
    Platform::MainThread().Post([onLoaded = std::move(onLoaded), text = std::move(text)] {
        if (onLoaded) onLoaded(text);
    });
}

bool FakeAssetLoader::Exists(const std::string& address) const {
    // A broken address still exists; only loading it fails.
    if (broken_.count(address) || textures_.count(address) || sheets_.count(address) || factories_->count(address))
        return true;
    std::string text;
    return Find(address, text);
}

void FakeAssetLoader::LoadTextureAsync(const std::string& address,
                                       std::function<void(std::shared_ptr<ITexture>)> onLoaded, LoadFailed onFailed) {
    if (Broken(address, "texture", onFailed)) return;
    auto it = textures_.find(address);
    if (it == textures_.end()) return Fail(onFailed, "Asset not found (texture): \"" + address + "\"");
    // The captured shared_ptr keeps the picture alive even if the address gets another one before
    // delivery.
    Platform::MainThread().Post([onLoaded = std::move(onLoaded), texture = it->second] {
        if (onLoaded) onLoaded(texture);
    });
}

void FakeAssetLoader::LoadSpritesAsync(const std::string& address,
                                       std::function<void(const std::vector<Sprite>&)> onLoaded, LoadFailed onFailed) {
    if (Broken(address, "sprite sheet", onFailed)) return;
    auto it = sheets_.find(address);
    if (it == sheets_.end()) return Fail(onFailed, "Asset not found (sprite sheet): \"" + address + "\"");
    Platform::MainThread().Post([onLoaded = std::move(onLoaded), sprites = it->second] {
        if (onLoaded) onLoaded(sprites);
    });
}

void FakeAssetLoader::LoadResourceSpriteAsync(const std::string& path, std::function<void(const Sprite&)> onLoaded,
                                              LoadFailed onFailed) {
    if (Broken(path, "resource sprite", onFailed)) return;
    auto it = textures_.find(path);
    if (it == textures_.end()) return Fail(onFailed, "Asset not found (resource sprite): \"" + path + "\"");
    Sprite sprite = Sprite::WholeTexture(it->second, {0.5f, 0.5f});
    // The sprite is named after the file alone: "icons/coin.png" gives "coin".
    sprite.name = std::filesystem::path(path).stem().string();
    Platform::MainThread().Post([onLoaded = std::move(onLoaded), sprite = std::move(sprite)] {
        if (onLoaded) onLoaded(sprite);
    });
}

void FakeAssetLoader::RegisterObjectFactory(const std::string& address, ObjectFactory factory) {
    // An empty factory unregisters the address, so a build already queued for it fails when it
    // runs.
    if (!factory) {
        factories_->erase(address);
        return;
    }
    (*factories_)[address] = std::move(factory);
}

void FakeAssetLoader::InstantiateAsync(const std::string& address, std::function<void(GameObject&)> onCreated,
                                       LoadFailed onFailed) {
    if (Broken(address, "object", onFailed)) return;
    // Held weakly so that a queued build can tell that the loader is gone; the task never touches
    // this.
    std::weak_ptr<std::map<std::string, ObjectFactory>> weak = factories_;
    Platform::MainThread().Post([weak, address, onCreated = std::move(onCreated), onFailed = std::move(onFailed)] {
        auto factories = weak.lock();
        auto fail = [&](const std::string& reason, bool error) {
            // Already running on the queue, so onFailed is called directly instead of through
            // Fail. A cancelled build is logged as information, not as an error.
            error ? Log::Error(reason) : Log::Info(reason);
            if (onFailed) onFailed(reason);
        };
        if (!factories)
            return fail(std::string(CancelledReason) + ": the asset loader closed before \"" + address + "\" was built",
                        false);
        auto it = factories->find(address);
        if (it == factories->end()) return fail("Asset not found (object): \"" + address + "\"", true);
        // Copied because the factory may replace or erase its own entry while it runs.
        ObjectFactory factory = it->second;
        GameObject& obj = factory();
        if (onCreated) onCreated(obj);
    });
}

int FakeAssetLoader::Requests(const std::string& address) const {
    auto it = requests_.find(address);
    return it == requests_.end() ? 0 : it->second;
}

std::map<std::string, std::string> ReadJsonFolder(const std::string& folder) {
    std::map<std::string, std::string> tables;
    std::error_code ec;
    // With ec, a folder that can't be opened gives an empty map instead of an exception.
    // Subfolders are not searched.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
        std::string text;
        if (ReadFile(entry.path(), text)) tables[entry.path().stem().string()] = text;
    }
    return tables;
}

std::string ShippedMasterText() {
    std::vector<std::string> errors;
    return MasterDataLoader::Bundle(ReadJsonFolder(std::string(TAVLO_SOURCE_DIR) + "/assets/master"), errors);
}
