#pragma once
#include "platform/Share.h"

#include <string>

namespace standins {
// Share stand-in: every share becomes one JSON file in an outbox folder of the
// data folder ({"time", "text", "url", "image"}), named share-0001.json,
// share-0002.json, ... in order, and one line in the log. The picture is not
// copied: the file names it by path, as the share sheet would receive it.
class OutboxShare final : public IShare {
public:
    explicit OutboxShare(std::string outboxDir);
    OutboxShare(const OutboxShare&) = delete;
    OutboxShare& operator=(const OutboxShare&) = delete;

    void Share(const std::string& text, const std::string& url, const std::string& imagePath) override;

    const std::string& Folder() const { return dir_; }
    // How many shares this outbox holds (including earlier runs').
    int Count() const;

private:
    std::string dir_;
};
}  // namespace standins
