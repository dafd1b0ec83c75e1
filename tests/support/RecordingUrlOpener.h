#pragma once
// A URL opener that keeps every link the game hands on, for the test to read back.
#include "platform/Platform.h"
#include "platform/UrlOpener.h"

#include <string>
#include <vector>

class RecordingUrlOpener final : public IUrlOpener {
public:
    // Makes this the platform's URL opener (until the platform is reset).
    void Install() { Platform::Services().url = this; }
    bool Open(const std::string& url) override {
        urls.push_back(url);
        return true;
    }
    std::vector<std::string> urls;
};
