#pragma once
#include <string>

// Facts about the running application.
class IAppInfo {
public:
    virtual ~IAppInfo() = default;
    // The version text shown to players and compared by the update check, e.g. "1.0.0".
    virtual std::string Version() const = 0;
    // The persistent data folder (save store, log, outboxes), without a trailing slash.
    virtual std::string DataPath() const = 0;
    // "Android", "iOS", "Desktop", ... (the backup record and update check use it).
    virtual std::string Platform() const = 0;
    // Whether the internet can be reached.
    virtual bool IsOnline() const = 0;
    // Caps the frame rate; the game asks for 60.
    virtual void SetTargetFrameRate(int fps) = 0;
    virtual int TargetFrameRate() const = 0;
};
