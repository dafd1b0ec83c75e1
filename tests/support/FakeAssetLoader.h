#pragma once
// An asset loader for tests that serves data texts from memory or from a folder,
// and pictures, sprite sheets and screen objects from memory. Like the real
// loader it answers every load exactly once on the main-thread queue (so a
// test drains the queue to deliver): an unknown or broken address is logged
// and answered to onFailed.
#include "platform/AssetLoader.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class FakeAssetLoader final : public IAssetLoader {
public:
    FakeAssetLoader() = default;
    FakeAssetLoader(const FakeAssetLoader&) = delete;
    FakeAssetLoader& operator=(const FakeAssetLoader&) = delete;

    // Makes this the platform's asset loader (until the platform is reset).
    void Install();

    // Serves text for address.
    void SetText(const std::string& address, const std::string& text) { texts_[address] = text; }
    void Remove(const std::string& address) { texts_.erase(address); }
    // Serves address A from the file folder/A (or folder/A.json), read at request time.
    void ServeFolder(const std::string& folder) { folder_ = folder; }

    // Serves a picture, or the sprites of a sheet, for address.
    void SetTexture(const std::string& address, std::shared_ptr<ITexture> texture) { textures_[address] = texture; }
    void SetSprites(const std::string& address, std::vector<Sprite> sprites) { sheets_[address] = std::move(sprites); }
    // The address exists but its asset is unreadable (a damaged file): every
    // load of it logs an error and answers onFailed; false mends it.
    void SetBroken(const std::string& address, bool broken = true) {
        if (broken)
            broken_[address] = true;
        else
            broken_.erase(address);
    }

    void LoadTextAsync(const std::string& address, std::function<void(const std::string&)> onLoaded,
                       LoadFailed onFailed = nullptr) override;
    bool Exists(const std::string& address) const override;
    void LoadTextureAsync(const std::string& address, std::function<void(std::shared_ptr<ITexture>)> onLoaded,
                          LoadFailed onFailed = nullptr) override;
    void LoadSpritesAsync(const std::string& address, std::function<void(const std::vector<Sprite>&)> onLoaded,
                          LoadFailed onFailed = nullptr) override;
    // A resource sprite: the whole picture set for path, pivot at its centre.
    void LoadResourceSpriteAsync(const std::string& path, std::function<void(const Sprite&)> onLoaded,
                                 LoadFailed onFailed = nullptr) override;
    void RegisterObjectFactory(const std::string& address, ObjectFactory factory) override;
    void InstantiateAsync(const std::string& address, std::function<void(GameObject&)> onCreated,
                          LoadFailed onFailed = nullptr) override;

    // How many loads (of any kind) were asked for address.
    int Requests(const std::string& address) const;

private:
    bool Find(const std::string& address, std::string& text) const;
    // Counts the request; true when address is broken, with the error logged
    // and answered to onFailed in a later frame.
    bool Broken(const std::string& address, const char* kind, const LoadFailed& onFailed);

    std::map<std::string, std::string> texts_;
    std::map<std::string, std::shared_ptr<ITexture>> textures_;
    std::map<std::string, std::vector<Sprite>> sheets_;
    std::map<std::string, bool> broken_;
    // Shared with queued builds, which look the factory up when they run.
    std::shared_ptr<std::map<std::string, ObjectFactory>> factories_ =
        std::make_shared<std::map<std::string, ObjectFactory>>();
    std::string folder_;
    std::map<std::string, int> requests_;
};

// The shipped master tables (assets/master) joined into the "GameMaster" asset text.
std::string ShippedMasterText();
// Every *.json file of a folder, keyed by file name without ".json".
std::map<std::string, std::string> ReadJsonFolder(const std::string& folder);
