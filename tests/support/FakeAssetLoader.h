#pragma once
// An asset loader for tests that serves data texts from memory or from a folder.
// Like the real loader it answers on the main-thread queue (so a test drains the
// queue to deliver), and an unknown address is logged and never answered.
#include "platform/AssetLoader.h"

#include <map>
#include <string>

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

    void LoadTextAsync(const std::string& address, std::function<void(const std::string&)> onLoaded) override;
    bool Exists(const std::string& address) const override;

    // How many loads were asked for address.
    int Requests(const std::string& address) const;

private:
    bool Find(const std::string& address, std::string& text) const;

    std::map<std::string, std::string> texts_;
    std::string folder_;
    std::map<std::string, int> requests_;
};

// The shipped master tables (assets/master) joined into the "GameMaster" asset text.
std::string ShippedMasterText();
// Every *.json file of a folder, keyed by file name without ".json".
std::map<std::string, std::string> ReadJsonFolder(const std::string& folder);
