#pragma once
#include <functional>
#include <memory>
#include <string>

// Loads authored assets by address. Completions are queued to the main thread
// and run in a later frame, never inside the request. A missing or broken
// address is written to the log (with the address) and the completion is
// never called.
class IAssetLoader {
public:
    virtual ~IAssetLoader() = default;
    // A data asset's text (the master data "GameMaster" arrives as JSON text).
    virtual void LoadTextAsync(const std::string& address, std::function<void(const std::string&)> onLoaded) = 0;
    // Whether an address exists at all (tools and checks).
    virtual bool Exists(const std::string& address) const = 0;
};
