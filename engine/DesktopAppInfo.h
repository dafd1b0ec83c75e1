/*
 * Answers with the version, data path and online flag given at construction; the online state is
 * not probed again later.
 */
#pragma once
#include "platform/AppInfo.h"

namespace engine {
// App facts on a desktop machine.
class DesktopAppInfo final : public IAppInfo {
public:
    DesktopAppInfo(std::string version, std::string dataPath, bool online)
        : version_(std::move(version)), dataPath_(std::move(dataPath)), online_(online) {}
    std::string Version() const override { return version_; }
    std::string DataPath() const override { return dataPath_; }
    std::string Platform() const override { return "Desktop"; }
    bool IsOnline() const override { return online_; }
    // The rate is only stored for TargetFrameRate, which answers 60 until the first call; the
    // value is not range-checked.
    void SetTargetFrameRate(int fps) override { fps_ = fps; }
    int TargetFrameRate() const override { return fps_; }

private:
    std::string version_;
    std::string dataPath_;
    bool online_;
    int fps_ = 60;
};
}  // namespace engine
